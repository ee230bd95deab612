/*
 * Carries out the commands that start a game, edit the lobby, pace and compare simulations, and
 * handle pause, chat, departures and saving. The methods hold little state of their own: they
 * check the command's fields, then write to the session's player setup, to a player's facet in the
 * galaxy, or pass the values to the game callback. Lobby commands ignore the galaxy argument and
 * work on the session's setup, while those that touch a player in a running game return or fall
 * back when the galaxy is null. Starting a game is the one long sequence, and its order matters.
 */
#include "game/commands/SessionCommands.h"

#include "facets/DebugBuildSwitches.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/events/GameMessage.h"
#include "files/DataFileSystem.h"
#include "foundation/SystemMessage.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandGameCallback.h"
#include "player/PlayerFacet.h"
#include "player/setup/PlayerSetupCallback.h"

#include <algorithm>

namespace Tarv {

namespace {

// A game starts with limits and damage on, whatever the menu was left at.
void SwitchOffGameSpoilingDebugSwitches()
{
    GetDebugBuildSwitches().noSlotRestrictions = false;
    GetDebugOverrideSwitches().damageDisabled = false;
}

PlayerFacet* FindPlayerFacet(Galaxy& galaxy, int32_t playerIndex)
{
    // An index of -1 means no player, so negative values give null before any lookup, and callers
    // test the result.
    return playerIndex < 0 ? nullptr : GetPlayerFacet(galaxy.Players().GetPlayer(playerIndex));
}

} // namespace

// --- StartGameCommand ---------------------------------------------------------------------

StartGameCommand::StartGameCommand() = default;

StartGameCommand::StartGameCommand(const GalaxySetup& setup, const PlayerSetup& players, int32_t seed)
    : randomStreamSeed(seed), playerSetup(players)
{
    galaxySetup.Assign(setup);
}

bool StartGameCommand::FieldsAreValid() const
{
    // One slot out of range rejects the whole command, since the setup is later handed over as a
    // unit.
    return std::all_of(playerSetup.slots.begin(), playerSetup.slots.end(),
                       [](const PlayerSetupSlot& slot) { return slot.IsWithinRanges(); });
}

// The galaxy argument is ignored because the session begun here supplies the galaxy to use. The
// player setup must be stored in it before StartGame runs.
void StartGameCommand::Execute(Galaxy*)
{
    CommandGameCallback& game = GetCommandGameCallback();
    game.PrepareGameStart();
    const int32_t localSlot = playerSetup.FindLocalPlayerSlotIndex();
    // With no local slot the search gives a negative index, which must not reach the array, so the
    // loading screen gets an empty race name.
    game.ShowLoadingScreen(localSlot >= 0 ? playerSetup.slots[localSlot].actualRace.View() : u"");
    game.BeginGameSession();
    Galaxy* galaxy = game.GameGalaxy();
    if (galaxy)
        galaxy->Players().SetPlayerSetup(playerSetup);
    SwitchOffGameSpoilingDebugSwitches();
    game.PrepareGameResources();
    game.StartGame(galaxySetup, randomStreamSeed);
    // The local player index is read only after StartGame. The flag passed on is true when
    // savedGameType is -1 and false for any other value.
    if (galaxy && galaxy->Players().localPlayerIndex != -1)
        game.ShowLocalPlayerStart(galaxySetup.savedGameType == -1);
    // A connected client closes the loading screen at once; otherwise the galaxy carries a flag
    // and the screen stays up when this method returns.
    if (game.IsClientConnected())
        game.CloseLoadingScreen();
    else if (galaxy)
        galaxy->hideLoadScreenOnNextTick = true;
}

// --- UpdateSimulationCommand -------------------------------------------------------------

void UpdateSimulationCommand::Execute(Galaxy*)
{
    CommandGameCallback& game = GetCommandGameCallback();
    // The commands are scheduled before the ticks are granted, so that the ticks are not released
    // ahead of the commands that belong to them.
    game.ScheduleClump(simulationCommands);
    game.GrantTicks(kGrantedTicks);
}

// --- Lobby ------------------------------------------------------------------------------

void ChangePlayerSetupSlotCommand::Execute(Galaxy*)
{
    PlayerSetup* setup = GetCommandGameCallback().SessionPlayerSetup();
    if (!setup || !IsPlayerIndex(playerIndex))
        return;
    // The status is copied first because ApplySlotChange may overwrite it. A change that is
    // refused, or that leaves the status as it was, is applied without an announcement.
    const PlayerSlotStatus before = setup->slots[playerIndex].status;
    if (setup->ApplySlotChange(playerIndex, slot) && setup->slots[playerIndex].status != before)
        setup->AnnounceToLobby();
}

// The server passes on only what the requesting peer may change of the
// slot: the sender is the slot of the peer the request came from.
void RequestChangePlayerSetupSlotCommand::Execute(Galaxy*)
{
    PlayerSetup* setup = GetCommandGameCallback().SessionPlayerSetup();
    if (!setup || !IsPlayerIndex(senderPlayerIndex))
        return;
    // The network id is taken from the sender's own slot, while playerIndex names the slot to
    // change; the two may differ, and the setup decides on the request.
    setup->HandleChangeSlotRequest(setup->slots[senderPlayerIndex].networkPlayerID, playerIndex, slot);
}

ChangeClientPlayerSetupTypeCommand::ChangeClientPlayerSetupTypeCommand(int32_t setupType, const GameOptions& options,
                                                                       const HostExeInfo& host)
    : hostPlayerSetupType(setupType), hostExeInfo(host), gameOptions(options)
{
}

void ChangeClientPlayerSetupTypeCommand::Execute(Galaxy*)
{
    CommandGameCallback& game = GetCommandGameCallback();
    // The options are set even when there is no session setup to receive the host's type.
    game.SetSessionGameOptions(gameOptions);
    if (PlayerSetup* setup = game.SessionPlayerSetup())
        setup->ApplyHostSetupType(hostPlayerSetupType, hostExeInfo);
}

SetGalaxyCreationInfoCommand::SetGalaxyCreationInfoCommand(const GalaxySetup& setup, int32_t checksum)
    : scenarioFileChecksum(checksum)
{
    galaxySetup.Assign(setup);
}

void SetGalaxyCreationInfoCommand::Execute(Galaxy*)
{
    GetCommandGameCallback().SetGalaxyCreationInfo(galaxySetup, scenarioFileChecksum);
}

void UpdateGameServerMigrationCommand::Execute(Galaxy*)
{
    GetCommandGameCallback().SetServerMigration(migration);
}

void LobbyChatMessageCommand::Execute(Galaxy*)
{
    CommandGameCallback& game = GetCommandGameCallback();
    const PlayerSetup* setup = game.SessionPlayerSetup();
    // Without a setup or a valid index the name is empty, so the text "hi" is shown as ": hi".
    const std::u16string_view name = setup && IsPlayerIndex(playerIndex) ? setup->slots[playerIndex].name.View() : u"";
    char16_t line[512];
    FormatText(TextBuffer{line, 512}, u"%s: %s", name, text.View());
    game.AddLobbyChatLine(View(line));
}

// --- Pacing and sync ----------------------------------------------------------------------

void UpdatePlayerClientInfoCommand::Execute(Galaxy* galaxy)
{
    if (playerIndex == -1 || !galaxy)
        return;
    PlayerFacet* player = FindPlayerFacet(*galaxy, playerIndex);
    if (!player)
        return;
    player->simulation.clientInfo = clientInfo;
    // The local player's own action count is left alone, and so are all counts on the game server.
    // SimulationUpdatedCommand also writes the count of players who are not local.
    if (playerIndex != galaxy->Players().localPlayerIndex && !GetCommandGameCallback().IsGameServer())
        player->simulation.userActionCount = clientInfo.userActionCount;
}

// A peer reports for its own player only: the server stamped the sender
// with the player of the peer it came from.
void SimulationUpdatedCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy || playerIndex != senderPlayerIndex)
        return;
    PlayerFacet* player = FindPlayerFacet(*galaxy, playerIndex);
    if (!player)
        return;
    CommandGameCallback& game = GetCommandGameCallback();
    PlayerSimulation& record = player->simulation;
    record.lastReportedTick = gameTimeTick;
    // At current tick 120 a report for tick 115 gives 5 behind; a report for tick 123 would give
    // -3 and is held at 0.
    record.ticksBehind = std::max(0, game.CurrentTick() - gameTimeTick);
    record.averageTickTime = simulationUpdateTime;
    // The checksum goes with the tick it was reported for, not the current one, so that it can be
    // matched with other players' values for that tick.
    game.ReportCheckSum(gameTimeTick, playerIndex, checkSum);
    if (playerIndex != galaxy->Players().localPlayerIndex)
        record.userActionCount = userActionCount;
}

void SyncErrorDetectedCommand::Execute(Galaxy*)
{
    GetCommandGameCallback().HandleSyncError(info);
}

// --- Pause, chat, leaving and saving ------------------------------------------------------

void TogglePausedCommand::Execute(Galaxy*)
{
    GetCommandGameCallback().ToggleMultiPlayerPaused(playerIndex);
}

void TogglePausedMessageCommand::Execute(Galaxy* galaxy)
{
    const PlayerFacet* player = galaxy ? FindPlayerFacet(*galaxy, playerIndex) : nullptr;
    // An unknown player leaves the name empty, but the pause state is still changed and announced.
    const std::u16string_view name = player ? player->name.View() : u"";
    GetCommandGameCallback().SetMultiPlayerPaused(isPaused);
    if (isPaused)
        AddSystemMessage(FormatGameMessage(u"IDSNotifyIsMultiplayerPausedTrue", name, remainingPauseCount).View());
    else
        AddSystemMessage(FormatGameMessage(u"IDSNotifyIsMultiplayerPausedFalse", name).View());
}

// Indexed by player. If kCommandPlayerCount grows, labels must be added here, as entries without
// an initializer would be null pointers.
const char16_t* const InGameChatMessageCommand::kSendToLabels[kCommandPlayerCount] = {
    u"SendToPlayer0", u"SendToPlayer1", u"SendToPlayer2", u"SendToPlayer3", u"SendToPlayer4",
    u"SendToPlayer5", u"SendToPlayer6", u"SendToPlayer7", u"SendToPlayer8", u"SendToPlayer9",
};

InGameChatMessageCommand::InGameChatMessageCommand() = default;

InGameChatMessageCommand::InGameChatMessageCommand(std::u16string_view text, int32_t from,
                                                   const SendToPlayersArray& sendTo, int32_t type)
    : fromPlayer(from), sendToPlayers(sendTo), messageType(type)
{
    message = text;
}

void InGameChatMessageCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    CommandGameCallback& game = GetCommandGameCallback();
    const int32_t local = galaxy->Players().localPlayerIndex;
    // The index is checked first because there may be no local player, and -1 must not index the
    // array.
    const bool toLocal = IsPlayerIndex(local) && sendToPlayers[local];
    if (!toLocal && !(game.IsPlayingBack() && game.IsPlaybackShowingEverything()))
        return;
    if (fromPlayer == -1)
        return;
    game.AddChatMessage(fromPlayer, messageType, message.View());
}

void InGamePlayerDisconnectedCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy || !IsPlayerIndex(playerIndex))
        return;
    // Surrender marks the player as defeated and ends there: the slot keeps its network id and no
    // computer takes over. Otherwise the departure is treated as a lost connection.
    if (isForSurrender) {
        // Only a player may give itself up.
        if (playerIndex != senderPlayerIndex)
            return;
        if (PlayerFacet* player = FindPlayerFacet(*galaxy, playerIndex))
            player->MarkAsDefeated();
        return;
    }
    HandDisconnectedPlayerToComputer(*galaxy, playerIndex);
}

void HandDisconnectedPlayerToComputer(Galaxy& galaxy, int32_t playerIndex)
{
    // Checked again because this function can also be called directly, without the command's own
    // test.
    if (!IsPlayerIndex(playerIndex))
        return;
    PlayerSetupSlot& slot = galaxy.Players().Setup().slots[playerIndex];
    // The slot is a reference into the galaxy's setup, so the id is cleared there, even if no
    // player facet is found below.
    slot.networkPlayerID = GameServerMigration::kNoNetworkId;
    if (PlayerFacet* player = FindPlayerFacet(galaxy, playerIndex))
        player->HandToComputer();
    AddSystemMessage(FormatGameMessage(u"IDS_PLAYERQUITGAME_MESSAGE", slot.name.View()).View());
}

bool SaveGameCommand::FieldsAreValid() const
{
    return IsPlainName(fileName.View());
}

void SaveGameCommand::Execute(Galaxy* galaxy)
{
    CommandGameCallback& game = GetCommandGameCallback();
    // The file name is tested again at execution, so a command that skipped the earlier check
    // still cannot save under a name that is not plain. Nothing is saved during playback.
    if (!galaxy || game.IsPlayingBack() || !FieldsAreValid())
        return;
    game.SaveGame(fileName.View(), game.IsClientConnected());
}

} // namespace Tarv
