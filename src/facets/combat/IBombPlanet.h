#pragma once
// The facet of a ship that bombs planets: the bombing test, the range,
// damage and population killed by one bomb with the owner's research, the
// bombing cycle with the buffs' cooldown, dropping a bomb on the target
// planet, and the mesh points the bombs leave from.

#include "facets/FacetState.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IBombPlanetDefinition;
class Mesh;

// The "Bomb" points of a mesh, found once and shared by the ships that
// show it.
struct BombEffectPoints {
    static constexpr int32_t kMaxPoints = 10;
    int32_t count = 0;
    int32_t pointIndices[kMaxPoints] = {};
    int32_t userCount = 0;
};

class IBombPlanet : public ArchivedFacetState<IBombPlanet> {
public:
    IBombPlanet(Entity& owner, const IBombPlanetDefinition& definition);
    IBombPlanet(const IBombPlanet&) = delete;
    IBombPlanet& operator=(const IBombPlanet&) = delete;
    virtual ~IBombPlanet();

    // 0 for a capital ship; a frigate bombs at its level.
    virtual int32_t GetBombingLevel() const { return 0; }

    const IBombPlanetDefinition& Definition() const { return definition_; }
    float GetBombingRange() const;
    float GetBombDamage() const;
    float GetPopulationKilled() const;
    // 0 to 1 through the cycle since the last bomb.
    float GetBombingCycleFraction() const;
    bool IsBombingInProgress() const;
    // One bomb on the target planet.
    void DropBomb();
    // The owner shows the mesh: the table of its "Bomb" points is filled on
    // first use. Reported without a mesh.
    void SetupBombEffectPoints(BombEffectPoints& table, const Mesh* mesh);
    void ReleaseBombEffectPoints();
    // The table of the mesh shown; null before one is set up.
    const BombEffectPoints* GetBombEffectPoints() const { return effectPoints_; }

    Entity* target = nullptr;
    float lastTimeBombed = 0.0f;

private:
    friend ArchivedFacetState<IBombPlanet>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity& owner_;
    const IBombPlanetDefinition& definition_;
    BombEffectPoints* effectPoints_ = nullptr;
};

// The bomber has a bombing facet that can bomb, the planet a planet facet,
// the bomber can reach it (or is at it), the planet is hostile (as the
// bomber's player knows it when asked and the planet is out of sight),
// and, when asked, it lies within bombing range.
bool CanBombPlanet(const Entity* bomber, Entity* planet, bool useKnownOwner, bool checkRange);
bool IsPlanetBomber(const Entity* entity);
// A frigate whose bombing definition can bomb.
bool IsSiegeFrigate(const Entity* entity);

} // namespace Tarv
