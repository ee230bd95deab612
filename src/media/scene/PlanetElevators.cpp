/*
 * Spreads small buildings over a planet, links them to one another and draws cars that travel
 * along the links. Each ElevatorVisuals keeps one planet's building records, with a second list of
 * indices into them, and takes the car settings, paths and building ids from the PlanetElevators
 * it points to. SetCounts adds and removes buildings and then rebuilds the links, which Draw
 * relies on. Positions are kept in the planet's frame and turned by its orientation when drawn.
 * Cars have no stored state; their places follow from the simulation tick.
 */
#include "media/scene/PlanetElevators.h"

#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/Mesh.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/Billboard.h"
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim3D.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"

#include <cmath>

namespace Tarv {

namespace {

// The order has to agree with the kind numbers that index the counts and the meshes.
constexpr std::u16string_view kElevatorKindNames[kElevatorKindCount] = {
    u"TaxCenter", u"CultureCenter", u"MetalExtractor", u"CrystalExtractor",
    u"Bunker",    u"GoodsFactory",  u"ProductionCenter"};

constexpr MeshLoadOptions kElevatorMeshOptions{true, true, 21, 22, 23};
constexpr float kSecondsPerTick = 0.01f;
// Buildings stand just above the planet's mesh.
constexpr float kSurfaceScale = 1.03f;
// Buildings keep 0.3 radii apart and link within 10.5.
constexpr float kSpacing = 0.3f;
constexpr float kLinkReach = 10.5f;
constexpr int32_t kPlacementTries = 50;

Vector3 TurnedByPlanet(const Vector3& local, const Matrix3& orientation)
{
    return RotateVector3(local, orientation);
}

} // namespace

EnumNames ElevatorKindNames()
{
    return kElevatorKindNames;
}

bool PlanetElevators::Load(RandomStream& random)
{
    const bool read = ReadSceneDataFile(kFileName, [this](Archive& archive) {
        archive.ReadFloat(u"carWidth", carWidth);
        archive.ReadFloat(u"carHeight", carHeight);
        archive.ReadInt(u"numCars", numCars);
        archive.ReadFloat(u"carPathMinTDelta", carPathMinTDelta);
        archive.ReadFloat(u"carPathOffsetDist", carPathOffsetDist);
        archive.ReadFloat(u"carPathMaxTravelTimeOffset", carPathMaxTravelTimeOffset);
        archive.ReadInline(u"explosionEffectName", explosionEffectName);
        archive.ReadFloat(u"maxTravelTime", maxTravelTime);
    });
    // Every frame draws this many cars on every link: a count from the file
    // is held to what one 3-D batch's buffer draws at once.
    if (numCars > kMaxCars) {
        ReportError(u"numCars exceeds the maximum allowed. %d requested but only %d allowed.\n", numCars, kMaxCars);
        numCars = kMaxCars;
    }
    LoadTextureAnimation(cars, u"planetcars.texanim");
    // The paths are made even when the file was not read, from whatever values the fields then
    // hold.
    for (int32_t i = 0; i < kCarPathCount; ++i) {
        ElevatorCarPath path;
        // Each path is a window of the travel period at least carPathMinTDelta long and ending by
        // 1. With a minimum of 0.4 and both random values 0.5, t0 is 0.3 and t1 is 0.7 + 0.5 * 0.3
        // = 0.85.
        path.t0 = random.NextFloat() * (1.0f - carPathMinTDelta);
        const float start = path.t0 + carPathMinTDelta;
        path.t1 = start + random.NextFloat() * (1.0f - start);
        path.timeOffset = random.NextFloat() * carPathMaxTravelTimeOffset;
        path.forward = random.NextFloat() > 0.5f;
        carPaths.PushBack(path);
    }
    return read;
}

void PlanetElevators::Reload(RandomStream& random)
{
    // Load appends its paths, so the old ones have to go first.
    cars.Clear();
    carPaths.Clear();
    Load(random);
}

// Works in the planet's frame from its arguments and the loaded data alone. No value means that
// the car is not on the link at this tick; travel is to be used only when a position is returned.
std::optional<Vector3> PlanetElevators::CarPosition(int32_t buildingId, int32_t link, int32_t car, const Vector3& a,
                                                    const Vector3& b, int32_t tick, Vector3& travel) const
{
    const int32_t paths = carPaths.Count();
    const int32_t period = TruncateToInt(maxTravelTime / kSecondsPerTick);
    if (paths == 0 || period < 1)
        return std::nullopt;
    // The sum is taken in 64 bits so that it cannot overflow. The second remainder brings a
    // negative sum into range: -3 with 8 paths gives index 5.
    const auto index = static_cast<int32_t>((int64_t{link} + buildingId + car) % paths + paths) % paths;
    const ElevatorCarPath& path = carPaths[index];
    const int64_t ticks = int64_t{tick} + TruncateToInt(path.timeOffset / kSecondsPerTick);
    // The phase runs from 0 up to, but not including, 1 and then starts again; the double
    // remainder does the same for negative ticks.
    float phase = static_cast<float>((ticks % period + period) % period) / static_cast<float>(period);
    const Vector3 direction = NormalizedVector3(b - a);
    travel = direction;
    if (!path.forward) {
        phase = 1.0f - phase;
        travel = -direction;
    }
    // Written as a negated comparison so that a NaN is turned away as well as an empty window,
    // before the division below.
    if (!(path.t1 > path.t0))
        return std::nullopt;
    // The car covers the whole link within its window: with t0 0.3 and t1 0.85, phase 0.575 is
    // halfway. Outside the window it is not shown.
    const float along = (phase - path.t0) / (path.t1 - path.t0);
    if (!(along > 0.0f && along < 1.0f))
        return std::nullopt;
    const Vector3 side = Cross(direction, NormalizedVector3(b));
    // The integer division pairs the cars: 0 and 1 share the middle lane, 2 and 3 run one offset
    // to either side, 4 and 5 two offsets.
    const float lane = static_cast<float>(car / 2) * (car % 2 == 0 ? -1.0f : 1.0f) * carPathOffsetDist;
    const Vector3 position = a + (b - a) * along + side * lane;
    // The straight line from a to b cuts through the planet, so the point is pushed out to the
    // height of a.
    return NormalizedVector3(position) * Vector3Length(a);
}

float ElevatorVisuals::Radius() const
{
    return kSurfaceScale * GetSceneEntities().GetMeshRadius(*planet_);
}

void ElevatorVisuals::SetCounts(const int32_t (&wanted)[kElevatorKindCount], RandomStream& random)
{
    const auto now = static_cast<float>(GetGameTime());
    // Removed buildings explode only if the last call was less than a second of game time ago.
    // After a longer pause the changes are made without effects.
    const bool recent = now - lastUpdateTime < 1.0f;
    lastUpdateTime = now;
    bool changed = false;
    bool listFull = false;
    for (int32_t kind = 0; kind < kElevatorKindCount; ++kind) {
        const int32_t difference = wanted[kind] - counts[kind];
        for (int32_t i = 0; i < difference; ++i)
            AddBuilding(kind, random, listFull);
        for (int32_t i = 0; i < -difference; ++i)
            RemoveBuilding(kind, recent);
        changed = changed || difference != 0;
        // The wanted number is kept even if a building found no place, so placing it is not tried
        // again until the number changes.
        counts[kind] = wanted[kind];
    }
    if (listFull)
        ReportError(u"Planet elevator buildings exceed the maximum allowed; only %d are placed.\n", kMaxBuildings);
    // Links are record indices, and adding or removing buildings makes them out of date.
    if (changed)
        RebuildLinks();
}

bool ElevatorVisuals::AddBuilding(int32_t kind, RandomStream& random, bool& listFull)
{
    if (buildings.IsFull() || records.IsFull()) {
        listFull = true;
        return false;
    }
    const float radius = Radius();
    // Random spots are tried until one is far enough from every building of any kind. When all
    // tries fail the building is left out, and listFull stays unset because the list still has
    // room.
    for (int32_t attempt = 0; attempt < kPlacementTries; ++attempt) {
        const Vector3 candidate = random.GetRandomUnitVector() * radius;
        bool clear = true;
        for (const ModuleVisual& other : records)
            clear = clear && !(Vector3Length(other.position - candidate) < kSpacing * radius);
        if (!clear)
            continue;
        ModuleVisual building;
        // The id comes from the shared counter and stays with the building when its index shifts,
        // so CarPosition can go by it.
        building.id = data_->nextBuildingId++;
        building.kind = kind;
        building.position = candidate;
        // The count is the index the record is about to get, so this has to come before the record
        // is added.
        buildings.PushBack(records.Count());
        records.PushBack(building);
        return true;
    }
    return false;
}

void ElevatorVisuals::RemoveBuilding(int32_t kind, bool recent)
{
    // Finds the earliest added building of the kind; nothing happens if there is none.
    int32_t entry = 0;
    while (entry < buildings.Count() && records[buildings[entry]].kind != kind)
        ++entry;
    if (entry == buildings.Count())
        return;
    const int32_t removed = buildings[entry];
    // The effect reads the record, so it has to start before the shift below overwrites it.
    if (recent)
        StartDeathEffect(records[removed]);
    for (int32_t i = removed + 1; i < records.Count(); ++i)
        records[i - 1] = records[i];
    records.SetCount(records.Count() - 1);
    for (int32_t i = entry + 1; i < buildings.Count(); ++i)
        buildings[i - 1] = buildings[i];
    buildings.SetCount(buildings.Count() - 1);
    // The records behind the removed one moved down, and the indices must follow: after removing
    // record 2, the entries 0, 1, 3, 4 become 0, 1, 2, 3.
    for (int32_t& index : buildings) {
        if (index > removed)
            --index;
    }
}

void ElevatorVisuals::StartDeathEffect(const ModuleVisual& building)
{
    SceneEntityCallback& entities = GetSceneEntities();
    if (!entities.IsInGalaxy(*planet_))
        return;
    // The building's offset from the planet's centre also serves as the forward direction, so the
    // effect faces straight away from the surface.
    const Matrix3 orientation = entities.GetBasis(*planet_).orientation;
    const Vector3 offset = TurnedByPlanet(building.position, orientation);
    GetSceneGame().StartPlanetModuleDeathEffect(*planet_, data_->explosionEffectName.name.View(),
                                                u"EXPLOSION_PLANETMODULEDEATH", offset,
                                                MakeBasisFromForwardUp(offset, orientation.Row(1)));
}

void ElevatorVisuals::RebuildLinks()
{
    for (ModuleVisual& record : records)
        record.linkCount = 0;
    const float reach = kSurfaceScale * kLinkReach * GetSceneEntities().GetMeshRadius(*planet_);
    bool crowded = false;
    for (const int32_t a : buildings) {
        ModuleVisual& from = records[a];
        for (const int32_t i : buildings) {
            // Two points on the sphere are at most 2 radii apart, so with a positive mesh radius
            // the reach of 10.5 takes in every other building, and kMaxLinks is what limits the
            // links. Each building collects its own links, so a pair is usually linked in both
            // directions.
            if (i == a || !(Vector3Length(records[i].position - from.position) < reach))
                continue;
            if (from.linkCount == kMaxLinks) {
                crowded = true;
                // Ends the search for this building only; the report after the loops is made once
                // for all of them.
                break;
            }
            from.links[from.linkCount++] = i;
        }
    }
    if (crowded)
        ReportError(u"Planet elevator buildings have more neighbours than the %d links allowed; the rest are not "
                    u"linked.\n",
                    kMaxLinks);
}

void ElevatorVisuals::LoadMeshes(const FixedArray<FixedString<256>, kElevatorKindCount>& meshNames)
{
    // Meshes still held from an earlier call are given back before their pointers are overwritten.
    ReleaseMeshes();
    for (int32_t kind = 0; kind < kElevatorKindCount; ++kind) {
        meshes[kind] = meshNames[kind].IsEmpty()
                           ? nullptr
                           : GetMeshSystem().GetMesh(kElevatorMeshOptions, meshNames[kind].View());
    }
}

void ElevatorVisuals::ReleaseMeshes()
{
    for (Mesh*& mesh : meshes) {
        if (mesh)
            GetMeshSystem().ReleaseMesh(mesh);
        // Clearing the pointer makes a second call release nothing.
        mesh = nullptr;
    }
}

void ElevatorVisuals::Draw(EntityMeshRenderer& renderer)
{
    DrawBuildings(renderer);
    DrawCars(renderer);
    if (GetSceneGame().IsDebugSwitchOn(SceneDebugSwitch::ShowElevatorConnections))
        DrawLinks(renderer);
}

void ElevatorVisuals::DrawBuildings(EntityMeshRenderer& renderer)
{
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(kEffectShip);
    if (!effect)
        return;
    effect->MakeActive();
    // The lighting is set up once for the planet and shared by all its buildings.
    renderer.SetupEntityLighting(*planet_, *effect);
    const GalaxyBasis planet = GetSceneEntities().GetBasis(*planet_);
    for (const ModuleVisual& building : records) {
        const Vector3 turned = TurnedByPlanet(building.position, planet.orientation);
        const GalaxyBasis basis(MakeBasisFromForwardUp(turned, planet.orientation.Row(1)),
                                planet.position.Offset(turned));
        // The range test guards the array access; a kind with an empty mesh name has a null mesh
        // and is not drawn.
        if (Mesh* mesh = building.kind >= 0 && building.kind < kElevatorKindCount ? meshes[building.kind] : nullptr)
            renderer.DrawMeshAt(*effect, *mesh, basis);
    }
    effect->MakeInactive();
}

void ElevatorVisuals::DrawCars(EntityMeshRenderer& renderer)
{
    const TextureAnimation& animation = data_->cars;
    const int32_t frames = animation.frames.Count();
    // Also keeps the remainder by frames below from dividing by zero.
    if (frames == 0)
        return;
    const SceneCamera& camera = renderer.Camera();
    const GalaxyBasis planet = GetSceneEntities().GetBasis(*planet_);
    const Vector3 centre = planet.position.GetOffsetTo(camera.position);
    const int32_t tick = GetSceneGame().GetSimulationTick();
    const Color white = Color::Named(NamedColor::White);
    const BillboardExtents centred = GetBillboardAnchorExtents(0);
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectParticleNotAdditive, Prim3D::kBatchTriangles, animation.texture);
    int32_t frame = 0;
    for (const ModuleVisual& from : records) {
        for (int32_t j = 0; j < from.linkCount; ++j) {
            const ModuleVisual& to = records[from.links[j]];
            for (int32_t car = 0; car < data_->numCars; ++car) {
                const TextureQuad& uv = animation.frames[frame];
                // Moves on before the position is known, so hidden cars use up a frame too and the
                // others do not change their picture as cars come and go. With 3 frames the cars
                // take 0, 1, 2, 0, 1.
                frame = (frame + 1) % frames;
                Vector3 travel;
                const std::optional<Vector3> position =
                    data_->CarPosition(from.id, j, car, from.position, to.position, tick, travel);
                if (!position)
                    continue;
                BillboardAxes axes;
                axes.right = NormalizedVector3(TurnedByPlanet(travel, planet.orientation));
                // The quad keeps its long axis on the direction of travel and is turned about it,
                // with up perpendicular to both that axis and the camera's third row.
                axes.up = NormalizedVector3(Cross(camera.orientation.Row(2), axes.right));
                DrawBillboardQuadWithTexCoords(
                    white, ComputeBillboardCorners(axes, centred, data_->carWidth, data_->carHeight),
                    centre + TurnedByPlanet(*position, planet.orientation), uv);
            }
        }
    }
    prim3D.Stop();
}

void ElevatorVisuals::DrawLinks(EntityMeshRenderer& renderer)
{
    const GalaxyBasis planet = GetSceneEntities().GetBasis(*planet_);
    const Vector3 centre = planet.position.GetOffsetTo(renderer.Camera().position);
    const Color white = Color::Named(NamedColor::White);
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    for (const ModuleVisual& from : records) {
        for (int32_t j = 0; j < from.linkCount; ++j) {
            const ModuleVisual& to = records[from.links[j]];
            // The line is the straight chord between the buildings and so runs below the curved
            // way the cars take. A pair linked both ways is drawn twice.
            prim3D.AddLine(centre + TurnedByPlanet(from.position, planet.orientation),
                           centre + TurnedByPlanet(to.position, planet.orientation), white, white);
        }
    }
    prim3D.Stop();
}

} // namespace Tarv
