/*
 * Declares the session's messages as small records: each concrete class ties one CommandId to the
 * fields it carries and to the Execute that acts on them when the command runs. A class lists its
 * fields once, in ArchiveFields, and the order of that list is the order in which they are
 * archived. Where a field has a limited range, FieldsAreValid tests it, so that Execute can rely
 * on the range. Most indices and counts start at -1, which stands for not set. The two slot
 * commands share their fields and their check through one template; the others stand alone.
 */
#pragma once
// The commands that run a game session rather than order units: the start,
// the server's grant of ticks and the clients' reports, the lobby's slot
// and setup traffic, server migration, pause, chat, leaving, saving and the
// sync-error report. None holds a local reservation.

#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "game/commands/CommandFields.h"
#include "game/commands/CommandVector.h"
#include "game/commands/GameServerMigration.h"
#include "game/commands/SyncErrorInfo.h"
#include "player/setup/HostExeInfo.h"
#include "player/setup/PlayerSetup.h"
#include "player/PlayerSimulation.h"

#include <cstdint>

namespace Tarv {

// The seed and both setups travel in one record, so a peer never holds a seed without the galaxy
// and players it belongs to.
class StartGameCommand final : public CommandOf<StartGameCommand, CommandId::StartGame> {
public:
    StartGameCommand();
    StartGameCommand(const GalaxySetup& setup, const PlayerSetup& players, int32_t seed);
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override;

    int32_t randomStreamSeed = -1;
    GalaxySetup galaxySetup;
    PlayerSetup playerSetup;

private:
    // ArchiveFields is private, so the archive base needs this grant to reach it. The same pair of
    // friend line and private template recurs in the commands below.
    friend ArchivedRecord<StartGameCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Treat this order as a format. The bit stream carries no labels, so a reader tells the
        // fields apart by position alone; a line moved or added here must change on every peer at
        // once.
        fields(u"randomStreamSeed", randomStreamSeed);
        fields(u"galaxySetup", galaxySetup);
        fields(u"playerSetup", playerSetup);
    }
};

// Wraps other commands: those that belong to the granted ticks arrive together with the grant, so
// a peer cannot get the one without the other.
class UpdateSimulationCommand final : public CommandOf<UpdateSimulationCommand, CommandId::UpdateSimulation> {
public:
    // The server grants this many ticks with every one.
    static constexpr int32_t kGrantedTicks = 5;

    UpdateSimulationCommand() = default;
    void Execute(Galaxy* galaxy) override;

    CommandVector simulationCommands;

private:
    friend ArchivedRecord<UpdateSimulationCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Only the nested commands are archived. kGrantedTicks is a compile-time constant and
        // never travels, so peers built with different values would disagree about the length of a
        // grant without any error in the stream.
        fields(u"simulationCommands", simulationCommands);
    }
};

// The fields of a slot change: ChangePlayerSetupSlot from the server and
// its request from a client.
template <class Self, CommandId Id>
class PlayerSetupSlotCommand : public CommandOf<Self, Id> {
public:
    PlayerSetupSlotCommand() = default;
    PlayerSetupSlotCommand(int32_t index, const PlayerSetupSlot& newSlot) : playerIndex(index), slot(newSlot) {}
    // Both halves must pass. A slot change has to name a player, hence IsPlayerIndex and not the
    // form that also allows none, and the slot judges the ranges of its own fields.
    bool FieldsAreValid() const override { return IsPlayerIndex(playerIndex) && slot.IsWithinRanges(); }

    int32_t playerIndex = -1;
    PlayerSetupSlot slot;

    // Public here, unlike in the other commands, so that the archive base can call it through
    // either derived class without a friend line in this template.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerIndex", playerIndex);
        fields(u"slot", slot);
    }
};

// Shares its layout with the request below and differs only in its CommandId and its Execute. The
// id alone tells a receiver which of the two it has read.
class ChangePlayerSetupSlotCommand final
    : public PlayerSetupSlotCommand<ChangePlayerSetupSlotCommand, CommandId::ChangePlayerSetupSlot> {
public:
    using PlayerSetupSlotCommand::PlayerSetupSlotCommand;
    void Execute(Galaxy* galaxy) override;
};

// A type of its own, so that a client's wish cannot be taken for the server's decision although
// both carry the same two fields.
class RequestChangePlayerSetupSlotCommand final
    : public PlayerSetupSlotCommand<RequestChangePlayerSetupSlotCommand, CommandId::RequestChangePlayerSetupSlot> {
public:
    using PlayerSetupSlotCommand::PlayerSetupSlotCommand;
    void Execute(Galaxy* galaxy) override;
};

class ChangeClientPlayerSetupTypeCommand final
    : public CommandOf<ChangeClientPlayerSetupTypeCommand, CommandId::ChangeClientPlayerSetupType> {
public:
    ChangeClientPlayerSetupTypeCommand() = default;
    // The parameters run options, then host, while the members and the archive run host, then
    // options. Follow the types and not the position when matching them up.
    ChangeClientPlayerSetupTypeCommand(int32_t setupType, const GameOptions& options, const HostExeInfo& host);
    void Execute(Galaxy* galaxy) override;

    int32_t hostPlayerSetupType = -1;
    HostExeInfo hostExeInfo;
    GameOptions gameOptions;

private:
    friend ArchivedRecord<ChangeClientPlayerSetupTypeCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"hostPlayerSetupType", hostPlayerSetupType);
        fields(u"hostExeInfo", hostExeInfo);
        fields(u"gameOptions", gameOptions);
    }
};

class SetGalaxyCreationInfoCommand final
    : public CommandOf<SetGalaxyCreationInfoCommand, CommandId::SetGalaxyCreationInfo> {
public:
    SetGalaxyCreationInfoCommand() = default;
    SetGalaxyCreationInfoCommand(const GalaxySetup& setup, int32_t checksum);
    void Execute(Galaxy* galaxy) override;

    GalaxySetup galaxySetup;
    // Archived after the setup as a value of its own. It starts at 0, not at -1 as the indices do,
    // so a default command cannot be told by a -1 here.
    int32_t scenarioFileChecksum = 0;

private:
    friend ArchivedRecord<SetGalaxyCreationInfoCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"galaxySetup", galaxySetup);
        fields(u"scenarioFileChecksum", scenarioFileChecksum);
    }
};

class UpdateGameServerMigrationCommand final
    : public CommandOf<UpdateGameServerMigrationCommand, CommandId::UpdateGameServerMigration> {
public:
    UpdateGameServerMigrationCommand() = default;
    void Execute(Galaxy* galaxy) override;

    GameServerMigration migration;

private:
    friend ArchivedRecord<UpdateGameServerMigrationCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"migration", migration);
    }
};

class UpdatePlayerClientInfoCommand final
    : public CommandOf<UpdatePlayerClientInfoCommand, CommandId::UpdatePlayerClientInfo> {
public:
    UpdatePlayerClientInfoCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // Allows none as well as a player, so a command that names no player still passes.
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex); }

    int32_t playerIndex = -1;
    PlayerClientInfo clientInfo;

private:
    friend ArchivedRecord<UpdatePlayerClientInfoCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerIndex", playerIndex);
        fields(u"clientInfo", clientInfo);
    }
};

class TogglePausedMessageCommand final
    : public CommandOf<TogglePausedMessageCommand, CommandId::TogglePausedMessage> {
public:
    TogglePausedMessageCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex); }

    // The state is sent outright, so a receiver need not work it out from how many toggles it has
    // seen. TogglePausedCommand carries no such flag.
    bool isPaused = false;
    int32_t playerIndex = -1;
    int32_t remainingPauseCount = -1;

private:
    friend ArchivedRecord<TogglePausedMessageCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"isPaused", isPaused);
        fields(u"playerIndex", playerIndex);
        fields(u"remainingPauseCount", remainingPauseCount);
    }
};

// One peer's report on its simulation: who reports, the tick, the checksum for it and two figures
// on its load and activity.
class SimulationUpdatedCommand final : public CommandOf<SimulationUpdatedCommand, CommandId::SimulationUpdated> {
public:
    SimulationUpdatedCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // A tick of -1 is the unset value and passes, as does any tick from 0 up; -2 is refused.
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex) && gameTimeTick >= -1; }

    int32_t playerIndex = -1;
    int32_t gameTimeTick = -1;
    int32_t checkSum = -1;
    float simulationUpdateTime = 0.0f;
    float userActionCount = 0.0f;

private:
    friend ArchivedRecord<SimulationUpdatedCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The index goes through the bit helper and not through a plain field as in the pause
        // commands. The two forms are not interchangeable: writer and reader must use the same
        // one, or the fields after it are misread.
        ArchivePlayerIndexBits(fields, u"playerIndex", playerIndex);
        fields(u"gameTimeTick", gameTimeTick);
        fields(u"checkSum", checkSum);
        fields(u"simulationUpdateTime", simulationUpdateTime);
        fields(u"userActionCount", userActionCount);
    }
};

class TogglePausedCommand final : public CommandOf<TogglePausedCommand, CommandId::TogglePaused> {
public:
    TogglePausedCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex); }

    // The player is all that travels. Whether the toggle means pause or resume is not in the
    // record, so it has to come from the state in which the command executes.
    int32_t playerIndex = -1;

private:
    friend ArchivedRecord<TogglePausedCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerIndex", playerIndex);
    }
};

// Travels only in the bit stream, which carries no labels; the labels
// serve the text archive alone.
class LobbyChatMessageCommand final : public CommandOf<LobbyChatMessageCommand, CommandId::LobbyChatMessage> {
public:
    LobbyChatMessageCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex); }

    // The same capacity as the message of InGameChatMessageCommand; change both together if text
    // is to fit either.
    FixedString<200> text;
    int32_t playerIndex = -1;

private:
    friend ArchivedRecord<LobbyChatMessageCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The text comes first and the player after it, the reverse of the order in most commands
        // here. Keep it so, since the stream depends on it.
        fields(u"text", text);
        ArchivePlayerIndexBits(fields, u"playerIndex", playerIndex);
    }
};

// A human whose machine left the game: its slot keeps no network id, the
// computer plays it from now on, and the chat says the player quit.
void HandDisconnectedPlayerToComputer(Galaxy& galaxy, int32_t playerIndex);

class InGamePlayerDisconnectedCommand final
    : public CommandOf<InGamePlayerDisconnectedCommand, CommandId::InGamePlayerDisconnected> {
public:
    InGamePlayerDisconnectedCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // None is not accepted here: the command is about one player's slot, and without an index
    // there is no slot to act on.
    bool FieldsAreValid() const override { return IsPlayerIndex(playerIndex); }

    int32_t playerIndex = -1;
    bool isForSurrender = false;

private:
    friend ArchivedRecord<InGamePlayerDisconnectedCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerIndex", playerIndex);
        fields(u"isForSurrender", isForSurrender);
    }
};

// The name comes from another peer: it must be a plain file name, which
// the save puts in the saves folder; a path is refused.
class SaveGameCommand final : public CommandOf<SaveGameCommand, CommandId::SaveGame> {
public:
    SaveGameCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override;

    FixedString<260> fileName;

private:
    friend ArchivedRecord<SaveGameCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The label is spelled differently from the member. It belongs to the text archive, so
        // renaming the member must leave it alone.
        fields(u"FileName", fileName);
    }
};

class InGameChatMessageCommand final : public CommandOf<InGameChatMessageCommand, CommandId::InGameChatMessage> {
public:
    using SendToPlayersArray = FixedArray<bool, kCommandPlayerCount>;

    InGameChatMessageCommand();
    InGameChatMessageCommand(std::u16string_view text, int32_t from, const SendToPlayersArray& sendTo, int32_t type);
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(fromPlayer); }

    FixedString<200> message;
    int32_t fromPlayer = -1;
    // One flag for each command player, indexed by player, so entry 2 says whether player 2 is to
    // get the message.
    SendToPlayersArray sendToPlayers;
    int32_t messageType = -1;

private:
    friend ArchivedRecord<InGameChatMessageCommand, Command>;
    // Runs parallel to sendToPlayers: label i names flag i. The definition needs
    // kCommandPlayerCount entries, because any left out would be null pointers that the loop below
    // hands to the archive.
    static const char16_t* const kSendToLabels[kCommandPlayerCount];
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Message", message);
        ArchivePlayerIndexBits(fields, u"FromPlayer", fromPlayer);
        // Every flag is written, set or not, and no count goes ahead of them. A change of
        // kCommandPlayerCount therefore changes the length of the record and shifts MessageType,
        // which follows.
        for (int32_t i = 0; i < kCommandPlayerCount; ++i)
            fields(kSendToLabels[i], sendToPlayers[i]);
        fields(u"MessageType", messageType);
    }
};

class SyncErrorDetectedCommand final : public CommandOf<SyncErrorDetectedCommand, CommandId::SyncErrorDetected> {
public:
    SyncErrorDetectedCommand() = default;
    explicit SyncErrorDetectedCommand(const SyncErrorInfo& errorInfo) : info(errorInfo) {}
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // The check reaches into the nested info, which has no check of its own. Either player may
        // be none, and the tick may be -1 for unset but nothing lower.
        return IsPlayerIndexOrNone(info.playerIndexA) && IsPlayerIndexOrNone(info.playerIndexB) && info.tick >= -1;
    }

    SyncErrorInfo info;

private:
    friend ArchivedRecord<SyncErrorDetectedCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Archived as one nested record. Its four fields, from isDetected to tick, are laid out by
        // SyncErrorInfo, so a change there changes this command too.
        fields(u"info", info);
    }
};

} // namespace Tarv
