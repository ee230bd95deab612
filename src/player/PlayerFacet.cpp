/*
 * Joins the parts of one player, such as alliances, economy, research, statistics and owned
 * entities, behind a single facet on the player's entity. Most calls are forwarded to the part
 * that holds the state, while figures that depend on the race are read from its definition. The
 * player system gives access to the setup slot and to other players. A missing race or system is
 * an expected state, answered with null, -1, a default figure or no action. The free functions at
 * the end lead from an entity to its player facet.
 */
#include "player/PlayerFacet.h"
#include "archive/CheckSumFields.h"
#include "player/PlayerWinCallback.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/MovementMath.h"
#include "player/ComputerDiplomacyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/production/IResearchSubject.h"
#include "foundation/text/Format.h"
#include "player/race/IPlayerDef.h"
#include "player/setup/PlayerSetup.h"
#include "player/PlayerSystem.h"

namespace Tarv {

// Each part receives a reference to a facet that is still being constructed. A part's constructor
// may store that reference, as PlayerEntities does, but must not read other members through it
// yet.
PlayerFacet::PlayerFacet(Entity& self, IPlayerDef* race)
    : alliance(*this), economy(*this), economyRates(*this), research(*this), shipResurrection(*this), stats(*this),
      entities(*this), tradeNetwork(*this), self_(self), race_(race)
{
}

PlayerFacet::~PlayerFacet()
{
    // The destructor's body runs before any member is destroyed, so the other parts still exist
    // while the path is cleared.
    tradeNetwork.longestPath.Clear();
}

// Only normal player indices have a slot, and the test also keeps the array access in range.
// Callers have to handle null for other players and for a facet without a system.
PlayerSetupSlot* PlayerFacet::GetSetupSlot() const
{
    return system_ && IsNormalPlayerIndex(index) ? &system_->Setup().slots[index] : nullptr;
}

PlayerFacet* PlayerFacet::GetOtherPlayer(int32_t playerIndex) const
{
    // GetPlayerFacet accepts a null entity, so an index for which the system has no player gives
    // null here.
    return system_ ? GetPlayerFacet(system_->GetPlayer(playerIndex)) : nullptr;
}

// --- IPlayer ----------------------------------------------------------------------

bool PlayerFacet::IsSelectable() const
{
    return race_ && race_->isSelectable;
}

int32_t PlayerFacet::GetSelectablePriority() const
{
    return race_ ? race_->selectablePriorty : 0;
}

bool PlayerFacet::IsLocalPlayer() const
{
    // The test for -1 keeps a player without an index from matching a local player index that is
    // itself -1.
    return system_ && index != -1 && system_->localPlayerIndex == index;
}

void PlayerFacet::OnFactsChanged() const
{
    // A player entity that is not in a galaxy has nobody to tell, so the change passes silently.
    if (self_.galaxy)
        self_.galaxy->OnPlayerFactsChanged();
}

float PlayerFacet::GetResearchFloatModifier(ResearchFloatModifier modifier) const
{
    return research.CurrentTotals().Float(modifier);
}

float PlayerFacet::GetWeaponClassResearchModifier(ResearchFloatModifier modifier, WeaponClassType weaponClass) const
{
    return research.CurrentTotals().WeaponClassFloat(modifier, weaponClass);
}

bool PlayerFacet::GetResearchBoolModifier(ResearchBoolModifier modifier) const
{
    return research.CurrentTotals().Bool(modifier);
}

bool PlayerFacet::CanColonizePlanetType(PlanetType type) const
{
    // This local hides the player's own index member for the rest of the method. The range test
    // covers negative enum values and tables shorter than the enum, both of which mean the type
    // cannot be colonised.
    const int32_t index = static_cast<int32_t>(type);
    const auto& table = research.CurrentTotals().colonizableByPlanetType;
    return index >= 0 && index < table.Count() && table[index];
}

int32_t PlayerFacet::GetResearchSubjectLevel(const EntityDefName& subject) const
{
    // The lookup resolves the name in place; the name itself is unchanged.
    const IResearchSubject* found = SubjectOf(research.FindResearchSubject(const_cast<EntityDefName&>(subject)));
    // -1 means the subject was not found, which keeps it distinct from a known subject at level 0.
    return found ? found->GetEffectiveLevel() : -1;
}

bool PlayerFacet::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool includeQueuedLevels,
                                      bool postMessage) const
{
    return research.ArePrerequisitesMet(prerequisites, includeQueuedLevels, postMessage);
}

const ResearchFieldInfo& PlayerFacet::GetResearchFieldInfo(ResearchField field) const
{
    return research.GetFieldInfo(field);
}

void PlayerFacet::OnResearchUpgradeQueued(Entity& subject)
{
    research.OnUpgradeQueued(subject);
}

void PlayerFacet::OnQueuedResearchUpgradeRemoved(Entity& subject)
{
    research.OnQueuedUpgradeRemoved(subject);
}

void PlayerFacet::RecomputeResearchModifiers(bool withQueuedLevels)
{
    research.RecomputeModifiers(withQueuedLevels);
}

// The role's number is used directly as the position in the race's table, so the table must follow
// the enum's order. Null covers a missing race, a role outside the table and a role without
// modules. The pointer leads into the race definition, so the caller must not free it or keep it
// beyond that definition's life.
const EntityDefName* PlayerFacet::GetFirstModuleOfType(PlanetModuleRoleType type) const
{
    const auto kind = static_cast<int32_t>(type);
    if (!race_ || kind < 0 || kind >= race_->entities.planetModuleInfo.modulesByType.Count())
        return nullptr;
    const GroupedEntityDefNames& modules = race_->entities.planetModuleInfo.modulesByType[kind];
    return modules.names.Count() > 0 ? &modules.names[0] : nullptr;
}

// Searches the pages in order and returns the first that names the module: one listed on pages 1
// and 3 gives 1. Pages count from 0, and -1 stands for both a missing race and a module on no
// page.
int32_t PlayerFacet::GetModuleBuildPage(const EntityDefName& module) const
{
    if (!race_)
        return -1;
    const auto& pages = race_->entities.planetModuleInfo.pages;
    for (int32_t page = 0; page < pages.Count(); ++page) {
        for (const EntityDefName& name : pages[page].names) {
            if (name.Equals(module))
                return page;
        }
    }
    return -1;
}

// Works like GetFirstModuleOfType, with the frigate role's number as the position in its own
// table. The first name listed for a role is the one chosen, so the order within the race data
// matters.
const EntityDefName* PlayerFacet::GetFirstFrigateOfRole(FrigateRoleType role) const
{
    const auto kind = static_cast<int32_t>(role);
    if (!race_ || kind < 0 || kind >= race_->entities.frigateInfo.frigatesByRole.Count())
        return nullptr;
    const GroupedEntityDefNames& frigates = race_->entities.frigateInfo.frigatesByRole[kind];
    return frigates.names.Count() > 0 ? &frigates.names[0] : nullptr;
}

bool PlayerFacet::CanAfford(const Price& price, bool includePending, bool postMessage) const
{
    return economy.CanAfford(price, includePending, postMessage);
}

void PlayerFacet::SpendPrice(ResourceChangeContext context, const Price& price)
{
    economy.SpendPrice(context, price);
}

// Only computes the refund, whereas RefundPrice goes on to have the economy carry it out. The two
// economy calls take the same three values in a different order.
Price PlayerFacet::GetRefundPrice(const Entity* entity, const Price& price, float completedFraction) const
{
    return economy.ComputeRefund(price, completedFraction, entity);
}

void PlayerFacet::RefundPrice(Entity* entity, const Price& price, float completedFraction)
{
    economy.RefundPrice(entity, price, completedFraction);
}

bool PlayerFacet::IsFriendlyToPlayerIndex(int32_t playerIndex) const
{
    return alliance.IsFriendlyToPlayerIndex(playerIndex);
}

bool PlayerFacet::IsHostileToPlayerIndex(int32_t playerIndex) const
{
    return alliance.IsHostileToPlayerIndex(playerIndex);
}

bool PlayerFacet::IsFriendlyToEntity(const Entity* entity) const
{
    return alliance.IsFriendlyToEntity(entity);
}

bool PlayerFacet::IsHostileToEntity(const Entity* entity) const
{
    return alliance.IsHostileToEntity(entity);
}

bool PlayerFacet::IsHostileToOwnedInPass(const Entity& entity, const IPlayerOwned& owned,
                                         OwnerRelationMemo& memo) const
{
    return alliance.IsHostileToOwned(entity, owned, memo);
}

bool PlayerFacet::HasMutualAlliance(int32_t playerIndex, AllianceType type, bool includePending) const
{
    return alliance.HasMutualAlliance(playerIndex, type, includePending);
}

void PlayerFacet::AddMiscStat(int32_t statIndex, float amount)
{
    // The interface passes a plain number, so callers must give the value of a PlayerMiscStat
    // entry.
    stats.AddMiscStat(static_cast<PlayerMiscStat>(statIndex), amount);
}

// --- PlayerQueries ------------------------------------------------------------------

PlayerShieldFigures PlayerFacet::GetShieldFigures() const
{
    // Without a race the caller gets default-constructed figures rather than an error.
    if (!race_)
        return {};
    const PlayerShieldData& data = race_->shieldData;
    return {data.shieldAbsorbGrowthPerDamage, data.shieldAbsorbBaseMin, data.shieldAbsorbDecayRate};
}

void PlayerFacet::PayBounty(const Entity& destroyed)
{
    // The system makes the payment and is told this player's index as the receiver; without a
    // system no bounty is paid.
    if (system_)
        system_->PayBounty(index, &destroyed);
}

namespace {

// What losing the entity to another player does to the loser's happiness
// with that player; 0 for losses that change nothing.
int32_t HappinessEventOfLoss(const Entity& lost)
{
    Entity& entity = const_cast<Entity&>(lost);
    // The first matching facet decides, so an entity that carried more than one of these would be
    // judged by the earliest test.
    if (entity.GetICapitalShip())
        return static_cast<int32_t>(HappinessEvent::CapitalShipDestroyed);
    if (entity.GetIFrigate())
        return static_cast<int32_t>(HappinessEvent::FrigateDestroyed);
    if (entity.GetIPlanetModule())
        return static_cast<int32_t>(HappinessEvent::ModuleDestroyed);
    return 0;
}

} // namespace

// Feeds three consumers: the statistics, this player's happiness and the computer players'
// diplomacy. Happiness changes only if this player is the loser and the killer has an owner. When
// player 2 loses a frigate to player 5, player 2's facet records the event against 5; the same
// call on player 5's facet leaves happiness alone.
void PlayerFacet::RecordDestroyed(const Entity& destroyed, const Entity* killer)
{
    PlayerStats::RecordEntityDestroyed(destroyed, killer);
    const int32_t killerIndex = killer ? OwnerIndexOf(*killer) : -1;
    if (OwnerIndexOf(destroyed) == index && killerIndex >= 0)
        ai.diplomacy.AddHappinessForEvent(index, killerIndex, HappinessEventOfLoss(destroyed));
    // Reported even without a known killer, in which case the index passed on is -1.
    GetComputerDiplomacy().OnEntityKilled(destroyed, killerIndex);
}

void PlayerFacet::RecordBuilt(const Entity& built)
{
    PlayerStats::RecordEntityBuilt(built);
}

void PlayerFacet::AddSalvage(const Price& price)
{
    // Each of the three resources is booked separately, so every amount carries the salvage
    // context.
    for (int32_t resource = 0; resource < 3; ++resource)
        economy.AddResource(resource, ResourceChangeContext::GainedFromSalvage, price.GetResource(resource));
}

PlayerHyperspaceFigures PlayerFacet::GetHyperspaceFigures() const
{
    if (!race_)
        return {};
    const PlayerHyperspaceData& data = race_->hyperspaceData;
    return {data.baseHyperspaceSpeed, data.hyperspaceSpeedBetweenStarsMultiplier,
            data.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier, data.baseHyperspaceChargeUpTime};
}

bool PlayerFacet::HasMutualExternalVision(int32_t playerIndex) const
{
    // The last argument leaves pending treaties out: vision that has been offered but not yet
    // agreed does not count.
    return alliance.HasMutualAlliance(playerIndex, AllianceType::ExternalVision, false);
}

bool PlayerFacet::HasTravelledWormhole(const Entity& connection) const
{
    return entities.HasTravelledWormholeConnection(connection);
}

void PlayerFacet::AddTravelledWormhole(Entity& connection)
{
    // The unique insert keeps a wormhole used many times to one entry. This is the list that
    // HasTravelledWormhole searches.
    entities.travelledWormHoleConnections.PushBackUnique(&connection);
}

void PlayerFacet::AddPlanetExplored()
{
    // Every call adds one and nothing here remembers which planet it was for, so the caller must
    // report each planet just once.
    stats.AddMiscStat(PlayerMiscStat::PlanetsExplored, 1.0f);
}

bool PlayerFacet::HasHyperspaceSight() const
{
    return research.CurrentTotals().Bool(ResearchBoolModifier::HyperspaceDetectionAnyJumps);
}

// --- The player as a whole ----------------------------------------------------------

void PlayerFacet::ChangeRace(EntityDefName& raceName, bool refreshResearch)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDef* definition = definitions ? definitions->FindDefinition(raceName) : nullptr;
    IPlayerDef* race = definition ? definition->GetIPlayerDef() : nullptr;
    if (!race)
        return;
    // The entity's definition and the race pointer describe the same object and have to change
    // together; otherwise the entity and this facet would disagree about the race.
    self_.definition = definition;
    race_ = race;
    if (refreshResearch) {
        // The old race's subjects are released before the new ones are created, so the two sets
        // never exist side by side. A caller that passes false keeps the present subjects.
        research.ReleaseResearchSubjects();
        research.CreateResearchSubjects();
    }
}

void PlayerFacet::InitFromRace(std::u16string_view playerName, std::u16string_view scenario, int32_t themeIndex,
                               int32_t pictureIndex)
{
    // Without a race the theme and picture groups are empty, but the names and indices are still
    // stored.
    InitCustom(playerName, scenario, race_ ? race_->playerThemeGroupName.View() : std::u16string_view(), themeIndex,
               race_ ? race_->playerPictureGroupName.View() : std::u16string_view(), pictureIndex);
    // This must follow InitCustom, which sets the flag to true for themes that do not come from
    // the race.
    isThemeSelfColored = false;
}

void PlayerFacet::InitCustom(std::u16string_view playerName, std::u16string_view scenario,
                             std::u16string_view themeGroup, int32_t themeIndex, std::u16string_view pictureGroup,
                             int32_t pictureIndex)
{
    name = playerName;
    scenarioName = scenario;
    themeRef.groupName = themeGroup;
    themeRef.entryIndex = themeIndex;
    // A reference that was resolved earlier still belongs to the old group and entry, so it is
    // cleared whenever those change. The picture reference below follows the same rule.
    themeRef.ClearResolved();
    pictureRef.groupName = pictureGroup;
    pictureRef.entryIndex = pictureIndex;
    pictureRef.ClearResolved();
    isThemeSelfColored = true;
}

bool PlayerFacet::IsSlotOccupied() const
{
    // Players outside the normal range have no setup slot and always count as present. A normal
    // player without a system has no slot to look at and counts as absent.
    if (!IsNormalPlayerIndex(index))
        return true;
    const PlayerSetupSlot* slot = GetSetupSlot();
    return slot && slot->IsOccupied();
}

void PlayerFacet::MarkAsWinner()
{
    // The status is set before the callback runs, so whoever is notified already finds this player
    // marked as the winner.
    victoryStatus = static_cast<int32_t>(PlayerVictoryStatus::Won);
    GetPlayerWinCallback().OnPlayerWon(*this);
}

void PlayerFacet::MarkAsDefeated()
{
    // The player's capital ships and frigates stop and leave their
    // formations here once ships carry orders.
    victoryStatus = static_cast<int32_t>(PlayerVictoryStatus::Out);
}

void PlayerFacet::OnPlanetBombed(const Entity& planet, int32_t bomberIndex, bool destroyed)
{
    // Only the loss of the planet affects this player's happiness with the bomber; the diplomacy
    // callback hears of every bombing, destroyed or not.
    if (destroyed)
        ai.diplomacy.AddHappinessForEvent(index, bomberIndex, static_cast<int32_t>(HappinessEvent::PlanetDestroyed));
    GetComputerDiplomacy().OnPlanetBombed(bomberIndex, planet);
}

bool PlayerFacet::TrySendTaunt(TauntType kind, std::u16string_view argument)
{
    return GetComputerDiplomacy().TrySendTaunt(index, kind, argument);
}

// Switches on both kinds of computer control and then prepares the player's feelings towards the
// others. Only a player with a setup slot gets the difficulty, and without a system there are no
// other players to go through, so the method ends after setting the flags.
void PlayerFacet::HandToComputer()
{
    ai.isPlayerAIControlActive = true;
    if (PlayerSetupSlot* slot = GetSetupSlot())
        slot->aiDifficulty = static_cast<int32_t>(PlayerAIDifficulty::Hard);
    ai.isUnitAIControlActive = true;
    if (!system_)
        return;
    for (int32_t i = 0; i < system_->GetPlayerCount(); ++i) {
        const PlayerFacet* other = GetPlayerFacet(system_->GetPlayer(i));
        // The treaties were made before the computer took over, so its happiness may lie below
        // what it would itself demand for them.
        if (other && other != this)
            SeedHappinessFromTreaties(other->index);
    }
}

void PlayerFacet::SeedHappinessFromTreaties(int32_t playerIndex)
{
    // The happiness table may be shorter than the range of player indices, so an index beyond it
    // is ignored.
    if (playerIndex < 0 || playerIndex >= ai.diplomacy.playerInfos.Count())
        return;
    const PlayerDiplomacyAIDef& def = GetGameplayConstants().playerDiplomacyAIDef;
    for (int32_t kind = 0; kind < PlayerDiplomacyAIDef::kAllianceTypeCount; ++kind) {
        const float threshold = def.offerOrAcceptTreatyHappinessThreshold[kind];
        // Happiness is only ever raised, so it ends at the highest threshold among the treaties in
        // force. Starting at 2, with treaties that need 5 and 3, it becomes 5 at the first and
        // stays there at the second. Pending treaties are not counted.
        if (alliance.HasMutualAlliance(playerIndex, static_cast<AllianceType>(kind), false) &&
            ai.diplomacy.GetHappiness(playerIndex) < threshold)
            ai.diplomacy.SetHappiness(playerIndex, threshold);
    }
}

void PlayerFacet::AddCargoKillCredits(float credits)
{
    // The context keeps this income distinguishable from credits gained in other ways, such as
    // salvage.
    economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromCargoShipKilling, credits);
}

// --- Saved state and checksum ---------------------------------------------------------

template <class Fields>
void PlayerFacet::ArchiveFields(Fields& fields)
{
    // One list serves reading, writing and the checksum, so each added field affects all three
    // unless it is marked otherwise. The race pointer and the system are not among the fields, so
    // they have to be set by other means than reading.
    fields(u"index", index);
    fields(u"name", name);
    fields(u"scenarioName", scenarioName);
    // A record without the label reads as -1.
    fields.IntOrInvalid(u"victoryStatus", victoryStatus);
    fields(alliance);
    fields(economy);
    fields(economyRates);
    fields(research);
    fields(ai);
    fields(shipResurrection);
    // The statistics stay out of the checksum.
    fields.NotSummed(stats);
    fields(entities);
    fields(tradeNetwork);
    fields(ranking);
    fields(u"isThemeSelfColored", isThemeSelfColored);
    fields(u"themeRef", themeRef);
    fields(u"pictureRef", pictureRef);
    fields(u"nextFleetIconIndex", nextFleetIconIndex);
}

// Builds the reading, writing and checksum methods from ArchiveFields above, which is why none of
// them has a body of its own here.
TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlayerFacet)

// --- Look-ups ----------------------------------------------------------------------------

PlayerFacet* GetPlayerFacet(Entity* entity)
{
    // Null comes back both for a null entity and for one that is not a player, so callers can pass
    // the result of a lookup straight in.
    IPlayer* player = entity ? entity->GetIPlayer() : nullptr;
    return player ? player->AsPlayerFacet() : nullptr;
}

const PlayerFacet* GetPlayerFacet(const Entity* entity)
{
    const IPlayer* player = entity ? entity->GetIPlayer() : nullptr;
    return player ? player->AsPlayerFacet() : nullptr;
}

PlayerFacet* GetOwnerPlayerFacet(const Entity* entity)
{
    // An entity without an owning player ends in the null case of GetPlayerFacet, so callers need
    // only one test.
    return GetPlayerFacet(GetEntityPlayer(entity));
}

std::u16string GetPlayerDebugLabel(const PlayerSystem* system, int32_t playerIndex)
{
    const PlayerFacet* player = system ? GetPlayerFacet(system->GetPlayer(playerIndex)) : nullptr;
    // The name is left-aligned and padded to 20 characters so that labels line up in columns:
    // player 3 named Red gives "3-Red" followed by 17 spaces. A player that cannot be found shows
    // question marks but keeps its index.
    return FormatString(u"%d-%-20s", playerIndex, player ? player->name.View() : std::u16string_view(u"???"));
}

} // namespace Tarv
