/*
 * Reads named mesh groups and templates, then builds, spins and draws the asteroids of each
 * planet's list. A build empties the list, finds the template and passes each cluster to
 * PlaceCluster, which takes records from the shared pool and meshes from the mesh system. The pool
 * has to be made before the first build, or the lists stay empty. Records and meshes remain held
 * by a list until ClearAsteroidList gives them back.
 */
#include "media/scene/AsteroidDef.h"

#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/NamedRecords.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(AsteroidMeshGroup)
TARV_ARCHIVED_RECORD_MADE_HERE(AsteroidTemplate)

namespace {

// Diffuse, self-illumination and normal load values 21, 23, 22.
constexpr MeshLoadOptions kAsteroidMeshOptions{true, true, 21, 23, 22};

} // namespace

AsteroidDef::~AsteroidDef() = default;

AsteroidDef& GetAsteroidDef()
{
    static AsteroidDef definition;
    return definition;
}

bool AsteroidDef::Load()
{
    // Clusters refer to mesh groups by name, and the names are resolved only when a planet is
    // built, so a wrong one is reported then and not here.
    return ReadSceneDataFile(kFileName, [this](Archive& archive) {
        FieldReader fields(archive);
        fields(u"meshGroupCount", u"meshGroup", meshGroups);
        fields(u"templateCount", u"template", templates);
    });
}

void AsteroidDef::InitPool(int32_t capacity)
{
    pool_.Init(capacity);
}

const AsteroidTemplate* AsteroidDef::FindAsteroidTemplate(std::u16string_view name) const
{
    return FindRecordByName(templates, name);
}

const AsteroidMeshGroup* AsteroidDef::FindAsteroidMeshGroup(std::u16string_view name) const
{
    return FindRecordByName(meshGroups, name);
}

void AsteroidDef::BuildAsteroidsFromTemplate(std::u16string_view templateName, AsteroidList& list,
                                             RandomStream& random, const Entity& planet)
{
    // Clearing comes first so the old records are back in the pool for this build; it also means
    // an unknown template leaves the list empty.
    ClearAsteroidList(list);
    const AsteroidTemplate* found = FindAsteroidTemplate(templateName);
    if (!found) {
        ReportError(u"Asteroid Template not found: %s\n", templateName);
        return;
    }
    const SceneEntityCallback& entities = GetSceneEntities();
    const float radius = entities.GetRadius(planet);
    const float distanceScale = entities.GetOrbitBody(planet).distanceScale;
    for (const AsteroidTemplateCluster& cluster : found->clusters) {
        const AsteroidMeshGroup* group = FindAsteroidMeshGroup(cluster.meshGroupName.View());
        if (!group) {
            ReportError(u"Asteroid MeshGroup not found: %s\n", cluster.meshGroupName.View());
            // Only this cluster is dropped. It takes nothing from the stream, so the clusters
            // after it get the values it would have used.
            continue;
        }
        PlaceCluster(cluster, *group, list, random, radius, distanceScale);
    }
}

void AsteroidDef::PlaceCluster(const AsteroidTemplateCluster& cluster, const AsteroidMeshGroup& group,
                               AsteroidList& list, RandomStream& random, float radius, float distanceScale)
{
    // Distances start at the planet's surface: radius 100, scale 10 and minDistance 2 give 120
    // from the centre.
    const float nearDistance = radius + distanceScale * cluster.minDistance;
    const float farDistance = radius + distanceScale * cluster.maxDistance;
    const float lowY = -cluster.maxZOffset * radius;
    const float highY = cluster.maxZOffset * radius;
    const auto minAngle = static_cast<float>(cluster.minAngle * kRadiansPerDegree);
    const auto maxAngle = static_cast<float>(cluster.maxAngle * kRadiansPerDegree);
    bool refused = false;
    // The count is the data file's: once the list or the pool is full no
    // further asteroid could be made, and none draws from the stream.
    for (int32_t n = 0; n < cluster.asteroidCount; ++n) {
        if (list.asteroids.IsFull()) {
            refused = true;
            break;
        }
        Asteroid* asteroid = pool_.Create();
        // An empty pool ends the cluster without a report; the report below is for a full list
        // only.
        if (!asteroid)
            break;
        // The order of the draws is part of the result: distance, angle, height, spin, axis,
        // speed, then mesh. Moving, adding or removing one changes every later asteroid made from
        // the same stream state.
        const float distance = nearDistance + random.NextFloat() * (farDistance - nearDistance);
        const float angle = minAngle + random.NextFloat() * (maxAngle - minAngle);
        const float height = random.NextFloat();
        // The ring lies in the XZ plane, with height along Y. Distance 120 at 90 degrees lands at
        // about (0, y, -120).
        asteroid->offset = {distance * Cos(angle), lowY + height * (highY - lowY), -distance * Sin(angle)};
        const auto spin = static_cast<float>(random.NextFloat() * kTwoPiDouble);
        const Vector3 axis = random.GetRandomUnitVector();
        MakeAxisAngleMatrix(asteroid->orientation, axis, spin);
        asteroid->angularSpeed =
            cluster.minAngularSpeed + random.NextFloat() * (cluster.maxAngularSpeed - cluster.minAngularSpeed);
        const int32_t names = group.meshNames.Count();
        // An empty mesh group draws no index and leaves the mesh null; such an asteroid still
        // fills a slot and is skipped when drawing.
        if (names > 0)
            asteroid->mesh = GetMeshSystem().GetMesh(kAsteroidMeshOptions, group.meshNames[random.RandomIndex(names)].View());
        list.asteroids.PushBack(asteroid);
    }
    // Set only when an asteroid was still wanted with the list full: 500 into an empty list gives
    // no report, 501 does.
    if (refused)
        ReportError(u"Asteroids of a planet exceed the maximum allowed. %d requested but only %d allowed.\n",
                    cluster.asteroidCount, AsteroidList::kCapacity);
}

void AsteroidDef::ClearAsteroidList(AsteroidList& list)
{
    for (Asteroid* asteroid : list.asteroids) {
        // The mesh goes back first because its pointer is read from the record that Destroy then
        // returns to the pool.
        GetMeshSystem().ReleaseMesh(asteroid->mesh);
        pool_.Destroy(asteroid);
    }
    list.asteroids.Clear();
}

void AsteroidDef::SpinAsteroids(AsteroidList& list)
{
    const double now = GetGameTime();
    // Subtracted as doubles before narrowing, so short frames stay exact late in a long game. The
    // value is negative while the clock advances: 10.0 then 10.5 at speed 2 turns by -1 radian. A
    // new list starts from 0, so its first spin covers all the game time so far.
    const auto seconds = static_cast<float>(list.lastSpinTime - now);
    list.lastSpinTime = now;
    for (Asteroid* asteroid : list.asteroids) {
        Matrix3 turn;
        // The axis is row 1 of the asteroid's own orientation, not a fixed world axis, so each one
        // tumbles about its own random direction.
        MakeAxisAngleMatrix(turn, asteroid->orientation.Row(1), seconds * asteroid->angularSpeed);
        MultiplyMatrix3InPlace(asteroid->orientation, turn);
        // Repeated multiplication gathers rounding error; without this the basis would slowly skew
        // and scale the mesh.
        OrthonormalizeBasis(asteroid->orientation);
    }
}

void AsteroidDef::DrawAsteroids(EntityMeshRenderer& renderer, const Entity& planet, const AsteroidList& list)
{
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(kEffectAsteroid);
    if (!effect)
        return;
    effect->MakeActive();
    // Set once from the planet and shared by all the asteroids in the loop.
    renderer.SetupEntityLighting(planet, *effect);
    const GalaxyPosition centre = GetSceneEntities().GetBasis(planet).position;
    for (const Asteroid* asteroid : list.asteroids) {
        if (!asteroid->mesh)
            continue;
        // The list is const here, so a copy is straightened.
        Matrix3 orientation = asteroid->orientation;
        OrthonormalizeBasis(orientation);
        // Offsets are relative to the planet's current position, so the ring follows it without
        // being rebuilt.
        renderer.DrawMeshAt(*effect, *asteroid->mesh, GalaxyBasis(orientation, centre.Offset(asteroid->offset)));
    }
    effect->MakeInactive();
}

} // namespace Tarv
