#pragma once
// The galaxy's lists of orbiting entities, orbit bodies and ships in
// hyperspace. Every 50 frames it moves the orbiters along their orbits and
// spins the planets; a ship leaving for hyperspace leaves its orbit body
// and is counted in by its destination, and arriving it becomes the
// destination's child. Then culture spreads along the phase lanes.
//
// Only the hyperspace list is saved (by id, resolved after the load); the
// other lists follow registration.

#include "archive/Archivable.h"
#include "facets/planets/culture/CultureSpread.h"
#include "entity/model/IndexedEntityList.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class GalaxySystemHost;

class OrbitSystem final : public Archivable, public GalaxySystem {
public:
    // The frame period of its pass.
    static constexpr int32_t kPeriod = 50;
    static constexpr std::array kPasses{GalaxyPass::OrbitSystem};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::OrbitSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override
    {
        orbiters_.Reserve(entities);
        orbitBodies_.Reserve(entities);
    }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;
    int32_t ChecksumPart() const override { return GetHyperspaceChecksum(); }

    OrbitSystem() = default;
    OrbitSystem(const OrbitSystem&) = delete;
    OrbitSystem& operator=(const OrbitSystem&) = delete;
    virtual ~OrbitSystem() = default;

    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);
    void EnterHyperspace(Entity* ship, Entity* destination);
    void ExitHyperspace(Entity* ship, Entity* destination);
    // The orbiters orbit, the planets spin and culture spreads over dt
    // seconds, at the game's culture speed.
    void Update(float dt, const EntityList& planets, const EntityList& connections, int32_t cultureSpeed);
    // A spawned group arrives offset from the anchor: the formation leader
    // (or the first ship) faces the anchor from there, the others take its
    // frame at their formation slots, and every ship is ordered out of the
    // gravity well towards the anchor.
    static void PlaceSpawnedShips(const EntityList& ships, Entity& anchor, const Vector3& offset);
    // Every orbit body's players' attackable lists, after an alliance
    // change.
    void RefreshPlayerKnowledge();
    // The sum of the ids of the ships in hyperspace.
    int32_t GetHyperspaceChecksum() const;
    // After a load: ships listed twice, or that are no ships, are dropped;
    // the connections and orbit bodies drop their stray links.
    void FinishLoad(const EntityList& connections);

    // "numShipsInHyperspace".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    const EntityList& ShipsInHyperspace() const { return hyperspace_; }
    const EntityList& Orbiters() const { return orbiters_; }
    const EntityList& OrbitBodies() const { return orbitBodies_; }

private:
    EntityList hyperspace_;
    IndexedEntityList orbiters_;
    IndexedEntityList orbitBodies_;
    CultureSpread culture_;
};

} // namespace Tarv
