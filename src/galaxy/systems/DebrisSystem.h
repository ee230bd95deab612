#pragma once
// The debris of the galaxy: it throws out the pieces a destroyed entity
// breaks into, and ages every piece through a stagger updater, so each is
// visited once every 50 frames and removed once its lifetime has run out
// (at most 0.5 s late). Only the updater's cursors are saved; its list
// follows registration.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityStaggerUpdater.h"
#include "facets/presentation/HeldMesh.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;
class EntityGalaxyCallback;
class GalaxySystemHost;

class DebrisSystem final : public ArchivedRecord<DebrisSystem>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::DebrisStagger};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::DebrisSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { updater_.Reserve(entities); }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;
    int32_t ChecksumPart() const override;

    static constexpr int32_t kFastPeriod = 50;
    // A definition's count of random pieces beyond this is damaged data: it
    // throws out no more.
    static constexpr int32_t kMaxRandomPieces = 64;
    // The debris meshes a galaxy keeps by name; pieces of further names
    // look theirs up each time.
    static constexpr int32_t kMaxKeptMeshes = 32;

    using DebrisNames = std::span<const std::u16string_view>;

    explicit DebrisSystem(EntityGalaxyCallback& galaxy);
    DebrisSystem(const DebrisSystem&) = delete;
    DebrisSystem& operator=(const DebrisSystem&) = delete;
    virtual ~DebrisSystem() = default;

    EntityStaggerUpdater& Updater() { return updater_; }
    const EntityStaggerUpdater& Updater() const { return updater_; }

    // The pieces of a destroyed entity: smallCount pieces each named by a
    // random entry of smallNames, largeCount from largeNames (none from an
    // empty list), then one piece for each of its own names, in order.
    void SpawnDebris(Entity& source, DebrisNames smallNames, int32_t smallCount, DebrisNames largeNames,
                     int32_t largeCount, DebrisNames ownNames);
    // The death debris of an entity: its damage definition's counts of small
    // and large pieces from its owner race's lists, then its own pieces.
    // Nothing for an entity without a damage facet; no random pieces without
    // an owner race.
    void SpawnDebrisForEntity(Entity& source);
    // One piece of the well-known debris definition, only when the source is
    // at an orbit body: placed on the source, thrown out of it, owned by its
    // owner and a child of that orbit body. Null when none is made.
    Entity* SpawnDebrisPiece(Entity& source, std::u16string_view debrisName);
    // The same at a given orbit body.
    Entity* SpawnDebrisPieceAt(Entity& source, std::u16string_view debrisName, Entity& orbitBody);
    // Looks the debris mesh of the name up now, as a loading screen does,
    // and keeps it for the pieces of that name (as the first piece of it
    // would).
    void KeepMesh(std::u16string_view name);

private:
    // Ages one piece and queues it for removal once it has expired.
    class DebrisUpdateCallback final : public EntityStaggerUpdateCallback {
    public:
        explicit DebrisUpdateCallback(EntityGalaxyCallback& galaxy) : galaxy_(galaxy) {}
        void Update(Entity* entity) override;

    private:
        EntityGalaxyCallback& galaxy_;
    };

    friend ArchivedRecord<DebrisSystem>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"debrisUpdater", updater_);
    }

    void SpawnRandomPieces(Entity& source, DebrisNames names, int32_t count);
    // The mesh kept for the name; null before a piece of it was given one.
    const HeldMesh* KeptMesh(std::u16string_view name) const;
    void Keep(const HeldMesh& mesh);

    EntityGalaxyCallback& galaxy_;
    DebrisUpdateCallback callback_;
    EntityStaggerUpdater updater_;
    // The mesh of each debris name met, shared by its later pieces: a death
    // looks no file up, which a working folder written to mid-game would
    // make it do (and allocate) for every name anew.
    std::array<HeldMesh, kMaxKeptMeshes> keptMeshes_;
    int32_t keptCount_ = 0;
};

} // namespace Tarv
