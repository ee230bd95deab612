/*
 * Keeps a galaxy's players in three views (by lobby slot, as a list of computer-only players, and
 * as one table by index) and runs what concerns them together. Players are placed with
 * SetNormalPlayer and AddNpcPlayer, then RebuildPlayerTable copies the galaxy's list into the
 * table and links the players back to this system. Updates and entity notices are passed on to the
 * parts of the players, which hold the actual economy, research and bounty state. Loading takes
 * two stages: Read queues the references, and FinishLoad, once they are resolved, drops what is no
 * player.
 */
#include "player/PlayerSystem.h"

#include "archive/CheckSumFields.h"
#include "archive/CountedArrayField.h"
#include "archive/IndexedLabel.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/ModifierRule.h"
#include "facets/ResearchEnums.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/CheckSum.h"
#include "platform/Clock.h"
#include "player/PlayerFacet.h"
#include "player/PlayerRankings.h"

#include <algorithm>

namespace Tarv {

namespace {

// Keeps the entries that are players, in order.
void KeepPlayersOnly(EntityList& list)
{
    // The kept entries are gathered in a second list and swapped in at the end, so the loop never
    // changes the list it is walking.
    EntityList players;
    for (Entity* entity : list) {
        if (GetPlayerFacet(entity))
            players.PushBack(entity);
    }
    list.Swap(players);
}

// Writes two tables, gains first and then losses, each closed by its own total line. The file must
// be open: WriteEconomySummary checks that before the first call.
void WriteSummaryBlock(OpenedFile* file, std::u16string_view name, const ResourceChangeTotals& totals)
{
    FilePrintf(file, u"Summary for %s\n", name);
    FilePrintf(file, u"%-30s   %-30s %-30s %-30s\n", u"", u"Credits", u"Metal", u"Crystal");
    for (const bool gains : {true, false}) {
        for (const ResourceChangeContext context : totals.ListContexts(gains)) {
            FilePrintf(file, u"%-30s : %-30s %-30s %-30s\n", EnumNameOf(EnumNamesOf<ResourceChangeContext>(), static_cast<int32_t>(context)),
                       totals.FormatContext(kResourceCredits, context), totals.FormatContext(kResourceMetal, context),
                       totals.FormatContext(kResourceCrystal, context));
        }
        // The totals are kept sums read from the record, not added up from the rows printed above.
        const FixedArray<float, kResourceCount>& sums = gains ? totals.totalGained : totals.totalLost;
        FilePrintf(file, u"------------------\n");
        FilePrintf(file, u"%-30s : %-30s %-30s %-30s\n", gains ? u"Total Gained" : u"Total Lost",
                   FormatString(u"%.0f", sums[kResourceCredits]), FormatString(u"%.0f", sums[kResourceMetal]),
                   FormatString(u"%.0f", sums[kResourceCrystal]));
    }
}

} // namespace

// Both arguments are kept as references, so the galaxy and the callback must outlive this object.
PlayerSystem::PlayerSystem(EntityGalaxyCallback& galaxy, PlayerSystemCallback& callback)
    : galaxy_(galaxy), callback_(callback)
{
}

// --- Players ---------------------------------------------------------------------

void PlayerSystem::SetPlayerSetup(const PlayerSetup& setup)
{
    // Four fields are copied one by one into both setups; a field added to PlayerSetup reaches
    // neither copy until it is listed here.
    for (PlayerSetup* copy : {&setup_, &secondSetup_}) {
        copy->type = setup.type;
        copy->slots = setup.slots;
        copy->gameType = setup.gameType;
        copy->scenarioChecksum = setup.scenarioChecksum;
    }
    // A local game: the last human slot is this machine's.
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        // The loop has no early exit, so with humans in slots 0 and 4 the index ends at 4. With no
        // human slot the index keeps the value it had before.
        if (setup.slots[slot].status == PlayerSlotStatus::Human)
            localPlayerIndex = slot;
    }
}

// Placing a player also writes its index, so slot and index agree for normal players. A slot out
// of range or an entity without a player facet changes nothing.
void PlayerSystem::SetNormalPlayer(int32_t slot, Entity* player)
{
    PlayerFacet* facet = GetPlayerFacet(player);
    if (!IsNormalPlayerIndex(slot) || !facet)
        return;
    normalPlayers_[slot] = player;
    facet->index = slot;
}

void PlayerSystem::AddNpcPlayer(Entity* player)
{
    PlayerFacet* facet = GetPlayerFacet(player);
    if (!facet)
        return;
    npcPlayers_.PushBack(player);
    // The count already includes the player just added: the first one gets 1 + 10 - 1 = 10, the
    // second 11.
    facet->index = npcPlayers_.Count() + kNormalPlayerCount - 1;
}

// GetPlayer looks players up by their position in this table, so an index finds its player only
// while the galaxy's list has the same order as the indices given out at placing.
void PlayerSystem::RebuildPlayerTable()
{
    // Players still waiting to be added would be missing from the list copied below.
    galaxy_.FlushPendingAdds();
    const EntityList& players = galaxy_.EntitiesOfType(EntityType::Player);
    table_.assign(players.begin(), players.end());
    // The players get their system pointer before the galaxy and the callback hear of the new
    // table, so whoever reacts to the notice can already go from a player to the system.
    AdoptPlayers();
    galaxy_.OnPlayerFactsChanged();
    callback_.OnPlayerTableChanged();
}

// Holes in the table are passed over. Run after a rebuild and after a load, the two places where
// the table is filled with players afresh.
void PlayerSystem::AdoptPlayers()
{
    for (Entity* entity : table_) {
        if (PlayerFacet* player = GetPlayerFacet(entity))
            player->SetSystem(this);
    }
}

// The steps run from reading to tearing down: the summary and the research release need the
// players in place, and only then are the references and the entities dropped. The lobby setup is
// left as it is.
void PlayerSystem::Reset(bool writeSummary)
{
    // Must come before the slots are cleared below, because the summary finds its players through
    // normalPlayers_.
    if (writeSummary)
        WriteEconomySummary();
    ForEachPlayer([](PlayerFacet& player) { player.research.ReleaseResearchSubjects(); });
    localPlayerIndex = -1;
    normalPlayers_ = FixedArray<Entity*, kNormalPlayerCount>();
    // Removal is queued while the galaxy's list is being walked and carried out by the flush after
    // the loop.
    for (Entity* player : galaxy_.EntitiesOfType(EntityType::Player))
        galaxy_.QueueEntityRemoval(player);
    galaxy_.FlushPendingRemovals();
    table_.clear();
    npcPlayers_.Clear();
    galaxy_.OnPlayerFactsChanged();
}

// Walks the galaxy's player list and not table_, so it reaches players regardless of whether the
// table has been rebuilt, computer-only ones included. The method is const, yet the visitor gets a
// player it may change.
template <class Visit>
void PlayerSystem::ForEachPlayer(Visit visit) const
{
    for (Entity* entity : galaxy_.EntitiesOfType(EntityType::Player)) {
        if (PlayerFacet* player = GetPlayerFacet(entity))
            visit(*player);
    }
}

Entity* PlayerSystem::GetNormalPlayer(int32_t slot) const
{
    // The range is checked before the array is touched, so callers may pass -1 or an index of 10
    // and above and get null.
    return IsNormalPlayerIndex(slot) ? normalPlayers_[slot] : nullptr;
}

PlayerFacet* PlayerSystem::GetLocalNormalPlayer() const
{
    // Without a local player the index is -1, for which GetNormalPlayer gives null.
    return GetPlayerFacet(GetNormalPlayer(localPlayerIndex));
}

bool PlayerSystem::IsSlotOccupied(int32_t slot) const
{
    // Asks the lobby setup, not the player entities: a slot can be occupied while no player stands
    // in it, which is why several loops here test both.
    return IsNormalPlayerIndex(slot) && setup_.slots[slot].IsOccupied();
}

int32_t PlayerSystem::CountOccupiedSlots() const
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot)
        count += IsSlotOccupied(slot) ? 1 : 0;
    return count;
}

// A slot counts when it holds a player, the lobby setup has it occupied and the player is not out
// of the game. The player test comes first because the last one reads through the pointer.
int32_t PlayerSystem::CountPlayersStillInGame() const
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        count += player && IsSlotOccupied(slot) && !player->IsOutOfGame() ? 1 : 0;
    }
    return count;
}

// Gives the first player in the galaxy's order that carries the flag, or null when there is none.
Entity* PlayerSystem::FindPirateRaiderPlayer() const
{
    for (Entity* entity : galaxy_.EntitiesOfType(EntityType::Player)) {
        const PlayerFacet* player = GetPlayerFacet(entity);
        if (player && player->ai.isPirateRaider)
            return entity;
    }
    return nullptr;
}

Entity* PlayerSystem::FindRebelPlayer() const
{
    for (Entity* entity : galaxy_.EntitiesOfType(EntityType::Player)) {
        const PlayerFacet* player = GetPlayerFacet(entity);
        if (player && player->ai.isRebel)
            return entity;
    }
    return nullptr;
}

// Gives 0 when both sides offer, 1 when only the local player does, 2 when only the other does and
// 3 when neither does or there is no local player. An index that names no player counts as not
// offering, so the result is then 1 or 3.
int32_t PlayerSystem::GetLocalAllianceOfferState(int32_t playerIndex, AllianceType type) const
{
    const PlayerFacet* local = GetLocalNormalPlayer();
    const PlayerFacet* other = GetPlayerFacet(GetPlayer(playerIndex));
    if (!local)
        return 3;
    const bool mine = local->alliance.IsOffering(playerIndex, type, true);
    const bool theirs = other && other->alliance.IsOffering(local->index, type, true);
    if (mine && theirs)
        return 0;
    return mine ? 1 : (theirs ? 2 : 3);
}

// --- Bounty ------------------------------------------------------------------------

float PlayerSystem::GetAlliedIncomeValue(int32_t playerIndex) const
{
    const PlayerFacet* player = GetPlayerFacet(GetPlayer(playerIndex));
    if (!player)
        return 0.0f;
    // The player's own income counts once: the loop below leaves the player itself out. An ally's
    // own partners are not followed further.
    float value = player->economyRates.GetIncomeValue();
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* other = GetPlayerFacet(GetNormalPlayer(slot));
        if (other && other != player && player->alliance.HasMutualAlliance(slot, AllianceType::Trade, false))
            value += other->economyRates.GetIncomeValue();
    }
    return value;
}

float PlayerSystem::GetHighestAlliedIncomeValue() const
{
    // Upkeep can make every value negative.
    float highest = 0.0f;
    bool any = false;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        if (!GetNormalPlayer(slot))
            continue;
        const float value = GetAlliedIncomeValue(slot);
        // The first player's value replaces the starting zero. With values of -5 and -2 the result
        // is therefore -2; a plain maximum from zero would give 0, which nobody has.
        highest = any ? std::max(highest, value) : value;
        any = true;
    }
    return highest;
}

// Adds up what each normal player has placed on this one. Bounties are stored with the player who
// placed them, so there is no single total to read.
float PlayerSystem::GetTotalBountyOnPlayer(int32_t playerIndex, bool includePending) const
{
    float total = 0.0f;
    if (!IsNormalPlayerIndex(playerIndex))
        return total;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        if (const PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot)))
            total += player->economy.GetBountyOnPlayer(playerIndex, includePending);
    }
    return total;
}

// The worth per experience point slides from one rate to the other as the total bounty moves
// between the two thresholds. With thresholds 1000 and 5000, rates 1 and 3 and a total of 3000,
// along is 0.5 and a point is worth 2, so an entity worth 50 points gives 100.
float PlayerSystem::GetBountyWorth(const Entity* entity, int32_t ownerIndex) const
{
    const GameplayConstants& constants = GetGameplayConstants();
    // An entity that is neither a planet nor has damage, or a null one, keeps a base of zero and
    // is worth nothing.
    float base = 0.0f;
    if (entity && entity->GetIPlanet())
        base = constants.planet.experienceGainedForDestroying;
    else if (const IDamage* damage = entity ? entity->GetIDamage() : nullptr)
        base = damage->GetExperiencePointsForDestroying();
    const EconomyData& economy = constants.economy;
    const float total = GetTotalBountyOnPlayer(ownerIndex, false);
    const float span = economy.bountyThresholdMax - economy.bountyThresholdMin;
    // Equal thresholds make a step at the threshold.
    const float along = span != 0.0f ? (total - economy.bountyThresholdMin) / span
                                     : (total >= economy.bountyThresholdMax ? 1.0f : 0.0f);
    // The clamp needs its bounds in order, and the data may set the rate to fall as the bounty
    // grows. It also holds totals outside the thresholds to the nearer rate, since along itself is
    // not limited.
    const float low = std::min(economy.bountyPerExperiencePointMin, economy.bountyPerExperiencePointMax);
    const float high = std::max(economy.bountyPerExperiencePointMin, economy.bountyPerExperiencePointMax);
    const float perPoint = std::clamp(economy.bountyPerExperiencePointMin +
                                          (economy.bountyPerExperiencePointMax - economy.bountyPerExperiencePointMin) * along,
                                      low, high);
    return base * perPoint;
}

// Pays the smaller of two amounts: what the entity is worth to this killer, and what the other
// normal players have placed on its owner. With a worth of 300 and 200 placed, the payout is 200.
float PlayerSystem::GetBountyPayout(const Entity* entity, int32_t killerIndex) const
{
    const IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
    const int32_t owner = owned ? owned->GetPlayerIndex() : -1;
    if (!IsNormalPlayerIndex(owner))
        return 0.0f;
    // The killer collects none of the bounty it placed itself.
    float available = 0.0f;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        if (player && slot != killerIndex)
            available += player->economy.GetBountyOnPlayer(owner, false);
    }
    float worth = GetBountyWorth(entity, owner);
    // The collecting bonus applies to normal players alone. It raises the worth before the limit,
    // so it cannot pay out more than has been placed.
    if (const PlayerFacet* killer = IsNormalPlayerIndex(killerIndex) ? GetPlayerFacet(GetPlayer(killerIndex)) : nullptr)
        worth *= ModifierToMultiplier(killer->GetResearchFloatModifier(ResearchFloatModifier::BountyCollectedAdjustment));
    return std::min(worth, available);
}

void PlayerSystem::PayBounty(int32_t killerIndex, const Entity* entity)
{
    if (killerIndex == -1)
        return;
    const float payout = GetBountyPayout(entity, killerIndex);
    // Written as a negation so that a payout that is not a number also stops here. Past this point
    // the entity is known to be non-null and owned by a normal player, which the unchecked reads
    // below depend on.
    if (!(payout > 0.0f))
        return;
    if (PlayerFacet* killer = GetPlayerFacet(GetPlayer(killerIndex)))
        killer->economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromBountyRewarded, payout);
    const int32_t owner = entity->GetIPlayerOwned()->GetPlayerIndex();
    // Consumed in index order, the killer's own bounty included.
    float remaining = payout;
    // With a payout of 150, 100 placed by slot 0 and 80 by slot 1, the first gives 100 and the
    // second 50, which leaves 30 standing.
    for (int32_t slot = 0; slot < kNormalPlayerCount && remaining > 0.0f; ++slot) {
        PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        if (!player)
            continue;
        const float given = std::min(player->economy.GetBountyOnPlayer(owner, false), remaining);
        player->economy.ReduceBounty(owner, given);
        remaining -= given;
    }
    // A positive payout means a bounty stood before, so this is reached with zero when the payment
    // has used up the last of it.
    if (GetTotalBountyOnPlayer(owner, false) <= 0.0f) {
        const PlayerFacet* victim = GetPlayerFacet(GetPlayer(owner));
        PostGameEvent(GameEvent::ConstructWithFocusAction(
            GameEventType::BountyAllDepleted,
            FormatGameMessage(u"IDS_GAMEMESSAGE_BOUNTYALLDEPLETED", victim ? victim->name.View() : std::u16string_view()).View(),
            GameEventFocusActionType::OpenPirateWindow, -1, ResearchField::Invalid));
    }
}

// --- Once a second -------------------------------------------------------------------

void PlayerSystem::UpdateResearch(float dt)
{
    // Goes by lobby slot, so computer-only players, unoccupied slots and players out of the game
    // do not advance their research.
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        if (!player || !IsSlotOccupied(slot) || player->IsOutOfGame())
            continue;
        player->research.UpdateUpgradeQueues(dt);
        player->research.UpdateConstantExperience(dt);
        player->research.UpdateRebellion();
    }
}

// Runs for computer-only players too, unlike UpdateResearch.
void PlayerSystem::UpdatePlayers(float dt)
{
    ForEachPlayer([dt](PlayerFacet& player) {
        player.economy.UpdateShipSlots();
        player.economy.CheckBountyAnnouncement();
        player.economy.UpdatePopulation();
        // The rates must be recomputed before ApplyIncome, which multiplies them by dt; the other
        // way round it would pay by the rates of the previous step.
        player.economyRates.Update();
        player.economy.ApplyIncome(dt);
        player.alliance.CheckTreatyGraceExpiry();
    });
}

void PlayerSystem::UpdateRankings() const
{
    PlayerRankings rankings(*this);
    rankings.Update();
}

// --- What happens to entities ------------------------------------------------------------

void PlayerSystem::OnEntityRemoved(Entity& entity, EntityRemovalKind kind)
{
    // The player's own references go first, and only when it leaves the galaxy: on death alone
    // they stay. The two kinds then reach different parts of the players.
    if (kind == EntityRemovalKind::Removed && GetPlayerFacet(&entity))
        ForgetPlayer(entity);
    ForEachPlayer([&entity, kind](PlayerFacet& player) {
        if (kind == EntityRemovalKind::Removed) {
            player.entities.OnEntityRemoved(entity);
            player.ai.missionList.OnEntityRemoved(entity);
            player.ai.diplomacy.OnEntityRemoved(entity);
        } else {
            player.shipResurrection.OnEntityDestroyed(entity);
        }
    });
}

void PlayerSystem::ForgetPlayer(Entity& player)
{
    // A player that leaves the galaxy leaves its place in the table empty.
    std::replace(table_.begin(), table_.end(), &player, static_cast<Entity*>(nullptr));
    galaxy_.OnPlayerFactsChanged();
    for (Entity*& normal : normalPlayers_) {
        if (normal == &player)
            normal = nullptr;
    }
    npcPlayers_.EraseValue(&player);
}

void PlayerSystem::OnEntityOwnerChanged(Entity& entity, int32_t oldPlayerIndex)
{
    ForEachPlayer([&entity, oldPlayerIndex](PlayerFacet& player) {
        player.entities.OnEntityOwnerChanged(entity, oldPlayerIndex);
    });
}

void PlayerSystem::OnPirateRaidNotice()
{
    // The pending flag stays set, but with the sum at zero CheckBountyAnnouncement has nothing to
    // announce until new bounty is placed.
    ForEachPlayer([](PlayerFacet& player) { player.economy.bounty.increaseSinceAnnouncement = 0.0f; });
}

// --- Reports ---------------------------------------------------------------------------------

void PlayerSystem::WriteSyncLog(OpenedFile* log) const
{
    FilePrintf(log, u"PlayerSystem:%d\n", 0);
    // Follows the table, so the lines come in index order; empty places write none. The fractional
    // values go through FloatCheckSum and are printed as whole numbers.
    for (Entity* entity : table_) {
        const PlayerFacet* player = GetPlayerFacet(entity);
        if (!player)
            continue;
        const PlayerEconomy& economy = player->economy;
        const auto priceSum = [](const Price& price) {
            return CheckSumTotal().AddFloat(price.credits).AddFloat(price.metal).AddFloat(price.crystal).Value();
        };
        FilePrintf(log, u"PlayerEconomy%d Cr%d Me%d Cr%d Ss%d Bo%d Hp%d Hfp%d LS%d LM%d Po%d\n",
                   economy.ComputeCheckSum(), FloatCheckSum(economy.credits.value), FloatCheckSum(economy.metal.value),
                   FloatCheckSum(economy.crystal.value), economy.shipSlots.ComputeCheckSum(),
                   economy.bounty.amountOnPlayers.ComputeCheckSum(), priceSum(economy.highestPurchasePrice),
                   priceSum(economy.highestFrigatePrice), FloatCheckSum(economy.highestCapitalShipSlotCost),
                   FloatCheckSum(economy.highestFrigateSlotCost), FloatCheckSum(economy.population));
        const PlayerAI& ai = player->ai;
        FilePrintf(log, u"PlayerAI: AI-%d:%d:%d:%d MM[%d] B[%d] P[%d] ASS[%d]\n", ai.isPlayerAIControlActive ? 1 : 0,
                   ai.isUnitAIControlActive ? 1 : 0, ai.isPirateRaider ? 1 : 0, ai.isRebel ? 1 : 0,
                   ai.missionList.ComputeCheckSum(), ai.build.ComputeCheckSum(), ai.diplomacy.ComputeCheckSum(),
                   FloatCheckSum(ai.averageShipSpeed));
    }
}

bool PlayerSystem::WriteEconomySummary() const
{
    if (!GetSettings().GetBool(kSettingSavePlayerEconomyDetails))
        return false;
    ResourceChangeTotals all;
    // Totals are gathered before a file is opened, so a game without a counted player leaves no
    // empty file behind.
    int32_t counted = 0;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        if (player && IsSlotOccupied(slot)) {
            all.Add(player->stats.resourceChangeTotals);
            ++counted;
        }
    }
    if (counted == 0)
        return false;
    // A name of fixed parts and the local time: it stays in the folder.
    const Platform::CalendarTime now = Platform::LocalCalendarTime();
    // Month 3, day 5, hour 14 and minute 7 give "PlayerEconomy-03051407.stats".
    const std::u16string fileName = FormatString(u"%s%s%02d%02d%02d%02d%s", u"PlayerEconomy", u"-", now.month, now.day,
                                                 now.hour, now.minute, u".stats");
    const PathString folder = GetFolderPath(kFolderStats);
    OpenedFile* file = OpenFile(FormatString(u"%s/%s", folder, fileName), FileAccess::Write, FileMode::Text);
    if (!file)
        return false;
    WriteSummaryBlock(file, u"All Players", all);
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(GetNormalPlayer(slot));
        if (player && IsSlotOccupied(slot))
            WriteSummaryBlock(file, player->name.View(), player->stats.resourceChangeTotals);
    }
    // Closing decides the result, so a close that reports failure makes the summary count as not
    // written.
    return CloseFile(file);
}

// --- Saved state --------------------------------------------------------------------------------

namespace {

// The labels of the saved slots and table, each made once a thread (galaxies
// may be read on several): a galaxy's players are read and written with
// every save, load and check of its state.
IndexedLabelTable& NormalPlayerLabels()
{
    // One table exists per thread, so the returned reference belongs on the thread that asked for
    // it.
    thread_local IndexedLabelTable labels(u"NormalPlayer", kNormalPlayerCount);
    return labels;
}

IndexedLabelTable& PlayerTableLabels()
{
    // A damaged table may list thousands, each read and written again with
    // its label; past this many they are made as they are asked.
    constexpr int32_t kKeptLabels = 16384;
    thread_local IndexedLabelTable labels(u"Player", kKeptLabels);
    return labels;
}

} // namespace

// Reads in exactly the order Write uses: slots, computer-only players, count, table. The entities
// are not known yet, so the table gets ids to be resolved later, and FinishLoad must follow.
void PlayerSystem::Read(Archive& archive)
{
    IndexedLabelText spare;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot)
        EntityReference(NormalPlayerLabels().At(slot, spare), normalPlayers_[slot]).Read(archive);
    npcPlayers_.Clear();
    EntityReferenceList(u"npcPlayers", npcPlayers_).Read(archive);
    int32_t count = 0;
    archive.ReadInt(u"allPlayersCount", count);
    std::vector<int32_t> ids;
    ReadListItems(archive, u"allPlayersCount", count, [&archive, &ids, &spare](int32_t j) {
        int32_t id = -1;
        if (!archive.ReadInt(PlayerTableLabels().At(j, spare), id) || archive.HasError())
            return false;
        ids.push_back(id);
        return true;
    });
    // The table is sized once, after the ids are all in, because the fix-ups below keep the
    // addresses of its elements. Growing or reassigning it before they are resolved would leave
    // those addresses dangling. It takes the number of ids really read, not the stored count.
    table_.assign(ids.size(), nullptr);
    galaxy_.OnPlayerFactsChanged();
    EntityUIDMap* map = GetEntityUIDMap();
    for (size_t j = 0; j < ids.size() && map; ++j)
        map->QueueFixUp(&table_[j], ids[j]);
}

void PlayerSystem::Write(Archive& archive)
{
    IndexedLabelText spare;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot)
        EntityReference(NormalPlayerLabels().At(slot, spare), normalPlayers_[slot]).Write(archive);
    EntityReferenceList(u"npcPlayers", npcPlayers_).Write(archive);
    // Empty places are counted and written as well, so the remaining players keep their indices
    // after a load.
    archive.WriteInt(u"allPlayersCount", GetPlayerCount());
    // Read takes these entries as plain integers under the same labels, so the two forms must stay
    // in step.
    for (int32_t j = 0; j < GetPlayerCount(); ++j)
        EntityReference(PlayerTableLabels().At(j, spare), table_[static_cast<size_t>(j)]).Write(archive);
}

void PlayerSystem::FinishLoad()
{
    // Saved ids may name anything: what is not a player names nothing.
    for (Entity*& player : normalPlayers_) {
        if (!GetPlayerFacet(player))
            player = nullptr;
    }
    KeepPlayersOnly(npcPlayers_);
    // Emptied in place to keep the indices, while the computer-only list above may close its gaps.
    for (Entity*& entry : table_) {
        if (!GetPlayerFacet(entry))
            entry = nullptr;
    }
    AdoptPlayers();
    galaxy_.OnPlayerFactsChanged();
    const int32_t playerCount = GetPlayerCount();
    // Runs last, as the repairs depend on the cleaned table: its size is handed to the diplomacy
    // repair, and the players already know their system.
    ForEachPlayer([playerCount](PlayerFacet& player) {
        player.entities.DropEntriesNamingNothing();
        player.ai.diplomacy.RepairAfterLoad(player.index, playerCount);
        player.research.RepairAfterLoad();
        player.ai.missionList.DropEntriesNamingNoMission(player.index);
        player.ai.sensors.ForgetStrayStar();
        player.tradeNetwork.ForgetStopsThatAreNoOrbitBody();
        for (EntityList* list : {&player.alliance.tradePartnerPlayers, &player.alliance.shareExternalVisionPlayers,
                                 &player.alliance.shareInternalVisionPlayers})
            KeepPlayersOnly(*list);
    });
}

} // namespace Tarv
