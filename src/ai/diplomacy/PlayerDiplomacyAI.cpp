/*
 * Runs two timers kept on the player's record, one for treaties and giving up and one for quests.
 * The treaty pass visits each player and kind, answers an offer that stands and then looks at
 * whether a mutual treaty should end. New offers come from a separate call. The decisions meet in
 * Evaluate, which weighs happiness toward humans, and block strength and the cease-fire toward
 * computers. Taunts report the outcome to the local player, held back by times on both the
 * sender's and the receiver's record.
 */
#include "ai/diplomacy/PlayerDiplomacyAI.h"

#include "ai/diplomacy/QuestManager.h"
#include "ai/player/TargetSearches.h"
#include "entity/model/Entity.h"
#include "facets/DebugAISwitches.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/features/PlanetModules.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "foundation/text/Format.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "game/commands/CommandGameCallback.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "player/race/IPlayerDef.h"
#include "player/setup/PlayerSetup.h"

#include <algorithm>
#include <limits>

namespace Tarv {

namespace {

constexpr int32_t kTreatyKindCount = PlayerDiplomacyAIDef::kAllianceTypeCount;
// Where the treaties' taunts lie within each group of five.
constexpr int32_t kTreatyTauntOffset[kTreatyKindCount] = {2, 4, 3, 0, 1};
// A chat line to every player.
constexpr int32_t kChatToAll = 0;
// All the limits for giving up must hold together: the time in seconds, the shares of the
// strongest block's income and fleet, and the share of planets lost since the player's peak.
constexpr float kGiveUpAfterSeconds = 3600.0f;
constexpr float kGiveUpIncomeShare = 0.4f;
constexpr float kGiveUpFleetShare = 0.25f;
constexpr float kGiveUpPlanetsLost = 0.3f;
constexpr int32_t kCeaseFireOfferHops = 2;

bool IsAlwaysAccepting()
{
    return GetDebugAISwitches().alwaysAcceptAlliances;
}

} // namespace

PlayerDiplomacyAI::PlayerDiplomacyAI(PlayerFacet& player)
    : player_(player), record_(player.ai.diplomacy), def_(GetGameplayConstants().playerDiplomacyAIDef)
{
}

float PlayerDiplomacyAI::Now()
{
    return static_cast<float>(GetGameTime());
}

PlayerFacet* PlayerDiplomacyAI::Other(int32_t playerIndex) const
{
    return player_.GetOtherPlayer(playerIndex);
}

void PlayerDiplomacyAI::Update()
{
    const float now = Now();
    RandomStream& random = GetCore().SynchronisedRandom();
    // The next time is 5 to 15 seconds ahead. Under the debug switch the pass runs on every update
    // and also draws a number every time, so the switch changes the later draws of the shared
    // stream.
    if (record_.nextTimeToUpdateAlliances < now || IsAlwaysAccepting()) {
        record_.nextTimeToUpdateAlliances = now + kAlliancesBaseDelay + kAlliancesDrawnDelay * random.NextFloat();
        RunTreatyPass();
        if (ShouldGiveUp())
            GalaxySetup::MarkDefeated(player_);
    }
    if (record_.nextTimeToUpdateQuestsAndTaunts < now) {
        // The next quest round is 10 to 90 seconds ahead. The draw is made only when the timer is
        // due, which keeps the number of draws tied to game time.
        record_.nextTimeToUpdateQuestsAndTaunts = now + kQuestsBaseDelay + kQuestsDrawnDelay * random.NextFloat();
        QuestManager(player_).SendQuests();
    }
}

// --- Treaties ---------------------------------------------------------------------------

bool PlayerDiplomacyAI::IsTreatyOpen(int32_t playerIndex, AllianceType kind) const
{
    const CanChangeAllianceStatus status = player_.alliance.GetCanChangeAllianceStatus(playerIndex, kind, false);
    // A change that first needs going to war still counts as open, so such a treaty can be
    // answered and broken as well.
    return status == CanChangeAllianceStatus::Allowed || status == CanChangeAllianceStatus::MustGoToWar;
}

void PlayerDiplomacyAI::RunTreatyPass()
{
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        for (int32_t k = 0; k < kTreatyKindCount; ++k) {
            const auto kind = static_cast<AllianceType>(k);
            if (!IsTreatyOpen(i, kind))
                continue;
            // The answer comes before the break, so a treaty accepted here is already tested for
            // breaking in the same pass.
            Respond(i, kind);
            Break(i, kind);
        }
    }
}

void PlayerDiplomacyAI::Respond(int32_t playerIndex, AllianceType kind)
{
    const PlayerFacet* other = Other(playerIndex);
    // There is something to answer only when the other player offers this kind and the treaty is
    // not yet mutual.
    if (!other || playerIndex == player_.index || !other->alliance.IsOffering(player_.index, kind, false) ||
        player_.alliance.HasMutualAlliance(playerIndex, kind, false))
        return;
    if (ShouldAccept(playerIndex, kind)) {
        // Setting this player's side completes the treaty, since the other side is already
        // offering.
        player_.alliance.SetAllianceStatus(playerIndex, kind, true);
        SendTreatyTaunt(playerIndex, TreatyTaunt::Accept, kind);
    } else {
        SendTreatyTaunt(playerIndex, TreatyTaunt::Reject, kind);
        // A refusal withdraws the other player's offer on that player's own record. Left standing,
        // it would be refused again with another taunt on each pass.
        Other(playerIndex)->alliance.SetAllianceStatus(player_.index, kind, false);
    }
}

void PlayerDiplomacyAI::Break(int32_t playerIndex, AllianceType kind)
{
    if (!player_.alliance.HasMutualAlliance(playerIndex, kind, false) || !ShouldBreak(playerIndex, kind))
        return;
    // Ending a cease-fire or a peace treaty ends all alliances with that player, while any other
    // kind ends alone. The later kinds of the same pass then find no mutual treaty left to break.
    if (kind == AllianceType::CeaseFire || kind == AllianceType::PeaceTreaty) {
        if (player_.alliance.HasTreatyWith(playerIndex))
            player_.alliance.BreakAllAlliancesWith(playerIndex);
    } else {
        player_.alliance.SetAllianceStatus(playerIndex, kind, false);
    }
    SendTreatyTaunt(playerIndex, TreatyTaunt::Break, kind);
}

void PlayerDiplomacyAI::UpdateAllianceOffers()
{
    for (int32_t d : CollectKnownPlayerIndices(player_)) {
        for (int32_t k = 0; k < kTreatyKindCount; ++k) {
            const auto kind = static_cast<AllianceType>(k);
            const PlayerFacet* other = Other(d);
            // An offer standing on either side is left alone: this player's own is waiting for an
            // answer, and the other's belongs to Respond.
            if (!other || d == player_.index || !IsTreatyOpen(d, kind) ||
                player_.alliance.IsOffering(d, kind, false) || other->alliance.IsOffering(player_.index, kind, false))
                continue;
            // ShouldOffer comes last because a yes also stamps the offer time, so a yes must be
            // followed by the offer.
            if (ShouldOffer(d, kind)) {
                player_.alliance.SetAllianceStatus(d, kind, true);
                SendTreatyTaunt(d, TreatyTaunt::Offer, kind);
            }
        }
    }
}

bool PlayerDiplomacyAI::IsComputer(int32_t playerIndex) const
{
    const PlayerFacet* other = Other(playerIndex);
    return other && other->ai.isPlayerAIControlActive;
}

bool PlayerDiplomacyAI::OutnumbersFriends() const
{
    // The first count includes this player and the second does not. With 6 in the game and 3
    // friends, 3 remain and the test passes; with 5 and 3 friends, 2 remain and it fails. The
    // richest block must also out-earn this one by more than the difficulty factor.
    return CountPlayersInGame() - CountFriendlyInGame() > 2 && GetDifficultyFactor() < GetIncomeRatio();
}

bool PlayerDiplomacyAI::ShouldAccept(int32_t playerIndex, AllianceType kind) const
{
    const bool otherwise = IsAlwaysAccepting();
    // Between computers a cease-fire depends on the balance of power, a peace treaty is accepted
    // only under the debug switch, and the other kinds need a mutual cease-fire first. Happiness
    // plays no part.
    if (IsComputer(playerIndex)) {
        if (kind == AllianceType::CeaseFire)
            return OutnumbersFriends() || otherwise;
        if (kind == AllianceType::PeaceTreaty)
            return otherwise;
        return player_.alliance.HasMutualAlliance(playerIndex, AllianceType::CeaseFire, false) || otherwise;
    }
    return Evaluate(playerIndex, kind, Mode::Accept) || otherwise;
}

bool PlayerDiplomacyAI::ShouldOffer(int32_t playerIndex, AllianceType kind)
{
    DiplomacyPlayerInfo* info = record_.InfoFor(playerIndex);
    const float now = Now();
    // The offer time is kept per player and not per kind, so an offer of one kind holds back the
    // others until the interval has passed. With two players or fewer left nothing is offered.
    if (!info || !(now - info->lastOfferTime > def_.timeBetweenTreatyOffers) || CountPlayersInGame() <= 2)
        return false;
    if (kind == AllianceType::Trade && !OwnsTradePort())
        return false;
    if (!Evaluate(playerIndex, kind, Mode::Offer))
        return false;
    info->lastOfferTime = now;
    return true;
}

bool PlayerDiplomacyAI::ShouldBreak(int32_t playerIndex, AllianceType kind) const
{
    // Without this, treaties forced through by the debug switch could be broken again in the same
    // pass.
    if (IsAlwaysAccepting())
        return false;
    return Evaluate(playerIndex, kind, Mode::Break);
}

bool PlayerDiplomacyAI::Evaluate(int32_t playerIndex, AllianceType kind, Mode mode) const
{
    const int32_t k = static_cast<int32_t>(kind);
    if (IsComputer(playerIndex)) {
        const bool ceaseFire = player_.alliance.HasMutualAlliance(playerIndex, AllianceType::CeaseFire, false);
        if (kind == AllianceType::CeaseFire) {
            // With 5 in the game and 4 friends, the difference is 1, which is this player alone,
            // and the cease-fire ends. With 3 friends it is 2 and the cease-fire holds.
            if (mode == Mode::Break)
                return CountPlayersInGame() - CountFriendlyInGame() < 2;
            // The distance limit applies to making an offer and not to taking one.
            return OutnumbersFriends() && (mode != Mode::Offer || IsWithinReachForCeaseFire(playerIndex));
        }
        // The other kinds rest on the cease-fire, so they are broken once it is gone and are
        // offered only while it stands. A peace treaty is never offered to a computer.
        if (mode == Mode::Break)
            return !ceaseFire;
        return kind != AllianceType::PeaceTreaty && ceaseFire;
    }
    const float happiness = record_.GetHappiness(playerIndex);
    // Breaking and offering have separate thresholds for each kind. A game down to two players
    // breaks every treaty with a human whatever the happiness, matching the refusal to make new
    // ones below.
    if (mode == Mode::Break)
        return happiness < def_.breakTreatyHappinessThreshold[k] || CountPlayersInGame() <= 2;
    return happiness >= def_.offerOrAcceptTreatyHappinessThreshold[k] && CountPlayersInGame() > 2;
}

bool PlayerDiplomacyAI::IsWithinReachForCeaseFire(int32_t playerIndex) const
{
    return TargetSearches(player_).GetPathHopsToPlayer(playerIndex) <= kCeaseFireOfferHops;
}

bool PlayerDiplomacyAI::OwnsTradePort() const
{
    EntityList tradePorts;
    CollectModulesOfType(player_.entities.ownedPlanetModules, tradePorts, PlanetModuleRoleType::TRADEPORT, false);
    return !tradePorts.IsEmpty();
}

// --- The balance of power ----------------------------------------------------------------

int32_t PlayerDiplomacyAI::CountPlayersInGame() const
{
    const PlayerSystem* system = player_.System();
    return system ? system->CountPlayersStillInGame() : 0;
}

int32_t PlayerDiplomacyAI::CountFriendlyInGame() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        const PlayerFacet* other = Other(i);
        // Players out of the game do not count, so a friend's defeat can turn the tests built on
        // this number.
        count += other && other != &player_ && !other->IsOutOfGame() && player_.alliance.IsFriendlyToPlayerIndex(i)
                     ? 1
                     : 0;
    }
    return count;
}

// The player's measure plus that of every player friendly to it.
template <class Measure>
float PlayerDiplomacyAI::BlockSum(int32_t playerIndex, Measure measure) const
{
    const PlayerFacet* player = Other(playerIndex);
    if (!player)
        return 0.0f;
    float sum = measure(*player);
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        // Friendship is read from the measured player's alliances, and the friends of friends are
        // not followed. A player can therefore be part of several blocks.
        const PlayerFacet* friendPlayer = Other(i);
        if (friendPlayer && friendPlayer != player && player->alliance.IsFriendlyToPlayerIndex(i))
            sum += measure(*friendPlayer);
    }
    return sum;
}

float PlayerDiplomacyAI::BlockIncome(int32_t playerIndex) const
{
    return BlockSum(playerIndex, [](const PlayerFacet& p) { return p.economyRates.GetIncomeValue(); });
}

// Supply used by frigates and capital ships.
float PlayerDiplomacyAI::BlockFleet(int32_t playerIndex) const
{
    return BlockSum(playerIndex,
                    [](const PlayerFacet& p) { return p.economy.shipSlots.GetSupplySlotsUsedByShips(false); });
}

float PlayerDiplomacyAI::GetIncomeRatio() const
{
    float richest = 0.0f;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i)
        richest = std::max(richest, BlockIncome(i));
    // With blocks earning 300 and 200 and this player in the second, the ratio is 1.5. A block
    // without income gets the largest float when another earns something, and 0 when nobody does,
    // so there is no division by zero.
    const float mine = BlockIncome(player_.index);
    if (mine > 0.0f)
        return richest / mine;
    return richest > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
}

float PlayerDiplomacyAI::GetDifficultyFactor() const
{
    const PlayerSetupSlot* slot = player_.GetSetupSlot();
    // A player without a setup slot is treated as Hard. The larger factors make the easier levels
    // wait for a wider income gap: at 1.25 a ratio of 1.2 is not enough, and at 1.3 it is.
    switch (slot ? static_cast<PlayerAIDifficulty>(slot->aiDifficulty) : PlayerAIDifficulty::Hard) {
    case PlayerAIDifficulty::Easy:
        return 1.5f;
    case PlayerAIDifficulty::Medium:
        return 1.25f;
    default:
        return 1.0f;
    }
}

bool PlayerDiplomacyAI::ShouldGiveUp() const
{
    const PlayerSetupSlot* slot = player_.GetSetupSlot();
    // A human slot with a friend still in the game never gives up here, whatever its losses.
    if (slot && slot->status == PlayerSlotStatus::Human && CountFriendlyInGame() > 0)
        return false;
    if (!(Now() > kGiveUpAfterSeconds))
        return false;
    float richestIncome = 0.0f;
    float largestFleet = 0.0f;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        richestIncome = std::max(richestIncome, BlockIncome(i));
        largestFleet = std::max(largestFleet, BlockFleet(i));
    }
    // If the richest block earns 1000, this block must earn less than 400 to go on. When no block
    // earns anything the test is skipped and does not stop the player from giving up. The fleet
    // test works the same way with a quarter.
    if (richestIncome > 0.0f && !(BlockIncome(player_.index) < kGiveUpIncomeShare * richestIncome))
        return false;
    if (largestFleet > 0.0f && !(BlockFleet(player_.index) < kGiveUpFleetShare * largestFleet))
        return false;
    const int32_t most = player_.entities.maxOwnedPlanetsCount;
    const int32_t owned = player_.entities.ownedPlanets.Count();
    // From a peak of 10 planets, owning 6 means 0.4 lost and the player gives up, while owning 7
    // means 0.3 and it plays on. A peak of zero answers false before the division.
    return most > 0 && static_cast<float>(most - owned) / static_cast<float>(most) > kGiveUpPlanetsLost;
}

// --- Taunts ------------------------------------------------------------------------------

float PlayerDiplomacyAI::GetTauntCooldown(TauntType kind)
{
    switch (kind) {
    case TauntType::AllyResourcesReceived:
        return 20.0f;
    case TauntType::RandomThreat:
    case TauntType::RandomFriendly:
        return 300.0f;
    case TauntType::AllyDefenseRequest:
    case TauntType::AllyAttackRequest:
    case TauntType::AllyTradeportRequest:
        return 180.0f;
    default:
        break;
    }
    const int32_t index = static_cast<int32_t>(kind);
    // This takes in every kind between the two by enum value, so inserting or reordering kinds
    // changes which ones get the minute.
    const bool minute = (index >= static_cast<int32_t>(TauntType::AllyBackUpArrived) &&
                         index <= static_cast<int32_t>(TauntType::HostileFleetEnrouteForAttack)) ||
                        kind == TauntType::PirateRaidStart;
    return minute ? 60.0f : 0.0f;
}

TauntType PlayerDiplomacyAI::GetTreatyTaunt(TreatyTaunt group, AllianceType kind)
{
    const int32_t k = static_cast<int32_t>(kind);
    // The kind is checked before it indexes the offset table. An Offer of kind 1 gives 5 + 4 = 9.
    if (k < 0 || k >= kTreatyKindCount)
        return TauntType::Invalid;
    return static_cast<TauntType>(static_cast<int32_t>(group) + kTreatyTauntOffset[k]);
}

void PlayerDiplomacyAI::SendTreatyTaunt(int32_t playerIndex, TreatyTaunt group, AllianceType kind)
{
    const PlayerSystem* system = player_.System();
    // Treaty news about any other player is dropped, since taunts reach only the local player.
    if (system && playerIndex == system->localPlayerIndex)
        TrySendTaunt(GetTreatyTaunt(group, kind), {});
}

std::u16string PlayerDiplomacyAI::FillTauntText(std::u16string_view text, std::u16string_view argument)
{
    // The text is cut before the mark is looked for and again after the argument goes in, because
    // the argument can push it past 255 characters. A text of 250 with an argument of 20 grows to
    // 268 and loses its last 13. With an empty argument the mark stays as it is.
    std::u16string filled(text.substr(0, kTauntTextLength - 1));
    const size_t mark = filled.find(u"%s");
    if (!argument.empty() && mark != std::u16string::npos)
        filled.replace(mark, 2, argument);
    if (filled.size() > static_cast<size_t>(kTauntTextLength - 1))
        filled.resize(kTauntTextLength - 1);
    return filled;
}

bool PlayerDiplomacyAI::TrySendTaunt(TauntType kind, std::u16string_view argument)
{
    const int32_t kindIndex = static_cast<int32_t>(kind);
    const PlayerSystem* system = player_.System();
    PlayerFacet* local = system ? Other(system->localPlayerIndex) : nullptr;
    // The range test protects the time array indexed below. No taunt is sent when the local player
    // is itself under computer control.
    if (kindIndex < 0 || kindIndex >= PlayerDiplomacyRecord::kTauntKindCount || !local ||
        local->ai.isPlayerAIControlActive)
        return false;
    // Only computer players and pirate raiders speak, so a human's player never taunts by itself.
    if (!player_.ai.isPlayerAIControlActive && !player_.ai.isPirateRaider)
        return false;
    if (player_.IsOutOfGame() || local->IsOutOfGame())
        return false;
    // The sender must have discovered the local player before it can address it.
    const PlayerSensorInfo* seen = player_.GetSensorInfo()->GetRecord(local->index);
    if (!seen || !seen->isDiscovered)
        return false;
    const float now = Now();
    const float cooldown = GetTauntCooldown(kind);
    // This time lies on the receiver's record, so the senders share it: after one player's random
    // threat, no other player can send one for 300 seconds.
    float& received = local->ai.diplomacy.tauntTime[kindIndex];
    if (!(now - received > cooldown))
        return false;
    // Kinds without a cool-down skip the sender's gap, yet they set the sender's time below and so
    // delay its next taunt that has one.
    if (cooldown > 0.0f && !(now - record_.lastTauntTime > kSenderTauntGap))
        return false;
    // Both times are set before the text is picked, so a kind the race has no text for still
    // starts the waits, although the call returns false.
    record_.lastTauntTime = now;
    received = now;
    const char16_t* text = player_.Race() ? player_.Race()->PickTaunt(kind) : nullptr;
    if (!text)
        return false;
    GetCommandGameCallback().AddChatMessage(player_.index, kChatToAll, FillTauntText(text, argument));
    return true;
}

std::u16string PlayerDiplomacyAI::FormatDebugText() const
{
    std::u16string text;
    const PlayerSystem* system = player_.System();
    for (int32_t i = 0; system && i < kNormalPlayerCount; ++i) {
        const PlayerFacet* other = Other(i);
        // Happiness is stored as a fraction and shown as a percentage, so 0.75 prints as 75%.
        // Without a player system only the quests' text is returned.
        if (other && other != &player_ && system->IsSlotOccupied(i))
            text += FormatString(u"%s Happiness:%.0f%%", other->name.View(), record_.GetHappiness(i) * 100.0f) + u"\n";
    }
    return text + QuestManager(player_).FormatDebugText();
}

} // namespace Tarv
