#pragma once
// Spreads the AI work of units, planets and players over the simulation
// frames: one stagger updater per kind of AI-driven entity, each visiting
// its list round-robin, so that every unit's orders run once every 50
// frames and its automatic behaviour for one unit per frame, whatever the
// size of the galaxy.
//
// The galaxy registers its entities here and steps the system every
// frame; the cursors are saved as the galaxy's "AIUpdateSystem" section,
// the lists are rebuilt by registration. The fighters fly their routines
// and, one fighter a frame, take up their squad's target and aim their
// weapons; the planets', the players' and the alliance offers' steps are
// the computer players' (AIUpdateCallback).

#include "archive/ArchiveFields.h"
#include "entity/model/EntityStaggerUpdater.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class GalaxySystemHost;

class AIUpdateSystem final : public ArchivedRecord<AIUpdateSystem>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::AIUpdate};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::AIUpdateSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override;
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;
    int32_t ChecksumPart() const override;

    static constexpr int32_t kOrderFastPeriod = 50;
    static constexpr int32_t kPlanetSlowPeriod = 5;
    static constexpr int32_t kAllianceOfferPeriod = 5000;
    static constexpr int32_t kPlayerFastPeriod = 1000;
    static constexpr int32_t kNormalPlayerCount = 10;

    AIUpdateSystem();
    AIUpdateSystem(const AIUpdateSystem&) = delete;
    AIUpdateSystem& operator=(const AIUpdateSystem&) = delete;

    // Into the first updater whose kind the entity is: module, star base,
    // mine, capital ship, frigate, planet, squad, fighter; a player into
    // the all-players one (and a normal player also into the other).
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);
    // Every frame: each updater's fast step, then its slow step.
    void Update();
    // The updaters' cursors and carries, from the list.
    int32_t ComputeChecksum() const;
    // After a load, once every entity is registered again.
    void ResolveLoadedCursors();

    EntityStaggerUpdater moduleUpdater;
    EntityStaggerUpdater starBaseUpdater;
    EntityStaggerUpdater spaceMineUpdater;
    EntityStaggerUpdater capitalShipUpdater;
    EntityStaggerUpdater frigateUpdater;
    EntityStaggerUpdater planetUpdater;
    EntityStaggerUpdater squadUpdater;
    EntityStaggerUpdater fighterUpdater;
    EntityStaggerUpdater normalPlayerUpdater;
    EntityStaggerUpdater allPlayerUpdater;

private:
    friend ArchivedRecord<AIUpdateSystem>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"moduleUpdater", moduleUpdater);
        fields(u"starBaseUpdater", starBaseUpdater);
        fields(u"spaceMineUpdater", spaceMineUpdater);
        fields(u"capitalShipUpdater", capitalShipUpdater);
        fields(u"frigateUpdater", frigateUpdater);
        fields(u"planetUpdater", planetUpdater);
        fields(u"squadUpdater", squadUpdater);
        fields(u"fighterUpdater", fighterUpdater);
        fields(u"normalPlayerUpdater", normalPlayerUpdater);
        fields(u"allPlayerUpdater", allPlayerUpdater);
    }

    // The updater an entity belongs in (the first of the players' two for
    // a player); null for none.
    EntityStaggerUpdater* UpdaterFor(const Entity& entity);
    template <class Visit>
    void ForEachUpdater(Visit visit);

    struct FastOrderCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    struct SlowOrderCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    struct FastFighterCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    struct SlowFighterCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    // Through the installed computer players.
    struct SlowPlanetCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    struct PlayerAICallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };
    struct AllianceOffersCallback final : EntityStaggerUpdateCallback {
        void Update(Entity* entity) override;
    };

    FastOrderCallback fastOrder_;
    FastFighterCallback fastFighter_;
    SlowOrderCallback slowOrder_;
    SlowPlanetCallback slowPlanet_;
    SlowFighterCallback slowFighter_;
    PlayerAICallback playerAI_;
    AllianceOffersCallback allianceOffers_;
};
// Read and Write are made in AIUpdateSystem.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AIUpdateSystem)

} // namespace Tarv
