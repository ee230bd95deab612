#pragma once
// Decorative asteroids around planets: spinning meshes in a loose ring,
// placed from named templates. They are scenery only, not entities: each
// planet builds its list from its type's template with a random stream
// (the same stream state gives the same asteroids), spins them with game
// time and draws them lit like the planet.
//
// The definition also owns the pool the asteroid records come from; its
// capacity is the setting "MaxAsteroidCount", and a planet holds at most
// kMaxAsteroidsPerPlanet. Asteroids past either limit are not made, and
// take no random values.

#include "archive/ArchiveFields.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/BoundedPool.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityMeshRenderer;
class Mesh;

class AsteroidMeshGroup final : public ArchivedRecord<AsteroidMeshGroup> {
public:
    FixedString<256> name;
    DynamicVector<FixedString<256>> meshNames;

private:
    friend ArchivedRecord<AsteroidMeshGroup>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"name", name);
        fields(u"meshNameCount", u"meshName", meshNames);
    }
};
// Read and Write are made in AsteroidDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AsteroidMeshGroup)

class AsteroidTemplateCluster final : public ArchivedRecord<AsteroidTemplateCluster> {
public:
    FixedString<256> meshGroupName;
    int32_t asteroidCount = 0;
    float minDistance = 0.0f; // planet distance scales
    float maxDistance = 0.0f;
    float maxZOffset = 0.0f; // planet radii
    float minAngle = 0.0f;   // degrees
    float maxAngle = 0.0f;
    float minAngularSpeed = 0.0f; // radians per second of game time
    float maxAngularSpeed = 0.0f;

private:
    friend ArchivedRecord<AsteroidTemplateCluster>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"meshGroupName", meshGroupName);
        fields(u"asteroidCount", asteroidCount);
        fields(u"minDistance", minDistance);
        fields(u"maxDistance", maxDistance);
        fields(u"maxZOffset", maxZOffset);
        fields(u"minAngle", minAngle);
        fields(u"maxAngle", maxAngle);
        fields(u"minAngularSpeed", minAngularSpeed);
        fields(u"maxAngularSpeed", maxAngularSpeed);
    }
};

class AsteroidTemplate final : public ArchivedRecord<AsteroidTemplate> {
public:
    FixedString<256> name;
    DynamicVector<AsteroidTemplateCluster, 1> clusters;

private:
    friend ArchivedRecord<AsteroidTemplate>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"name", name);
        fields(u"clusterCount", u"cluster", clusters);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AsteroidTemplate)

struct Asteroid {
    Vector3 offset; // from the planet centre
    Matrix3 orientation;
    float angularSpeed = 0.0f;
    Mesh* mesh = nullptr;
};

// A planet's asteroids, held by its planet facet.
struct AsteroidList {
    static constexpr int32_t kCapacity = 500;

    FixedVector<Asteroid*, kCapacity> asteroids;
    // The game time of the previous spin.
    double lastSpinTime = 0.0;
};

class AsteroidDef {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"AsteroidDef.asteroidDef";

    static constexpr int32_t kMaxAsteroidsPerPlanet = AsteroidList::kCapacity;

    AsteroidDef() = default;
    AsteroidDef(const AsteroidDef&) = delete;
    AsteroidDef& operator=(const AsteroidDef&) = delete;
    ~AsteroidDef();

    // Reads "AsteroidDef.asteroidDef" ("meshGroupCount", "meshGroup",
    // "templateCount", "template"); a missing file leaves the lists as they
    // were. False when the file was not read.
    bool Load();
    // Makes the record pool with room for capacity asteroids; 0 or less
    // makes none, and then no asteroid is ever made. Lists are cleared
    // first: no asteroid may be out of the pool it replaces.
    void InitPool(int32_t capacity);
    // Whether a pool with room for an asteroid was made.
    bool HasPool() const { return pool_.Capacity() > 0; }

    // The first entry of exactly that name, else null.
    const AsteroidTemplate* FindAsteroidTemplate(std::u16string_view name) const;
    const AsteroidMeshGroup* FindAsteroidMeshGroup(std::u16string_view name) const;

    // Clears the list and builds it from the template around the planet.
    void BuildAsteroidsFromTemplate(std::u16string_view templateName, AsteroidList& list, RandomStream& random,
                                    const Entity& planet);
    // Gives every asteroid's mesh and record back; the list ends empty.
    void ClearAsteroidList(AsteroidList& list);
    // Turns every asteroid by the game time since the previous spin.
    static void SpinAsteroids(AsteroidList& list);
    // The asteroids around the planet, lit as the planet.
    static void DrawAsteroids(EntityMeshRenderer& renderer, const Entity& planet, const AsteroidList& list);

    DynamicVector<AsteroidMeshGroup, 1> meshGroups;
    DynamicVector<AsteroidTemplate, 1> templates;

private:
    void PlaceCluster(const AsteroidTemplateCluster& cluster, const AsteroidMeshGroup& group, AsteroidList& list,
                      RandomStream& random, float radius, float distanceScale);

    BoundedPool<Asteroid> pool_;
};

// The program's asteroid definition, whose pool the planets' lists are
// taken from.
AsteroidDef& GetAsteroidDef();

} // namespace Tarv
