#pragma once
// Stands for the player system until it is part of the galaxy: a table of
// players, each an entity answering the player facet and what motion, the
// path finder and the sensors ask of a player (facets/PlayerQueries.h),
// from plain members a test sets. Relations are mutual treaties between
// listed indices; sight is what the sensors last detected.
//
// The issue that builds the player system deletes this file.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/types/FleetDef.h"
#include "facets/IPlayer.h"
#include "facets/PlayerQueries.h"
#include "galaxy/PlayerTableCallback.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Tarv::TestKit {

class FakePlayerSystem;

class FakePlayer final : public Entity, public IPlayer, public PlayerQueries {
public:
    FakePlayer(FakePlayerSystem& system, int32_t playerIndex);

    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)

    // IPlayer.
    bool IsSelectable() const override { return false; }
    int32_t GetSelectablePriority() const override { return 0; }
    void LinkDefinitionEntities(EntitySystem&) override {}
    void ReleaseDefinitionEntities() override {}
    float GetResearchFloatModifier(ResearchFloatModifier modifier) const override;
    bool ArePrerequisitesMet(const ResearchPrerequisites&) const override { return true; }
    PlayerQueries* GetQueries() override { return this; }
    const PlayerQueries* GetQueries() const override { return this; }

    // PlayerQueries.
    int32_t GetPlayerIndex() const override { return index; }
    bool GetResearchBoolModifier(ResearchBoolModifier modifier) const override;
    PlayerHyperspaceFigures GetHyperspaceFigures() const override { return hyperspace; }
    float GetAverageShipSpeed() const override { return averageShipSpeed; }
    bool IsPirateRaider() const override { return isPirateRaider; }
    bool IsRebel() const override { return false; }
    int32_t GetVictoryStatus() const override { return victoryStatus; }
    bool IsFriendlyToPlayerIndex(int32_t playerIndex) const override;
    bool IsFriendlyToEntity(const Entity& entity) const override;
    bool IsHostileToEntity(const Entity& entity) const override;
    bool HasMutualExternalVision(int32_t playerIndex) const override;
    // An orbit body detected on the galaxy's latest detection run; what is
    // at one, through it; a ship in hyperspace when detected; the player's
    // own ships always.
    bool CanSeeEntity(const Entity& entity) const override;
    bool HasTravelledWormhole(const Entity& connection) const override;
    void AddTravelledWormhole(Entity& connection) override { travelledWormholes.PushBack(&connection); }
    void SetHasTravelledStarLane() override { hasTravelledStarLane = true; }
    const EntityList& GetPhaseGateEndPoints() const override { return phaseGateEndPoints; }
    const EntityList& GetOwnedTradePortOrbitBodies() const override { return tradePortBodies; }
    Entity* GetHomePlanet() const override { return homePlanet; }
    void AddPlanetExplored() override { ++planetsExplored; }
    EntityList& GetDetectedOrbitBodies() override { return detectedOrbitBodies; }
    EntityList& GetDetectedShips() override { return detectedShips; }
    const EntityList& GetSharedSightInsideTerritory() const override { return sharedInside; }
    const EntityList& GetSharedSightOutsideTerritory() const override { return sharedOutside; }
    bool HasHyperspaceSight() const override { return hasHyperspaceSight; }
    bool HasCultureSight() const override { return false; }
    AllPlayerSensorInfo* GetSensorInfo() override { return sensorInfo; }
    bool IsPlayerAIControlActive() const override { return isPlayerAIControlActive; }
    bool IsUnitAIControlActive() const override { return isUnitAIControlActive; }
    int32_t TakeNextFleetIconIndex() override { return ++nextFleetIconIndex; }

    int32_t index;
    PlayerHyperspaceFigures hyperspace{2000.0f, 3.0f, 1.0f, 10.0f};
    float averageShipSpeed = 300.0f;
    bool isPirateRaider = false;
    int32_t victoryStatus = 0;
    std::set<ResearchBoolModifier> research{ResearchBoolModifier::AllowGalaxyTravel};
    std::array<float, kResearchFloatModifierCount> researchFloats{};
    EntityList travelledWormholes;
    bool hasTravelledStarLane = false;
    EntityList phaseGateEndPoints;
    EntityList tradePortBodies;
    Entity* homePlanet = nullptr;
    int32_t planetsExplored = 0;
    EntityList detectedOrbitBodies;
    EntityList detectedShips;
    EntityList sharedInside;
    EntityList sharedOutside;
    bool hasHyperspaceSight = false;
    AllPlayerSensorInfo* sensorInfo = nullptr;
    bool isPlayerAIControlActive = false;
    bool isUnitAIControlActive = false;
    int32_t nextFleetIconIndex = -1;

private:
    FakePlayerSystem& system_;
    FleetDef definition_;
};

class FakePlayerSystem final : public PlayerTableCallback {
public:
    // Player i has the id firstId + i.
    static constexpr int32_t kFirstId = 9000;

    explicit FakePlayerSystem(int32_t count, int32_t localPlayer = -1);

    Entity* GetPlayerEntity(int32_t playerIndex) const override;
    int32_t GetPlayerCount() const override { return static_cast<int32_t>(players_.size()); }
    int32_t GetLocalPlayerIndex() const override { return localPlayer; }

    FakePlayer& Player(int32_t playerIndex) { return *players_[static_cast<size_t>(playerIndex)]; }
    // The players belong to the galaxy, as the player system's do.
    void JoinGalaxy(EntityGalaxyCallback* galaxy);
    // The players' lists by id, as a saved game holds them, and the lists
    // again from a loaded galaxy.
    void Remember();
    void Relink(const EntityGalaxyCallback& galaxy);
    // A mutual cease-fire between the two.
    void MakeFriends(int32_t a, int32_t b);
    bool AreFriends(int32_t a, int32_t b) const;
    void ShareExternalVision(int32_t a, int32_t b);
    bool HaveExternalVision(int32_t a, int32_t b) const;

    int32_t localPlayer;

private:
    std::vector<std::unique_ptr<FakePlayer>> players_;
    std::vector<std::vector<std::vector<int32_t>>> remembered_;
    std::set<std::pair<int32_t, int32_t>> friends_;
    std::set<std::pair<int32_t, int32_t>> vision_;
};

} // namespace Tarv::TestKit
