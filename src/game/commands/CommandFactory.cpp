#include "game/commands/CommandFactory.h"

#include "foundation/ErrorReport.h"
#include "game/commands/CommandIds.h"
#include "game/commands/SessionCommands.h"

namespace Tarv {

namespace {

template <class T>
std::unique_ptr<Command> Make()
{
    return std::make_unique<T>();
}

using Creator = std::unique_ptr<Command> (*)();

constexpr Creator kCreators[kCommandIdCount] = {
    Make<StartGameCommand>,
    Make<UpdateSimulationCommand>,
    Make<ChangePlayerSetupSlotCommand>,
    Make<ChangeClientPlayerSetupTypeCommand>,
    Make<SetGalaxyCreationInfoCommand>,
    Make<UpdateGameServerMigrationCommand>,
    Make<UpdatePlayerClientInfoCommand>,
    Make<TogglePausedMessageCommand>,
    Make<SimulationUpdatedCommand>,
    Make<RequestChangePlayerSetupSlotCommand>,
    Make<TogglePausedCommand>,
    Make<LobbyChatMessageCommand>,
    Make<InGamePlayerDisconnectedCommand>,
    Make<SaveGameCommand>,
    Make<InGameChatMessageCommand>,
    // ids 15 to 46
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    Make<SyncErrorDetectedCommand>,
    nullptr, nullptr, nullptr, nullptr,
};

} // namespace

std::unique_ptr<Command> CreateCommand(int32_t commandId)
{
    if (!IsCommandIdValid(commandId) || !kCreators[commandId])
        return nullptr;
    return kCreators[commandId]();
}

std::unique_ptr<Command> ReadCommand(int32_t commandId, Archive& archive)
{
    std::unique_ptr<Command> command = CreateCommand(commandId);
    if (!command) {
        ReportError(u"A command of the unknown id %d is dropped.\n", commandId);
        return nullptr;
    }
    if (!ReadCommandFields(*command, archive))
        return nullptr;
    return command;
}

} // namespace Tarv
