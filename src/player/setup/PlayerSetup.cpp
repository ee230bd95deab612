/*
 * Builds the ten-slot setup for each kind of game and answers the lobby's questions about it. The
 * Init methods begin with Reset, then open slots for a scenario or copy a saved setup, and the
 * new-game ones seat the local human before computer players take what is still open. Reset deals
 * every slot its own colour, and TakeColor swaps colours instead of overwriting them, so dealt
 * colours stay distinct. Random picks share the core's presentation stream. The functions at the
 * end turn a slot's difficulty and style numbers into factors and string identifiers.
 */
#include "player/setup/PlayerSetup.h"

#include "entity/model/EntityDefCallback.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Format.h"
#include "foundation/text/WideString.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "player/setup/PlayerSetupCallback.h"
#include "player/race/PlayerThemesDef.h"

#include <algorithm>
#include <array>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerSetupSlot)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerSetup)

namespace {

// What one difficulty means for a computer player; the income and diplomacy factors are read
// separately by the getters at the end.
struct DifficultyRow {
    const char16_t* stringId;
    float incomeFactor;
    float diplomacyFactor;
};

// Indexed by the value of PlayerAIDifficulty, so the rows must keep the enum's order: Hard is 2
// and finds income 1.5 and diplomacy 1.0.
constexpr std::array<DifficultyRow, 4> kDifficulties = {{{u"IDS_PLAYERAIDIFFICULTY_EASY", 1.0f, 1.5f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_MEDIUM", 1.0f, 1.25f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_HARD", 1.5f, 1.0f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_UNFAIR", 2.0f, 1.0f}}};

// Indexed by a slot's aiStyle. The length must match PlayerSetupSlot::kAIStyleCount, which the
// range checks use as their limit.
constexpr std::array<const char16_t*, 5> kStyles = {u"IDS_PLAYERAISTYLE_RANDOM", u"IDS_PLAYERAISTYLE_AGGRESSIVE",
                                                     u"IDS_PLAYERAISTYLE_DEFENSIVE", u"IDS_PLAYERAISTYLE_RESEARCH",
                                                     u"IDS_PLAYERAISTYLE_ECONOMIC"};

// Answers null outside the table, which includes the -1 a slot reads when its record lacks a
// difficulty. The getters below turn that null into their own neutral answer.
const DifficultyRow* DifficultyOf(int32_t difficulty)
{
    return difficulty >= 0 && difficulty < static_cast<int32_t>(kDifficulties.size())
               ? &kDifficulties[static_cast<size_t>(difficulty)]
               : nullptr;
}

// Every draw here advances the same stream, so adding, removing or reordering a draw changes the
// results of those that follow.
RandomStream& LobbyRandom()
{
    return GetCore().PresentationRandom();
}

bool IsStatusValue(PlayerSlotStatus status)
{
    // Archived statuses are cast from plain integers, so the enum can hold any number. The check
    // relies on Closed staying the highest value.
    return static_cast<int32_t>(status) >= 0 && static_cast<int32_t>(status) <= static_cast<int32_t>(PlayerSlotStatus::Closed);
}

bool InRange(int32_t value, int32_t first, int32_t last)
{
    // Both ends are included, which is why callers pass a count less one.
    return value >= first && value <= last;
}

bool IsSlotIndex(int32_t index)
{
    return InRange(index, 0, PlayerSetup::kSlotCount - 1);
}

} // namespace

// --- Setup types -------------------------------------------------------------------

bool PlayerSetupType::IsSavedGame(int32_t type)
{
    // Client kinds count as well as host kinds, and so does a playback.
    switch (type) {
    case SinglePlayerSavedGame:
    case Playback:
    case DirectHostSavedGame:
    case DirectClientSavedGame:
    case OnlineHostSavedGame:
    case OnlineClientSavedGame:
        return true;
    default:
        return false;
    }
}

bool PlayerSetupType::IsHost(int32_t type)
{
    // The two single-player kinds count as hosts although no client kind pairs with them;
    // Tutorial, RandomizerGame and Playback don't count.
    switch (type) {
    case SinglePlayerNewGame:
    case SinglePlayerSavedGame:
    case DirectHostNewGame:
    case DirectHostSavedGame:
    case OnlineHostNewGame:
    case OnlineHostSavedGame:
    case OnlineHostMatchedGame:
        return true;
    default:
        return false;
    }
}

int32_t PlayerSetupType::ClientOf(int32_t hostType)
{
    switch (hostType) {
    case DirectHostNewGame:
    case DirectHostSavedGame:
    case OnlineHostNewGame:
    case OnlineHostSavedGame:
    case OnlineHostMatchedGame:
        // Works only while each client kind is numbered directly after its host: DirectHostNewGame
        // is 5 and gives 6. Renumbering the constants breaks this.
        return hostType + 1;
    default:
        return hostType;
    }
}

// --- Slots -------------------------------------------------------------------------

PlayerSetupSlot::PlayerSetupSlot() : networkPlayerID(GetPlayerSetupCallback().LocalNetworkPlayerID()) {}

bool PlayerSetupSlot::IsOpen(bool includeFriendSlots) const
{
    return status == PlayerSlotStatus::Available ||
           (includeFriendSlots && status == PlayerSlotStatus::AvailableForFriend);
}

bool PlayerSetupSlot::IsLocal() const
{
    const PlayerSetupCallback& network = GetPlayerSetupCallback();
    // While connected, the id alone decides and the status is ignored, so an open or computer slot
    // carrying this machine's id is local too. Without a connection the ids tell nothing apart,
    // and any human slot is taken as local.
    if (network.IsClientConnected())
        return networkPlayerID == network.LocalNetworkPlayerID();
    return status == PlayerSlotStatus::Human;
}

bool PlayerSetupSlot::IsWithinRanges() const
{
    // The race, name, owner, theme and picture aren't checked here. Team is the one value that may
    // be -1, for no team.
    return IsStatusValue(status) && IsStatusValue(defaultAvailableStatus) && InRange(colorIndex, 0, kColorCount - 1) &&
           InRange(teamIndex, -1, kTeamCount - 1) &&
           InRange(aiDifficulty, 0, static_cast<int32_t>(PlayerAIDifficulty::Unfair)) &&
           InRange(aiStyle, 0, kAIStyleCount - 1);
}

// The status becomes Available whatever is passed; the argument is only remembered in
// defaultAvailableStatus. Name, readiness, difficulty and style keep what they held, and colour
// and team are dealt by PlayerSetup::Reset.
void PlayerSetupSlot::Reset(PlayerSlotStatus defaultStatus)
{
    canBeAvailable = true;
    status = PlayerSlotStatus::Available;
    defaultAvailableStatus = defaultStatus;
    networkPlayerID = GetPlayerSetupCallback().LocalNetworkPlayerID();
    const EntityDefCallback* definitions = GetEntityDefCallback();
    const bool anyRace = definitions && !definitions->PlayableRaces().IsEmpty();
    // The first playable race is stored as the non-random choice, while SetRace draws the one
    // actually played. With no definitions or no playable races, both are left an empty name.
    SetRace(anyRace ? definitions->PlayableRaces()[0] : EntityDefName(), true);
    // These numbers aren't entries of a theme or picture group yet: PickUnusedIndex compares them
    // modulo the group's size, so 57 stands for entry 1 in a group of 8.
    themeIndex = LobbyRandom().RandomIndex(100);
    pictureIndex = LobbyRandom().RandomIndex(100);
}

void PlayerSetupSlot::SetRace(const EntityDefName& race, bool random)
{
    isRaceRandom = random;
    raceIfNotRandom = race;
    // Set before the draw so that a random choice still has a race to play when no playable races
    // can be had.
    actualRace = race;
    if (!random)
        return;
    const EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions || definitions->PlayableRaces().IsEmpty())
        return;
    const auto& races = definitions->PlayableRaces();
    actualRace = races[LobbyRandom().RandomIndex(races.Count())];
}

// --- Reset and the flows -------------------------------------------------------------

void PlayerSetup::Reset(PlayerSlotStatus defaultStatus)
{
    scenarioChecksum = 0;
    gameType = -1;
    type = -1;
    // Slots are reset before colours are dealt, so their race, theme and picture draws come first
    // in the stream.
    for (PlayerSetupSlot& slot : slots)
        slot.Reset(defaultStatus);
    // Each slot draws from the colours still left, which keep their order.
    std::array<int32_t, PlayerSetupSlot::kColorCount> left{};
    for (int32_t color = 0; color < PlayerSetupSlot::kColorCount; ++color)
        left[static_cast<size_t>(color)] = color;
    // Everything before end is still undealt. It starts at ten colours and shrinks by one per
    // slot, so there must be at least as many colours as slots or the later draws would have
    // nothing to choose from.
    auto end = left.end();
    for (int32_t k = 0; k < kSlotCount; ++k) {
        const auto taken = left.begin() + LobbyRandom().RandomIndex(static_cast<int32_t>(end - left.begin()));
        slots[k].colorIndex = *taken;
        // Rotating moves the taken colour behind the others and returns its new place, which
        // becomes the new end. From 0 1 2 3 to 9, drawing position 2 deals colour 2 and leaves 0 1
        // 3 4 to 9 for the next slot.
        end = std::rotate(taken, taken + 1, end);
        slots[k].teamIndex = k;
    }
}

void PlayerSetup::ApplyScenarioPlayerSlots(const PlayerSetupScenario& scenario, PlayerSlotStatus openStatus)
{
    scenarioChecksum = scenario.fileChecksum;
    // Everything is closed first, so slots opened for an earlier scenario don't linger when the
    // new one has fewer players.
    for (PlayerSetupSlot& slot : slots) {
        slot.canBeAvailable = false;
        slot.status = PlayerSlotStatus::Closed;
    }
    // Summed in 64 bits so that large entries can't overflow before the clamp. Negative entries
    // count as 0: 3, -2 and 4 open seven slots.
    int64_t count = 0;
    if (scenario.usesRandomGenerator) {
        for (const int32_t players : scenario.randomPlayerCounts)
            count += std::max(players, 0);
    } else {
        count = static_cast<int64_t>(scenario.playerTeamIndices.size());
        // Teams are read only for players that have a slot, while count keeps the scenario's full
        // number.
        for (size_t k = 0; k < scenario.playerTeamIndices.size() && k < static_cast<size_t>(kSlotCount); ++k) {
            const int32_t team = scenario.playerTeamIndices[k];
            // A team of -1 leaves the slot on the team it already has, which after Reset is its
            // own index. An out-of-range team does the same but is reported.
            if (InRange(team, 0, PlayerSetupSlot::kTeamCount - 1))
                slots[static_cast<int32_t>(k)].teamIndex = team;
            else if (team != -1)
                ReportError(u"Scenario teamIndex is out of range. Must be between -1 and %d.\n",
                            PlayerSetupSlot::kTeamCount - 1);
        }
    }
    // A scenario without players still opens one slot; one with more than
    // there are slots opens them all.
    const int32_t open = static_cast<int32_t>(std::clamp<int64_t>(count, 1, kSlotCount));
    // Slots open from index 0 upwards: with four players, 0 to 3 open and 4 to 9 stay closed and
    // unavailable.
    for (int32_t k = 0; k < open; ++k) {
        slots[k].canBeAvailable = true;
        slots[k].status = openStatus;
    }
}

void PlayerSetup::InitTutorial(std::u16string_view localName, const PlayerSetupScenario& scenario)
{
    Reset(PlayerSlotStatus::Available);
    type = PlayerSetupType::Tutorial;
    ApplyScenarioPlayerSlots(scenario, PlayerSlotStatus::Available);
    PlayerSetupSlot& local = slots[0];
    // Slot 0 can be taken without a search, since at least one slot is open after the scenario is
    // applied.
    local.status = PlayerSlotStatus::Human;
    local.networkPlayerID = GetPlayerSetupCallback().LocalNetworkPlayerID();
    local.name = localName;
    local.themeIndex = 1;
    local.pictureIndex = 0;
    local.SetRace(EntityDefName(u"PlayerTech"), false);
    // Swaps with whichever slot was dealt colour 0. If slot 0 already holds it, nothing changes.
    TakeColor(0, 0);
    // The opponent takes slot 1 however many slots the scenario opened. Other open slots aren't
    // filled and stay Available.
    slots[1].status = PlayerSlotStatus::AI;
}

void PlayerSetup::InitSinglePlayerNewGame(const PlayerSetupScenario& scenario, std::u16string_view name,
                                          int32_t theme, int32_t picture, int32_t color)
{
    Reset(PlayerSlotStatus::Available);
    type = PlayerSetupType::SinglePlayerNewGame;
    ApplyScenarioPlayerSlots(scenario, PlayerSlotStatus::Available);
    // The human must be seated before the fill, which would otherwise leave no open slot to find.
    SeatLocalHuman(FindOpenSlotOnMostOpenTeam(true), name, theme, picture, color);
    FillOpenSlotsWithAI();
}

void PlayerSetup::InitRandomizerGame(std::u16string_view name, int32_t theme, int32_t picture, int32_t color)
{
    Reset(PlayerSlotStatus::Available);
    type = PlayerSetupType::RandomizerGame;
    // No scenario is applied, so all ten slots are open with one on each team. The tie goes to
    // team 0, which puts the human in slot 0 and computer players in the other nine.
    SeatLocalHuman(FindOpenSlotOnMostOpenTeam(true), name, theme, picture, color);
    FillOpenSlotsWithAI();
}

void PlayerSetup::InitSinglePlayerSavedGame(const PlayerSetup& saved, std::u16string_view localName)
{
    Reset(PlayerSlotStatus::Available);
    CopySaved(saved);
    // Must follow CopySaved, which overwrites the type with the saved one.
    type = PlayerSetupType::SinglePlayerSavedGame;
    int32_t local = -1;
    // The first human slot with the local name is the player's own; this decides which saved human
    // keeps playing.
    for (int32_t k = 0; k < kSlotCount && local < 0; ++k) {
        if (slots[k].status == PlayerSlotStatus::Human && slots[k].name == localName)
            local = k;
    }
    // With no match the player takes slot 0, and the remaining slots stay as they were saved.
    if (local < 0) {
        slots[0].status = PlayerSlotStatus::Human;
        return;
    }
    // One human plays a single-player game, so the other humans of a saved multiplayer game are
    // handed to the computer. Closed slots are marked so that they can't be opened again.
    for (int32_t k = 0; k < kSlotCount; ++k) {
        PlayerSetupSlot& slot = slots[k];
        if (k != local && slot.status == PlayerSlotStatus::Human)
            slot.status = PlayerSlotStatus::AI;
        else if (slot.status == PlayerSlotStatus::Closed)
            slot.canBeAvailable = false;
    }
}

void PlayerSetup::InitHostedSavedGame(const PlayerSetup& saved, int32_t hostType, PlayerSlotStatus humanSlotStatus)
{
    Reset(humanSlotStatus);
    CopySaved(saved);
    type = hostType;
    const uint32_t local = GetPlayerSetupCallback().LocalNetworkPlayerID();
    // Every slot returns to this machine's ownership and to not ready. The saved names stay, so
    // FindOpenSlotByName can match a joining player to the slot that name held.
    for (PlayerSetupSlot& slot : slots) {
        slot.networkPlayerID = local;
        slot.isReadyToStart = false;
        // Only former humans' slots open for joining; computer and closed slots keep their saved
        // status.
        if (slot.status == PlayerSlotStatus::Human)
            slot.status = humanSlotStatus;
    }
}

// A saved setup is outside data: a slot value out of its range keeps what
// the reset gave it (a status, the closed one).
void PlayerSetup::CopySaved(const PlayerSetup& saved)
{
    // Reset has to run first, since its results are the fallbacks below. The scenario checksum
    // isn't copied.
    type = saved.type;
    gameType = saved.gameType;
    for (int32_t k = 0; k < kSlotCount; ++k) {
        PlayerSetupSlot& slot = slots[k];
        // Taken before the saved slot overwrites it, so each bad value can be replaced singly
        // without losing the good ones.
        const PlayerSetupSlot fresh = slot;
        slot = saved.slots[k];
        // An unreadable status closes the slot instead of falling back to the reset's Available,
        // which would open a seat the saved game may not have had.
        if (!IsStatusValue(slot.status))
            slot.status = PlayerSlotStatus::Closed;
        if (!IsStatusValue(slot.defaultAvailableStatus))
            slot.defaultAvailableStatus = fresh.defaultAvailableStatus;
        if (!InRange(slot.colorIndex, 0, PlayerSetupSlot::kColorCount - 1))
            slot.colorIndex = fresh.colorIndex;
        if (!InRange(slot.teamIndex, -1, PlayerSetupSlot::kTeamCount - 1))
            slot.teamIndex = fresh.teamIndex;
        // A record without a difficulty reads as -1, which fails this check and gets the slot's
        // earlier value back; style works the same way.
        if (!InRange(slot.aiDifficulty, 0, static_cast<int32_t>(PlayerAIDifficulty::Unfair)))
            slot.aiDifficulty = fresh.aiDifficulty;
        if (!InRange(slot.aiStyle, 0, PlayerSetupSlot::kAIStyleCount - 1))
            slot.aiStyle = fresh.aiStyle;
    }
}

void PlayerSetup::SeatLocalHuman(int32_t slotIndex, std::u16string_view name, int32_t theme, int32_t picture,
                                 int32_t color)
{
    // The searches answer -1 when no slot is open, and then nobody is seated and the setup stays
    // unchanged.
    if (!IsSlotIndex(slotIndex))
        return;
    PlayerSetupSlot& slot = slots[slotIndex];
    slot.status = PlayerSlotStatus::Human;
    slot.networkPlayerID = GetPlayerSetupCallback().LocalNetworkPlayerID();
    slot.name = name;
    slot.themeIndex = theme;
    slot.pictureIndex = picture;
    TakeColor(slotIndex, color);
}

void PlayerSetup::FillOpenSlotsWithAI()
{
    for (int32_t k = 0; k < kSlotCount; ++k) {
        PlayerSetupSlot& slot = slots[k];
        // Friend-only slots are filled too; closed and occupied ones are passed over.
        if (!slot.IsOpen(true))
            continue;
        // Becoming AI makes the slot count as occupied, so the picks for later slots avoid its
        // looks. Slots still open don't block a look.
        slot.status = PlayerSlotStatus::AI;
        slot.themeIndex = PickUnusedThemeIndex(k);
        slot.pictureIndex = PickUnusedPictureIndex(k);
    }
}

// --- Finding slots -----------------------------------------------------------------

int32_t PlayerSetup::FindLocalPlayerSlotIndex() const
{
    for (int32_t k = 0; k < kSlotCount; ++k) {
        if (slots[k].IsLocal())
            return k;
    }
    return -1;
}

int32_t PlayerSetup::FindSlotIndexByNetworkPlayerID(uint32_t id) const
{
    // Several slots can carry one id, as all do right after a reset, and the lowest index wins.
    for (int32_t k = 0; k < kSlotCount; ++k) {
        if (slots[k].networkPlayerID == id)
            return k;
    }
    return -1;
}

PlayerSetupSlot* PlayerSetup::FindSlotByNetworkPlayerID(uint32_t id)
{
    const int32_t k = FindSlotIndexByNetworkPlayerID(id);
    // The pointer refers into this setup's own slots, so changes made through it take effect
    // directly.
    return k < 0 ? nullptr : &slots[k];
}

int32_t PlayerSetup::FindOpenSlotByName(std::u16string_view name, bool includeFriendSlots) const
{
    for (int32_t k = 0; k < kSlotCount; ++k) {
        // Only open slots are considered, so a name held by a seated human or computer player
        // isn't found.
        if (slots[k].IsOpen(includeFriendSlots) && slots[k].name == name)
            return k;
    }
    return -1;
}

int32_t PlayerSetup::FindOpenSlotOnMostOpenTeam(bool includeFriendSlots) const
{
    std::array<int32_t, PlayerSetupSlot::kTeamCount> open{};
    for (const PlayerSetupSlot& slot : slots) {
        // The range check keeps team -1, or a damaged value, from indexing outside the counters.
        if (slot.IsOpen(includeFriendSlots) && InRange(slot.teamIndex, 0, PlayerSetupSlot::kTeamCount - 1))
            ++open[static_cast<size_t>(slot.teamIndex)];
    }
    // The first of equal maxima is returned, which gives ties to the lowest team: open counts 1,
    // 3, 3 choose team 1.
    const auto most = std::max_element(open.begin(), open.end());
    const int32_t team = static_cast<int32_t>(most - open.begin());
    for (int32_t k = 0; k < kSlotCount; ++k) {
        // When no team has an open slot the maximum is 0 and team would be 0 by default; the test
        // stops that from passing as a result.
        if (*most > 0 && slots[k].IsOpen(includeFriendSlots) && slots[k].teamIndex == team)
            return k;
    }
    // Open slots on no team are still open.
    for (int32_t k = 0; k < kSlotCount; ++k) {
        if (slots[k].IsOpen(includeFriendSlots))
            return k;
    }
    return -1;
}

PlayerSetup::StartCheck PlayerSetup::CanStart() const
{
    StartCheck check;
    int32_t humans = 0;
    bool allReady = true;
    // Occupied slots are counted for every setup type, but readiness is asked only of humans, so a
    // computer player never holds up the start.
    for (const PlayerSetupSlot& slot : slots) {
        if (slot.IsOccupied())
            ++check.occupiedCount;
        if (slot.status == PlayerSlotStatus::Human) {
            ++humans;
            allReady = allReady && slot.isReadyToStart;
        }
    }
    switch (type) {
    case PlayerSetupType::Tutorial:
    case PlayerSetupType::RandomizerGame:
        check.canStart = true;
        break;
    case PlayerSetupType::SinglePlayerNewGame:
    case PlayerSetupType::SinglePlayerSavedGame:
    case PlayerSetupType::Playback:
        check.canStart = check.occupiedCount >= 1;
        break;
    case PlayerSetupType::DirectHostNewGame:
    case PlayerSetupType::DirectHostSavedGame:
    case PlayerSetupType::OnlineHostNewGame:
    case PlayerSetupType::OnlineHostSavedGame:
        // Two ready humans suffice, and so does one ready human with one computer player.
        check.canStart = allReady && check.occupiedCount >= 2;
        break;
    case PlayerSetupType::OnlineHostMatchedGame:
        // A matched game needs exactly the number of humans its game type asks for. Readiness and
        // computer players play no part.
        check.canStart = humans == GetPlayerSetupCallback().OnlineGameTypePlayerCount(gameType);
        break;
    // Client kinds and an unset type of -1 end here with canStart still false.
    default:
        break;
    }
    return check;
}

// --- Colours, names, looks -------------------------------------------------------------

void PlayerSetup::TakeColor(int32_t slotIndex, int32_t wantedColor)
{
    if (!IsSlotIndex(slotIndex))
        return;
    // The first holder settles the request, either by a swap or by a refusal, and the search ends
    // there.
    for (PlayerSetupSlot& holder : slots) {
        if (holder.colorIndex != wantedColor)
            continue;
        // If slot 3 holds colour 7 and wants 2 from computer slot 5, slot 5 gets 7 and slot 3 gets
        // 2. A human holder keeps the colour, and the asking slot keeps its old one.
        if (holder.status != PlayerSlotStatus::Human) {
            holder.colorIndex = slots[slotIndex].colorIndex;
            slots[slotIndex].colorIndex = wantedColor;
        }
        return;
    }
    // A colour no slot holds is free to take (a client's copy of the lobby
    // learns its slots' colours so).
    if (wantedColor >= 0 && wantedColor < PlayerSetupSlot::kColorCount)
        slots[slotIndex].colorIndex = wantedColor;
}

FixedString<50> PlayerSetup::MakeUniqueSlotName(std::u16string_view desired) const
{
    using Name = FixedString<50>;
    // Compared as a slot would hold it, so a long name cannot pass as new
    // and then match once cut.
    const std::u16string_view base = desired.substr(0, static_cast<size_t>(Name::kCapacity - 1));
    Name candidate(base);
    constexpr int32_t kNumberedLength = 20;
    // The plain name is tried first, then numbered ones: Nova, Nova0, Nova1. At most ten human
    // slots can hold names, so a free one turns up after a few rounds.
    for (int32_t attempt = 0;; ++attempt) {
        const bool taken = std::any_of(slots.begin(), slots.end(), [&](const PlayerSetupSlot& slot) {
            return slot.status == PlayerSlotStatus::Human && EqualsNoCase(slot.name.View(), candidate.View());
        });
        if (!taken)
            return candidate;
        const std::u16string number = FormatString(u"%d", attempt);
        // Numbered names are held to 20 characters by shortening the base, not the number. A
        // 30-character name keeps 19 characters before 0 and 18 before 10.
        const int32_t room = kNumberedLength - static_cast<int32_t>(number.size());
        if (room <= 0)
            return candidate;
        // Rebuilt from base each time, so numbers don't pile up behind one another.
        candidate = base.substr(0, std::min(static_cast<size_t>(room), base.size()));
        AppendText(candidate.Buffer(), number);
    }
}

int32_t PlayerSetup::PickUnusedThemeIndex(int32_t slotIndex) const
{
    return PickUnusedIndex(slotIndex, true);
}

int32_t PlayerSetup::PickUnusedPictureIndex(int32_t slotIndex) const
{
    return PickUnusedIndex(slotIndex, false);
}

int32_t PlayerSetup::PickUnusedIndex(int32_t slotIndex, bool themes) const
{
    // Drawn before anything is checked, so this draw is spent even when a candidate is found
    // later. It needn't be a group entry, as with the numbers Reset gives.
    const int32_t fallback = LobbyRandom().RandomIndex(101);
    if (!IsSlotIndex(slotIndex))
        return fallback;
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDefName race = slots[slotIndex].actualRace;
    // The groups are named by the race's definition, which is reached through its prototype
    // entity. Any missing link on the way ends in the fallback.
    const PlayerFacet* prototype = definitions ? GetPlayerFacet(definitions->GetPrototypeEntity(race, -1)) : nullptr;
    const IPlayerDef* raceDef = prototype ? prototype->Race() : nullptr;
    if (!raceDef)
        return fallback;
    const PlayerBrushGroup* group =
        themes ? GetPlayerThemesDef().GroupAt(GetPlayerThemesDef().FindGroupIndex(raceDef->playerThemeGroupName.View()))
               : GetPlayerPicturesDef().GroupAt(
                     GetPlayerPicturesDef().FindGroupIndex(raceDef->playerPictureGroupName.View()));
    const int32_t n = group ? group->entryCount : 0;
    if (n <= 0)
        return fallback;
    FixedVector<int32_t, PlayerBrushGroup::kMaxEntries> candidates;
    for (int32_t t = 0; t < n; ++t) {
        bool used = false;
        for (int32_t k = 0; k < kSlotCount && !used; ++k) {
            const PlayerSetupSlot& other = slots[k];
            // Stored looks may exceed the group's size, so they are reduced before comparing: with
            // 8 entries, another slot's 57 blocks entry 1. The slot's own look doesn't count
            // against it.
            used = k != slotIndex && other.IsOccupied() && (themes ? other.themeIndex : other.pictureIndex) % n == t;
        }
        if (!used)
            candidates.PushBack(t);
    }
    // Happens when others already show every entry, for example four entries among nine occupied
    // slots; a repeated look is then accepted.
    if (candidates.Count() == 0)
        return fallback;
    return candidates[LobbyRandom().RandomIndex(candidates.Count())];
}

float GetAIDifficultyIncomeFactor(int32_t difficulty)
{
    // An unknown difficulty gets 1.0, which leaves whatever it multiplies unchanged.
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->incomeFactor : 1.0f;
}

float GetAIDifficultyDiplomacyFactor(int32_t difficulty)
{
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->diplomacyFactor : 1.0f;
}

const char16_t* GetAIDifficultyStringID(int32_t difficulty)
{
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->stringId : nullptr;
}

const char16_t* GetAIStyleStringID(int32_t style)
{
    // Style 0, a slot's default, finds the random style's identifier. Callers must be ready for
    // null on other numbers outside the table, such as -1.
    return style >= 0 && style < static_cast<int32_t>(kStyles.size()) ? kStyles[static_cast<size_t>(style)] : nullptr;
}

} // namespace Tarv
