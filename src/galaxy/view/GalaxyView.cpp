/*
 * Draws a galaxy through one camera and answers the scene and effect layers from what the frame
 * found. Each frame gets a new stamp, gathers the visible entities into records and draw lists,
 * renders them, then moves effects, particles and sound on to the current tick. The draw lists are
 * emptied at the end, while the camera and records stay to answer questions until the next frame.
 * The view installs itself as the layers' callback for its lifetime, so views must end in the
 * reverse order of their making.
 */
#include "galaxy/view/GalaxyView.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IShield.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/IEntryVehicle.h"
#include "foundation/GameClock.h"
#include "foundation/math/CoreMath.h"
#include "galaxy/Galaxy.h"
#include "media/scene/SkyboxRenderer.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/simulation/ParticleSystem.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <initializer_list>

namespace Tarv {

namespace {

// The game time of one simulation tick.
constexpr float kTickSeconds = 0.01f;
// A planet shows its ring while the eye is within this many of its radii.
constexpr float kNearPlanetRadii = 10.0f;

} // namespace

// The previous answers are the last members declared, so the callbacks are installed only when
// everything they may ask is built. The camera, records and skyboxes are likewise declared before
// the members that are handed them.
GalaxyView::GalaxyView(Galaxy& galaxy, PlanetElevators* elevators)
    : galaxy_(&galaxy), entities_(camera_, records_, skyboxes_), renderer_(camera_, kViewIndex), elevators_(elevators),
      previousEntities_(SetSceneEntityCallback(&entities_)), previousGame_(SetSceneGameCallback(this)),
      previousEffects_(SetEffectSceneCallback(this))
{
    camera_.index = kViewIndex;
    trails_.viewIndex = kViewIndex;
    // Starts the count at the present tick: left at -1, a view made at tick 5000 would step the
    // particles 5001 times in its first frame.
    lastTick_ = GetGameTick();
}

// The draw lists, effects and particles are ended while this view still answers the callbacks,
// which go back last and in the reverse order of their installation.
GalaxyView::~GalaxyView()
{
    renderer_.ClearDrawLists();
    elevators_.Clear();
    skyboxes_.Clear();
    GetEffectSystem().DestroyAll();
    GetParticleSystem().StopAll();
    SetEffectSceneCallback(previousEffects_);
    SetSceneGameCallback(previousGame_);
    SetSceneEntityCallback(previousEntities_);
}

// The focus stays as the last PlaceCamera left it. The eye should not stand on the target or
// straight above or below it, as the up vector then fixes no turn.
void GalaxyView::LookAt(const GalaxyPosition& eye, const GalaxyPosition& target)
{
    camera_.position = eye;
    camera_.controllerPosition = eye;
    camera_.orientation = MakeBasisFromForwardUp(target.GetOffsetTo(eye), Vector3{0.0f, 1.0f, 0.0f});
}

void GalaxyView::PlaceCamera(const GalaxyBasis& eye, const GalaxyPosition& controllerPosition, Entity* focus)
{
    camera_.position = eye.position;
    camera_.orientation = eye.orientation;
    camera_.controllerPosition = controllerPosition;
    camera_.focus = focus;
}

void GalaxyView::DrawFrame()
{
    // Raised before anything is counted, so whatever is stamped in this frame differs from the
    // last one's.
    ++camera_.frameStamp;
    GetSkyboxRenderer().Draw(false);
    if (classifier) {
        classifier->ClassifyFrame(camera_, visibility_);
        KeepClassifiedRecords();
    } else {
        CountVisibleEntities();
    }
    renderer_.BuildDrawLists(visibility_);
    renderer_.RenderAll(false);
    elevators_.Draw(renderer_, *galaxy_);
    // The trails of the engines the frame drew.
    DrawExhaustTrails(trails_);
    // Runs after the count, so effects read this frame's records, and before the particle draw, so
    // the particles shown stand at the current tick.
    MoveEffectsOn();
    GetParticleSystem().Draw(renderer_);
    EndFrame();
}

void GalaxyView::CountVisibleEntities()
{
    const int32_t stamp = camera_.frameStamp;
    // Only this frame's records are current; dropping the others keeps
    // an id that a later galaxy reuses from finding an old entity's.
    records_.Clear();
    // The galaxy's spatial list holds its entities in the order they
    // joined, so the counted lists keep that order every frame.
    for (Entity* entity : galaxy_->SpatialEntities()) {
        if (!entities_.IsInGalaxy(*entity))
            continue;
        const float distance =
            Vector3Length(entities_.GetBasis(*entity).position.GetOffsetTo(camera_.position));
        const float radius = entities_.GetRadius(*entity);
        // The nearest point of the bounds decides: at distance 100500 and a sight of 100000, a
        // radius of 600 is counted and one of 400 is not. An entity out of sight still gets a
        // record, but only its distance is stamped, not its being in view.
        if (distance - radius > sightDistance) {
            ViewRecord& record = records_.For(*entity);
            record.visibility.viewIndex = kViewIndex;
            record.visibility.distanceStamp = stamp;
            record.visibility.cameraDistance = distance;
            continue;
        }
        KeepViewRecord(*entity, stamp, distance);
        if (IsMeshToDraw(*entity))
            visibility_.meshes.PushBack(entity);
        // Measured from the planet's centre: with a radius of 500 the eye must be closer than
        // 5000. This does not depend on the planet having a mesh to draw.
        if (entity->GetIPlanet() && distance < kNearPlanetRadii * radius)
            visibility_.nearPlanets.PushBack(entity);
    }
}

// Does for the classifier's lists what the count does for the spatial list, but entities the
// classifier left out get no record at all. Records are written before hidden meshes are taken
// out, so a hidden entity keeps its record.
void GalaxyView::KeepClassifiedRecords()
{
    const int32_t stamp = camera_.frameStamp;
    records_.Clear();
    for (const EntityList* list : {&visibility_.meshes, &visibility_.nearPlanets}) {
        for (Entity* entity : *list) {
            const float distance =
                Vector3Length(entities_.GetBasis(*entity).position.GetOffsetTo(camera_.position));
            KeepViewRecord(*entity, stamp, distance);
        }
    }
    // A mesh its explosion has hidden is not drawn.
    for (auto it = visibility_.meshes.begin(); it != visibility_.meshes.end();) {
        // Erase returns the position after the one removed, so only the kept entities step the
        // iterator.
        if (IsMeshToDraw(**it))
            ++it;
        else
            it = visibility_.meshes.Erase(it);
    }
}

void GalaxyView::KeepViewRecord(Entity& entity, int32_t stamp, float distance)
{
    ViewRecord& record = records_.For(entity);
    record.visibility.viewIndex = kViewIndex;
    record.visibility.distanceStamp = stamp;
    record.visibility.cameraDistance = distance;
    record.visibility.potentialStamp = stamp;
    record.visibility.inViewStamp = stamp;
    record.render.cameraIndex = kViewIndex;
    record.render.frameStamp = stamp;
    record.render.visible = true;
    if (IRender* render = entity.GetIRender())
        KeepRenderRecord(*render, stamp, entities_.GetBasis(entity).position);
}

// Refreshing the mesh has effects of its own, so this is more than a query: call it once for each
// listed mesh in a frame. An entity without a mesh facet counts as drawable if it can collide.
bool GalaxyView::IsMeshToDraw(Entity& entity)
{
    // The mesh facet brings its effects up to date for the frame; an
    // entity its explosion has hidden gives none.
    if (IMesh* mesh = entity.GetIMesh())
        return mesh->RefreshMesh() != nullptr;
    return entity.GetICollidable() != nullptr;
}

void GalaxyView::KeepRenderRecord(IRender& render, int32_t stamp, const GalaxyPosition& position)
{
    // Frames fall between ticks: the view stands at the start of the tick.
    render.UpdateDistance(kViewIndex, stamp, camera_.position, position);
    render.ComputeRenderBasis(kViewIndex, stamp, render.GetFadeFraction(GetGameTick(), 0.0f));
    // Repeats the potential and in-view stamps in the facet's own record, where it has one for
    // this view.
    if (RenderViewRecord* record = render.GetViewRecord(kViewIndex)) {
        record->potentialFrame = stamp;
        record->inViewFrame = stamp;
    }
}

void GalaxyView::MoveEffectsOn()
{
    // The particles step once per simulation tick run since the previous
    // frame; the effects by the game time those ticks took.
    const int32_t tick = GetGameTick();
    ParticleSystem& particles = GetParticleSystem();
    // From tick 120 to 123 the particles step for 121, 122 and 123 and the effects move 0.03 s.
    // With no new tick nothing steps and the elapsed time is 0.
    for (int32_t frame = lastTick_ + 1; frame <= tick; ++frame)
        particles.OnSimulationTick(frame);
    const float elapsed = static_cast<float>(tick > lastTick_ ? tick - lastTick_ : 0) * kTickSeconds;
    // Also taken when the tick has gone back, so the next frame counts on from the lower tick.
    lastTick_ = tick;

    EffectSystem& effects = GetEffectSystem();
    effects.Update(elapsed);
    effects.Process();
    particles.Update();

    SoundSystem& sound = GetSoundSystem();
    // The listener is moved to this frame's eye before the sounds update.
    sound.SetListener(GalaxyBasis(camera_.orientation, camera_.position));
    sound.Update();
}

// The lists are appended to in the count, so leftovers would be drawn twice. Outside DrawFrame
// GetVisibility therefore gives empty lists, while the records remain until the next count.
void GalaxyView::EndFrame()
{
    renderer_.ClearDrawLists();
    visibility_.meshes.Clear();
    visibility_.nearPlanets.Clear();
    trails_.Clear();
}

bool GalaxyView::IsGameRunning() const
{
    return galaxy_->IsRunning();
}

int32_t GalaxyView::GetSimulationTick() const
{
    return GetGameTick();
}

const SceneCamera* GalaxyView::GetCamera(int32_t index) const
{
    return index == kViewIndex ? &camera_ : nullptr;
}

const SceneVisibility* GalaxyView::GetVisibility(int32_t index) const
{
    return index == kViewIndex ? &visibility_ : nullptr;
}

const EntityList* GalaxyView::GetStars() const
{
    return &galaxy_->EntitiesOfType(EntityType::Star);
}

bool GalaxyView::IsLocalPlayerFriendlyTo(int32_t playerIndex) const
{
    const int32_t local = galaxy_->GetLocalPlayerIndex();
    // A negative index means there is no local player, who is then friendly to nobody.
    if (local < 0)
        return false;
    const PlayerQueries* player = GetPlayerQueries(galaxy_->GetPlayerEntity(local));
    return player && player->IsFriendlyToPlayerIndex(playerIndex);
}

void GalaxyView::StartPlanetModuleDeathEffect(Entity& planet, std::u16string_view particleName,
                                              std::u16string_view soundName, const Vector3& offset,
                                              const Matrix3& orientation)
{
    // The effect is told the turned offset: it lies along the galaxy's axes.
    GalaxyOrientation turn;
    turn.space = GalaxyOrientation::kAbsoluteSpace;
    turn.orientation = orientation;
    AttachedEffectSpawn spawn;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, offset),
                             AttachedEffect::kOneShot, KeptParticleReference(particleName), &planet, turn,
                             KeptSoundName(soundName));
    AttachedEffect::CreateWeaponHitEffect(0.0f, nullptr, spawn);
}

int32_t GalaxyView::SkyboxCount() const
{
    return GetSkyboxRenderer().properties.Count();
}

void GalaxyView::SelectNextSkybox()
{
    GetSkyboxRenderer().SelectNext();
}

int32_t GalaxyView::GetViewFrameStamp(int32_t viewIndex) const
{
    return viewIndex == kViewIndex ? camera_.frameStamp : -1;
}

// False, with the output untouched, for a row other than 0 or an entity without a record from the
// last frame. A record alone does not mean the entity was in view: compare its stamps with the
// view's frame stamp.
bool GalaxyView::GetRenderVisibility(const Entity& entity, int32_t row, RenderVisibility& visibility) const
{
    if (row != 0)
        return false;
    const ViewRecord* record = records_.Find(entity);
    if (!record)
        return false;
    visibility = record->visibility;
    return true;
}

Vector3 GalaxyView::GetLinearVelocity(const Entity& entity) const
{
    const ILinearVelocity* velocity = entity.GetILinearVelocity();
    return velocity ? velocity->GetLinearVelocity() : Vector3{};
}

bool GalaxyView::GetEntryTarget(const Entity& entity, float& distance, float& entryDepth) const
{
    const IEntryVehicle* vehicle = entity.GetIEntryVehicle();
    const Entity* planet = vehicle ? vehicle->GetTargetPlanet() : nullptr;
    if (!planet)
        return false;
    const float planetRadius = entities_.GetRadius(*planet);
    const Vector3 between = entities_.GetBasis(entity).position.GetOffsetTo(entities_.GetBasis(*planet).position);
    // The gap between the two bounds, negative once they overlap: centres 1000 apart with radii 20
    // and 400 leave 580.
    distance = Vector3Length(between) - entities_.GetRadius(entity) - planetRadius;
    // The atmosphere: three quarters of the way from the planet's bounds
    // down to its mesh.
    entryDepth = 0.75f * (planetRadius - entities_.GetMeshRadius(*planet));
    return true;
}

std::u16string_view GalaxyView::GetDefinitionName(const Entity& entity) const
{
    return entity.definition ? entity.definition->name.View() : std::u16string_view{};
}

bool GalaxyView::GetHyperspaceExitEffect(const Entity& entity, ParticleSimulationDefinitionRef*& definition,
                                         std::u16string_view& soundName) const
{
    const PlayerFacet* owner = GetOwnerPlayerFacet(&entity);
    IPlayerDef* race = owner ? owner->Race() : nullptr;
    if (!race)
        return false;
    // Both results point into the race's data and are no copies, so they last only as long as it
    // does.
    definition = &race->hyperspaceData.exitEffectName;
    soundName = race->hyperspaceData.exitEffectSoundID.name.View();
    return true;
}

bool GalaxyView::IsShieldRendered(const Entity& entity) const
{
    const IShield* shield = entity.GetIShield();
    return shield && shield->GetShieldDefinition().renderShield;
}

ExhaustTrailList* GalaxyView::GetTrailList(int32_t viewIndex)
{
    return viewIndex == kViewIndex ? &trails_ : nullptr;
}

int32_t GalaxyView::GetEntityId(const Entity& entity) const
{
    return entity.id;
}

ParticleSimulationDefinitionRef* GalaxyView::KeptParticleReference(std::u16string_view name)
{
    // Compared as kept, so an over-long name is kept once.
    const ParticleSimulationDefinitionRef wanted(name);
    for (ParticleSimulationDefinitionRef& kept : keptParticles_) {
        if (kept.name.View() == wanted.name.View())
            return &kept;
    }
    // A deque keeps its elements in place when it grows at the end, so pointers given out earlier
    // stay valid. Entries are never removed while the view lives.
    return &keptParticles_.emplace_back(name);
}

std::u16string_view GalaxyView::KeptSoundName(std::u16string_view name)
{
    for (const std::u16string& kept : keptSounds_) {
        if (kept == name)
            return kept;
    }
    // The returned view points into the kept string. Moving a short string would move its
    // characters too, so this container must also leave its elements in place.
    return keptSounds_.emplace_back(name);
}

} // namespace Tarv
