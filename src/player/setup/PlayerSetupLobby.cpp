// The lobby's side of the setup: what each peer may change of a slot, the
// slot changes the host sends and every peer applies, the host's seating of
// joining and leaving peers, and a client's check of its host.
#include "player/setup/PlayerSetup.h"

#include "facets/events/GameMessage.h"
#include "player/setup/PlayerSetupCallback.h"

#include <algorithm>

namespace Tarv {

namespace {

bool HasStatus(const PlayerSetupSlotPermissions& permissions, PlayerSlotStatus status)
{
    return std::find(permissions.statuses.begin(), permissions.statuses.end(), status) != permissions.statuses.end();
}

bool HasColor(const PlayerSetupSlotPermissions& permissions, int32_t color)
{
    return std::find(permissions.colors.begin(), permissions.colors.end(), color) != permissions.colors.end();
}

void Offer(PlayerSetupSlotPermissions& permissions, std::initializer_list<PlayerSlotStatus> statuses)
{
    for (const PlayerSlotStatus status : statuses)
        permissions.statuses.PushBack(status);
}

// The first difference of the host's stamp that a client reports; null
// when the two agree.
const char16_t* HostDifference(const ExeStats& local, const ExeStats& host, GameEvent::Text& text)
{
    // The checks run from the broadest difference to the narrowest, and the first that fails
    // decides the message. Only the mod-name messages take arguments, so only they fill text; the
    // others leave it empty and ApplyHostSetupType formats them by their id.
    if (local.gameVersionString != host.gameVersionString)
        return u"IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST";
    if (local.exeCheckSum != host.exeCheckSum)
        return u"IDS_NETWORKERROR_EXEDIFFERFROMHOST";
    if (local.modName != host.modName) {
        // An empty mod name means that side runs no mod. With "A" here and none on the host, the
        // player is told the host isn't running "A"; the other way round, that the host runs one.
        // Two different names are both shown.
        if (host.modName.View().empty()) {
            text = FormatGameMessage(u"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD", local.modName.View());
            return u"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD";
        }
        if (local.modName.View().empty()) {
            text = FormatGameMessage(u"IDS_NETWORKERROR_HOSTISRUNNINGMOD", host.modName.View());
            return u"IDS_NETWORKERROR_HOSTISRUNNINGMOD";
        }
        text = FormatGameMessage(u"IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST", local.modName.View(), host.modName.View());
        return u"IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST";
    }
    if (local.modCheckSum != host.modCheckSum)
        return u"IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST";
    if (local.meshCheckSum != host.meshCheckSum)
        return u"IDS_NETWORKERROR_MESHESDIFFERFROMHOST";
    if (local.gameInfoCheckSum != host.gameInfoCheckSum)
        return u"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST";
    return nullptr;
}

} // namespace

// --- Permissions -------------------------------------------------------------------

PlayerSetupSlotPermissions PlayerSetup::GetSlotPermissions(int32_t slotIndex) const
{
    // The range test comes before the slot is read. An index outside it counts as not local, and
    // GetPermissions then answers its defaults.
    const bool inRange = slotIndex >= 0 && slotIndex < kSlotCount;
    return GetPermissions(slotIndex, inRange && slots[slotIndex].IsLocal());
}

// The same question asked for another peer: the slot is that peer's own when it carries its
// network id. HandleChangeSlotRequest judges requests by this, not by what the local machine may
// do.
PlayerSetupSlotPermissions PlayerSetup::GetSlotPermissionsFor(int32_t slotIndex, uint32_t peerID) const
{
    const bool inRange = slotIndex >= 0 && slotIndex < kSlotCount;
    return GetPermissions(slotIndex, inRange && slots[slotIndex].networkPlayerID == peerID);
}

// Works in stages that build on each other: the setup type sets the switches, the status switch
// then decides which statuses are offered and whether AI settings can be edited, and the colour
// switch gathers the colours. An index out of range, or a slot that can't be made available, gets
// the default permissions.
PlayerSetupSlotPermissions PlayerSetup::GetPermissions(int32_t slotIndex, bool local) const
{
    PlayerSetupSlotPermissions p;
    if (slotIndex < 0 || slotIndex >= kSlotCount || !slots[slotIndex].canBeAvailable)
        return p;
    const PlayerSetupSlot& slot = slots[slotIndex];
    const PlayerSlotStatus s = slot.status;
    const bool human = s == PlayerSlotStatus::Human;
    // In a multiplayer new game a slot marked ready has its race, team and colour locked until the
    // mark is taken back.
    const bool open = !slot.isReadyToStart;
    p.isSlotShown = true;
    switch (type) {
    case PlayerSetupType::SinglePlayerNewGame:
        p.areDetailsShown = slot.IsOccupied();
        p.isRaceEnabled = p.isTeamEnabled = p.isColorEnabled = true;
        p.isStatusEnabled = !local;
        break;
    case PlayerSetupType::SinglePlayerSavedGame:
        p.areDetailsShown = slot.IsOccupied();
        // A slot closed in a saved game stays closed, as its status control is off; the
        // multiplayer host's case below keeps the same rule.
        p.isStatusEnabled = !local && s != PlayerSlotStatus::Closed;
        break;
    case PlayerSetupType::DirectHostNewGame:
    case PlayerSetupType::OnlineHostNewGame:
        p.areDetailsShown = slot.IsOccupied();
        // The host edits its own slot and the AI slots. Another human's race, team and colour are
        // left to that player, but the host may still change that slot's status.
        p.isRaceEnabled = p.isTeamEnabled = p.isColorEnabled = open && (local || s == PlayerSlotStatus::AI);
        p.isStatusEnabled = !local;
        break;
    case PlayerSetupType::DirectClientNewGame:
    case PlayerSetupType::OnlineClientNewGame:
        p.areDetailsShown = slot.IsOccupied();
        // A client edits nothing but its own slot, and isStatusEnabled is left alone, so no status
        // list is built for it further down.
        p.isRaceEnabled = p.isTeamEnabled = p.isColorEnabled = open && local;
        break;
    case PlayerSetupType::DirectHostSavedGame:
    case PlayerSetupType::OnlineHostSavedGame:
        p.areDetailsShown = s != PlayerSlotStatus::Closed;
        p.isStatusEnabled = !local && s != PlayerSlotStatus::Closed;
        break;
    case PlayerSetupType::DirectClientSavedGame:
    case PlayerSetupType::OnlineClientSavedGame:
        p.areDetailsShown = s != PlayerSlotStatus::Closed;
        break;
    default:
        break;
    }
    // This relies on the multiplayer types being numbered in one run from DirectHostNewGame to
    // OnlineClientSavedGame. The ready control ignores the open test above, since a ready player
    // must be able to take the mark back.
    if (type >= PlayerSetupType::DirectHostNewGame && type <= PlayerSetupType::OnlineClientSavedGame) {
        p.isReadyShown = human;
        p.isReadyEnabled = local;
    }
    // IsChangeAllowed accepts a new status only from these lists. Human is offered just in a
    // single-player saved game, where the player picks which slot to play; in a hosted game a slot
    // turns Human through AssignJoiningPlayer.
    if (p.isStatusEnabled) {
        switch (type) {
        case PlayerSetupType::SinglePlayerNewGame:
            Offer(p, {PlayerSlotStatus::Closed, PlayerSlotStatus::AI});
            break;
        case PlayerSetupType::SinglePlayerSavedGame:
            Offer(p, {PlayerSlotStatus::Human, PlayerSlotStatus::AI});
            break;
        case PlayerSetupType::DirectHostNewGame:
            Offer(p, {PlayerSlotStatus::AI, PlayerSlotStatus::Closed, PlayerSlotStatus::Available});
            break;
        case PlayerSetupType::OnlineHostNewGame:
            Offer(p, {PlayerSlotStatus::AI, PlayerSlotStatus::Closed, PlayerSlotStatus::Available,
                      PlayerSlotStatus::AvailableForFriend});
            break;
        case PlayerSetupType::DirectHostSavedGame:
            Offer(p, {PlayerSlotStatus::AI, PlayerSlotStatus::Available});
            break;
        case PlayerSetupType::OnlineHostSavedGame:
            Offer(p, {PlayerSlotStatus::AI, PlayerSlotStatus::Available, PlayerSlotStatus::AvailableForFriend});
            break;
        default:
            break;
        }
    }
    // The colours on offer are those held by slots that aren't Human, Closed ones included. With
    // Human slots on 0 and 3, an AI on 5 and a Closed slot on 1, the list holds 5 and 1.
    if (p.isColorEnabled) {
        for (const PlayerSetupSlot& other : slots) {
            if (other.status != PlayerSlotStatus::Human)
                p.colors.PushBack(other.colorIndex);
        }
        // When every slot is Human there is no colour to move to, so the control is switched off.
        p.isColorEnabled = p.colors.Count() > 0;
    }
    // Whoever may change an AI slot's status may also change its difficulty and style; clients see
    // both but can't edit them.
    if (s == PlayerSlotStatus::AI) {
        p.isAIDifficultyShown = p.isAIStyleShown = true;
        p.isAIDifficultyEnabled = p.isAIStyleEnabled = p.isStatusEnabled;
    }
    p.isLobbyPlayerInfoShown = human && GetPlayerSetupCallback().OnlineLobbyState() == 2;
    return p;
}

// --- Slot changes --------------------------------------------------------------------

bool PlayerSetup::IsChangeAllowed(const PlayerSetupSlotPermissions& p, const PlayerSetupSlot& current,
                                  const PlayerSetupSlot& wanted) const
{
    // The wanted slot is a whole record from the requester, so its values are checked before they
    // are compared with anything.
    if (!wanted.IsWithinRanges())
        return false;
    // What no control of the lobby changes.
    if (wanted.name != current.name || wanted.networkPlayerID != current.networkPlayerID ||
        wanted.canBeAvailable != current.canBeAvailable ||
        wanted.defaultAvailableStatus != current.defaultAvailableStatus)
        return false;
    // The three race fields stand for one control, so a change in any of them needs the race
    // permission.
    const bool raceChanged = wanted.actualRace.View() != current.actualRace.View() ||
                             wanted.raceIfNotRandom.View() != current.raceIfNotRandom.View() ||
                             wanted.isRaceRandom != current.isRaceRandom;
    const bool looksChanged = wanted.colorIndex != current.colorIndex || wanted.themeIndex != current.themeIndex ||
                              wanted.pictureIndex != current.pictureIndex;
    // Each field must be unchanged or permitted, and one refused field refuses the whole request.
    // A client that moves its own unready slot from team 1 to team 2 passes, but if the same
    // request also sets the status to Closed, nothing is changed.
    return (wanted.status == current.status || (p.isStatusEnabled && HasStatus(p, wanted.status))) &&
           (!raceChanged || p.isRaceEnabled) && (wanted.teamIndex == current.teamIndex || p.isTeamEnabled) &&
           (!looksChanged || (p.isColorEnabled && HasColor(p, wanted.colorIndex))) &&
           (wanted.isReadyToStart == current.isReadyToStart || p.isReadyEnabled) &&
           (wanted.aiDifficulty == current.aiDifficulty || p.isAIDifficultyEnabled) &&
           (wanted.aiStyle == current.aiStyle || p.isAIStyleEnabled);
}

// Leaves the slots untouched: an accepted request goes out as a command, and ApplySlotChange
// writes it when that command is carried out. True therefore means sent, not yet applied. The
// range test must stay first, as the slot is read in the same condition.
bool PlayerSetup::HandleChangeSlotRequest(uint32_t requesterID, int32_t slotIndex, const PlayerSetupSlot& slot) const
{
    if (slotIndex < 0 || slotIndex >= kSlotCount ||
        !IsChangeAllowed(GetSlotPermissionsFor(slotIndex, requesterID), slots[slotIndex], slot))
        return false;
    SendChangeSlotCommand(slotIndex, slot);
    return true;
}

void PlayerSetup::SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot) const
{
    GetPlayerSetupCallback().SendChangeSlotCommand(slotIndex, slot);
}

// Checks only the index and the value ranges; permissions were judged before the command was sent.
// False means nothing was changed.
bool PlayerSetup::ApplySlotChange(int32_t slotIndex, const PlayerSetupSlot& slot)
{
    if (slotIndex < 0 || slotIndex >= kSlotCount || !slot.IsWithinRanges())
        return false;
    PlayerSetupSlot& target = slots[slotIndex];
    // Must be read before the slot is overwritten below, or the old status is lost.
    const bool becameHuman = slot.status == PlayerSlotStatus::Human && target.status != PlayerSlotStatus::Human;
    // The slot's old colour is put back after the copy so that TakeColor starts from it. For a
    // slot on colour 3 that wants 5, the copy writes 5, the next line restores 3, and TakeColor
    // then handles the move to 5.
    const int32_t kept = target.colorIndex;
    target = slot;
    target.colorIndex = kept;
    TakeColor(slotIndex, slot.colorIndex);
    if (type == PlayerSetupType::SinglePlayerSavedGame && becameHuman) {
        // A single-player saved game has one human. If slot 0 was Human and slot 2 is picked, slot
        // 0 becomes AI, while Closed slots stay closed.
        for (int32_t k = 0; k < kSlotCount; ++k) {
            if (k != slotIndex && slots[k].status != PlayerSlotStatus::Closed)
                slots[k].status = PlayerSlotStatus::AI;
        }
    }
    // Comes last so that the counts sent to the lobby include this change; clients send nothing.
    if (PlayerSetupType::IsHost(type))
        AnnounceToLobby();
    return true;
}

// --- The host's bookkeeping ------------------------------------------------------------

int32_t PlayerSetup::AssignJoiningPlayer(uint32_t networkPlayerID, std::optional<std::u16string_view> name,
                                         int32_t theme, int32_t picture, int32_t wantedColor, bool includeFriendSlots)
{
    // A slot matching the joiner's name is tried first; without a name, or without a match, the
    // search falls back to the team with the most room.
    int32_t k = name ? FindOpenSlotByName(*name, includeFriendSlots) : -1;
    if (k < 0)
        k = FindOpenSlotOnMostOpenTeam(includeFriendSlots);
    // No open slot: the caller gets -1, and nothing was changed or sent.
    if (k < 0)
        return -1;
    PlayerSetupSlot& slot = slots[k];
    slot.name = MakeUniqueSlotName(name.value_or(std::u16string_view()));
    slot.status = PlayerSlotStatus::Human;
    slot.networkPlayerID = networkPlayerID;
    // In a saved game the slot keeps its theme, picture and colour, and the joiner's wishes are
    // ignored.
    if (!PlayerSetupType::IsSavedGame(type)) {
        slot.themeIndex = theme;
        slot.pictureIndex = picture;
        TakeColor(k, wantedColor);
    }
    // The setup goes out before the slots. All the slots are sent, not just the one filled,
    // because the newcomer holds none of the host's earlier changes.
    SendSetupCommands();
    for (int32_t i = 0; i < kSlotCount; ++i)
        SendChangeSlotCommand(i, slots[i]);
    return k;
}

int32_t PlayerSetup::ReleaseLeavingPlayer(uint32_t networkPlayerID)
{
    // An id that holds no slot gives -1 and sends nothing.
    const int32_t k = FindSlotIndexByNetworkPlayerID(networkPlayerID);
    if (k < 0)
        return -1;
    PlayerSetupSlot& slot = slots[k];
    // The slot returns to the host's own id, so a later search for the leaver no longer finds it.
    // Name, race, team and colour stay as they were.
    slot.networkPlayerID = GetPlayerSetupCallback().LocalNetworkPlayerID();
    slot.status = slot.defaultAvailableStatus;
    slot.isReadyToStart = false;
    SendChangeSlotCommand(k, slot);
    AnnounceToLobby();
    return k;
}

void PlayerSetup::SendSetupCommands() const
{
    if (!PlayerSetupType::IsHost(type))
        return;
    PlayerSetupCallback& flow = GetPlayerSetupCallback();
    // Carries the stamp and the saved game's name that ApplyHostSetupType checks on the client.
    const HostExeInfo host(flow.LocalExeStats(), flow.SetupSavedGameFileName());
    flow.SendGalaxyCreationInfo(scenarioChecksum);
    flow.SendClientSetupType(type, flow.SetupGameOptions(), host);
    AnnounceToLobby();
}

PlayerSetupSnapshot PlayerSetup::FillSetupSnapshot(const GameOptions& options, bool flagA, bool flagB) const
{
    PlayerSetupSnapshot snapshot;
    snapshot.flagA = flagA;
    snapshot.flagB = flagB;
    // Each comparison adds 0 or 1. Closed slots are not counted, so the totals may fall short of
    // kSlotCount: two Human, one AI, one Available and the rest Closed give 2, 1, 1 and 0.
    for (const PlayerSetupSlot& slot : slots) {
        snapshot.humanCount += slot.status == PlayerSlotStatus::Human;
        snapshot.aiCount += slot.status == PlayerSlotStatus::AI;
        snapshot.availableCount += slot.status == PlayerSlotStatus::Available;
        snapshot.availableForFriendCount += slot.status == PlayerSlotStatus::AvailableForFriend;
    }
    snapshot.options = options;
    return snapshot;
}

// The snapshot is counted afresh from the slots on each call, so no running totals need to be kept
// in step.
void PlayerSetup::AnnounceToLobby() const
{
    PlayerSetupCallback& flow = GetPlayerSetupCallback();
    flow.SendHostedGameSettings(FillSetupSnapshot(flow.SetupGameOptions(), true, false));
}

// --- The client's check of its host -------------------------------------------------------

void PlayerSetup::ApplyHostSetupType(int32_t hostType, const HostExeInfo& host)
{
    // A host that receives its own command already has this type and stops here.
    if (type == hostType)
        return;
    // The type is set before the checks and stays set even if the host is then refused.
    type = PlayerSetupType::ClientOf(hostType);
    PlayerSetupCallback& flow = GetPlayerSetupCallback();
    GameEvent::Text text;
    const char16_t* message = nullptr;
    if (!flow.LocalExeStats().IsCompatibleWith(host.exeStats)) {
        message = HostDifference(flow.LocalExeStats(), host.exeStats, text);
    } else {
        // An empty name means a new game, which needs no file. Otherwise this machine must have
        // the saved game too, as an ordinary save or as an autosave. The host's settings are taken
        // only once both checks have passed.
        const std::u16string_view saved = host.savedGameFileName.View();
        if (saved.empty() || flow.MultiplayerSavedGameExists(saved, false) ||
            flow.MultiplayerSavedGameExists(saved, true)) {
            host.ApplyGameSettings();
            return;
        }
        message = u"IDS_NETWORKERROR_SAVEDGAMENOTFOUND";
        text = FormatGameMessage(message, saved);
    }
    // A host refused is left: nothing of its settings is taken.
    flow.LeaveGameLobby();
    // With no message, because HostDifference found nothing to name, the lobby is left without a
    // word.
    if (message) {
        if (text.View().empty())
            text = FormatGameMessage(message);
        flow.ShowNetworkError(message, text.View());
    }
}

} // namespace Tarv
