#pragma once
// The player facet as the player entity carries it: the player's
// components in their fixed order (simulation bookkeeping, alliances,
// economy, income rates, research, computer player, ship resurrection,
// statistics, owned entities, trade network, ranking), then who the player
// is (index, names, victory status, theme and picture). It answers the
// facets' questions (IPlayer) from its components, and is saved, loaded
// and summed as one record.
//
// The components reach each other through the facet, and the galaxy's
// other players through the player system that adopted the facet (null
// for a prototype). Each component keeps its own record; what a player
// knows of the galaxy's orbit bodies, fleets and sensors lives beside the
// owned entities (PlayerEntities: the detected lists) and with the orbit
// bodies themselves.
//
// It answers movement, hyperspace, the path finder and the sensors too
// (PlayerQueries), from the same components.

#include "facets/IPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/PlayerQueries.h"
#include "facets/trade/PlayerTrade.h"
#include "player/PlayerAI.h"
#include "player/PlayerAlliance.h"
#include "player/economy/PlayerEconomy.h"
#include "player/PlayerEntities.h"
#include "player/PlayerRanking.h"
#include "player/PlayerResearch.h"
#include "player/economy/PlayerShipOrders.h"
#include "player/PlayerShipResurrection.h"
#include "player/PlayerSimulation.h"
#include "player/PlayerStats.h"
#include "player/race/PlayerThemesDef.h"
#include "player/economy/PlayerTradeNetwork.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;
class IPlayerDef;
class PlayerSetupSlot;
class PlayerSystem;

enum class PlayerVictoryStatus : int32_t { InGame = 0, Won = 1, Out = 2 };

class PlayerFacet : public IPlayer,
                    public PlayerQueries,
                    public PlayerCombat,
                    public PlayerTrade,
                    public Archivable {
public:
    PlayerFacet(Entity& self, IPlayerDef* race);
    PlayerFacet(const PlayerFacet&) = delete;
    PlayerFacet& operator=(const PlayerFacet&) = delete;
    ~PlayerFacet() override;

    Entity& Self() const { return self_; }
    IPlayerDef* Race() const { return race_; }
    PlayerSystem* System() const { return system_; }
    // Set by the player system that holds the player in its table.
    void SetSystem(PlayerSystem* system) { system_ = system; }
    // The lobby slot of a normal player; null for the others and outside a
    // player system.
    PlayerSetupSlot* GetSetupSlot() const;
    // Another player of the same player system by index; null for none.
    PlayerFacet* GetOtherPlayer(int32_t playerIndex) const;
    bool IsOutOfGame() const { return victoryStatus == static_cast<int32_t>(PlayerVictoryStatus::Out); }
    // Research totals or alliance offers were written: the galaxy's caches
    // of what players answer fill anew.
    void OnFactsChanged() const;

    // --- IPlayer ---
    bool IsSelectable() const override;
    int32_t GetSelectablePriority() const override;
    // The race's lists are derived on its definition; the player keeps no
    // links of its own.
    void LinkDefinitionEntities(EntitySystem&) override {}
    void ReleaseDefinitionEntities() override {}
    int32_t GetPlayerIndex() const override { return index; }
    bool IsLocalPlayer() const override;
    float GetResearchFloatModifier(ResearchFloatModifier modifier) const override;
    float GetWeaponClassResearchModifier(ResearchFloatModifier modifier, WeaponClassType weaponClass) const override;
    bool GetResearchBoolModifier(ResearchBoolModifier modifier) const override;
    bool CanColonizePlanetType(PlanetType type) const override;
    int32_t GetResearchSubjectLevel(const EntityDefName& subject) const override;
    Entity* FindResearchSubject(EntityDefName& subject) override { return research.FindResearchSubject(subject); }
    bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool includeQueuedLevels,
                             bool postMessage) const override;
    const ResearchFieldInfo& GetResearchFieldInfo(ResearchField field) const override;
    void OnResearchUpgradeQueued(Entity& subject) override;
    void OnQueuedResearchUpgradeRemoved(Entity& subject) override;
    void RecomputeResearchModifiers(bool withQueuedLevels) override;
    const EntityDefName* GetFirstModuleOfType(PlanetModuleRoleType type) const override;
    int32_t GetModuleBuildPage(const EntityDefName& module) const override;
    const EntityDefName* GetFirstFrigateOfRole(FrigateRoleType role) const override;
    // A module joining a planet's list may be an extractor or refinery that
    // was owned before it stood anywhere.
    void OnModulesChanged() override
    {
        research.UpdateFieldLabCounts();
        economy.RebuildRefineryLinks();
    }
    bool CanAfford(const Price& price, bool includePending, bool postMessage) const override;
    void SpendPrice(ResourceChangeContext context, const Price& price) override;
    void RefundPrice(Entity* entity, const Price& price, float completedFraction) override;
    Price GetRefundPrice(const Entity* entity, const Price& price, float completedFraction) const override;
    bool IsFriendlyToPlayerIndex(int32_t playerIndex) const override;
    bool IsHostileToPlayerIndex(int32_t playerIndex) const override;
    bool IsFriendlyToEntity(const Entity* entity) const override;
    bool IsHostileToEntity(const Entity* entity) const override;
    bool IsHostileToOwnedInPass(const Entity& entity, const IPlayerOwned& owned,
                                OwnerRelationMemo& memo) const override;
    bool HasMutualAlliance(int32_t playerIndex, AllianceType type, bool includePending) const override;
    void AddMiscStat(int32_t statIndex, float amount) override;
    // Its happiness with the bomber falls; the computer players' quests
    // count the bombing.
    void OnPlanetBombed(const Entity& planet, int32_t bomberIndex, bool destroyed) override;
    // Through the computer players' diplomacy.
    bool TrySendTaunt(TauntType kind, std::u16string_view argument) override;
    PlayerQueries* GetQueries() override { return this; }
    const PlayerQueries* GetQueries() const override { return this; }

    // --- PlayerQueries (those IPlayer shares are answered above) ---
    PlayerHyperspaceFigures GetHyperspaceFigures() const override;
    float GetAverageShipSpeed() const override { return ai.averageShipSpeed; }
    bool IsPirateRaider() const override { return ai.isPirateRaider; }
    bool IsRebel() const override { return ai.isRebel; }
    int32_t GetVictoryStatus() const override { return victoryStatus; }
    bool HasMutualExternalVision(int32_t playerIndex) const override;
    bool CanSeeEntity(const Entity& entity) const override { return entities.CanSeeEntity(entity); }
    bool CanSeeEntityAt(const Entity& entity, const Entity* orbitBody) const override
    {
        return entities.CanSeeEntityAt(entity, orbitBody);
    }
    bool HasTravelledWormhole(const Entity& connection) const override;
    void AddTravelledWormhole(Entity& connection) override;
    void SetHasTravelledStarLane() override { entities.hasTravelledStarLane = true; }
    // No phase gates until they are built: the list stays empty.
    const EntityList& GetPhaseGateEndPoints() const override { return entities.phaseGateEndPoints; }
    const EntityList& GetOwnedTradePortOrbitBodies() const override { return entities.ownedTradePortOrbitBodies; }
    Entity* GetHomePlanet() const override { return entities.homePlanet; }
    void AddPlanetExplored() override;
    EntityList& GetDetectedOrbitBodies() override { return entities.detectedOrbitBodies; }
    EntityList& GetDetectedShips() override { return entities.detectedShips; }
    const EntityList& GetSharedSightInsideTerritory() const override { return alliance.shareInternalVisionPlayers; }
    const EntityList& GetSharedSightOutsideTerritory() const override { return alliance.shareExternalVisionPlayers; }
    bool HasHyperspaceSight() const override;
    // Culture is not built yet: it shows nothing.
    bool HasCultureSight() const override { return false; }
    AllPlayerSensorInfo* GetSensorInfo() override
    {
        ai.sensors.Bind(&self_, index);
        return &ai.sensors;
    }
    bool IsPlayerAIControlActive() const override { return ai.isPlayerAIControlActive; }
    bool IsUnitAIControlActive() const override { return ai.isUnitAIControlActive; }
    int32_t TakeNextFleetIconIndex() override { return ++nextFleetIconIndex; }

    // PlayerCombat.
    PlayerCombat* GetCombat() override { return this; }
    ShipBuilderPlayer* GetShipBuilderPlayer() override { return &shipOrders; }
    const ShipBuilderPlayer* GetShipBuilderPlayer() const override { return &shipOrders; }
    PlayerFacet* AsPlayerFacet() override { return this; }
    const PlayerFacet* AsPlayerFacet() const override { return this; }
    // The race's "shieldData"; none without a race.
    PlayerShieldFigures GetShieldFigures() const override;
    // Through the player system; nothing outside one.
    void PayBounty(const Entity& destroyed) override;
    void RecordDestroyed(const Entity& destroyed, const Entity* killer) override;
    void RecordBuilt(const Entity& built) override;
    // To the resources, as salvage.
    void AddSalvage(const Price& price) override;

    // PlayerTrade.
    PlayerTrade* GetTrade() override { return this; }
    float GetTradeIncomeMultiplier() const override { return tradeNetwork.GetIncomeMultiplier(); }
    const EntityList& GetTradePartnerPlayers() const override { return alliance.tradePartnerPlayers; }
    const EntityList& GetOwnedTradePorts() const override { return entities.ownedTradePorts; }
    bool IsSelfOrTradePartner(int32_t playerIndex) const override { return alliance.IsSelfOrTradePartner(playerIndex); }
    void AddCargoKillCredits(float credits) override;

    // --- The player as a whole ---
    // Plays the race the name names from now on; with refreshResearch its
    // research subjects are made again for the new race.
    void ChangeRace(EntityDefName& raceName, bool refreshResearch);
    // The names, with the race's theme and picture groups.
    void InitFromRace(std::u16string_view playerName, std::u16string_view scenario, int32_t themeIndex,
                      int32_t pictureIndex);
    // The names, with a theme and picture group of the player's choosing.
    void InitCustom(std::u16string_view playerName, std::u16string_view scenario, std::u16string_view themeGroup,
                    int32_t themeIndex, std::u16string_view pictureGroup, int32_t pictureIndex);
    // True for the computer-only players and for normal players whose slot
    // a human or the computer holds.
    bool IsSlotOccupied() const;
    void MarkAsWinner();
    void MarkAsDefeated();
    // The computer takes the place of the player whose human left: it
    // plays the player and commands its units at hard difficulty, and is
    // as happy with each other player as the treaties in force say.
    void HandToComputer();
    // Happiness toward the player raised to each treaty kind's offer
    // threshold where that treaty is in force both ways.
    void SeedHappinessFromTreaties(int32_t playerIndex);

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    int32_t ComputeCheckSum() const;

    // The components, in construction and archive order.
    PlayerSimulation simulation;
    PlayerAlliance alliance;
    PlayerEconomy economy;
    PlayerEconomyRates economyRates;
    PlayerResearch research;
    PlayerAI ai;
    PlayerShipResurrection shipResurrection;
    PlayerStats stats;
    PlayerEntities entities;
    PlayerTradeNetwork tradeNetwork;
    PlayerRanking ranking;
    // Answers the ship builders; not saved.
    PlayerShipOrders shipOrders{*this};

    // 0-9 normal players, 10 and above computer-only ones; -1 before the
    // galaxy gives the player a place.
    int32_t index = -1;
    FixedString<256> name;
    FixedString<256> scenarioName;
    int32_t victoryStatus = 0;
    bool isThemeSelfColored = false;
    PlayerThemeRef themeRef;
    PlayerPictureRef pictureRef;
    int32_t nextFleetIconIndex = -1;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    Entity& self_;
    IPlayerDef* race_;
    PlayerSystem* system_ = nullptr;
};

// The player facet of a player entity; null for a null entity and for
// anything else.
PlayerFacet* GetPlayerFacet(Entity* entity);
const PlayerFacet* GetPlayerFacet(const Entity* entity);
// The player owning an entity, as a player facet; null as GetEntityPlayer.
PlayerFacet* GetOwnerPlayerFacet(const Entity* entity);

// "%d-%-20s" with the index and the name of the player at that index, or
// "???" for -1 (and for an index without a player).
std::u16string GetPlayerDebugLabel(const PlayerSystem* system, int32_t playerIndex);

} // namespace Tarv
