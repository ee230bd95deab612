#pragma once
// The player-action tests' kit: the selection tests' world with an action
// dispatcher on it, a key bound to the action under test and pressed
// through the recording input device, the commands captured as the
// command layer receives them (each written out field by field), and what
// the layers above were asked, one line a call.

#include "archive/Archive.h"
#include "entity/model/EntityDefName.h"
#include "facets/constants/GameplayConstants.h"
#include "game/commands/Command.h"
#include "game/commands/CommandGameCallback.h"
#include "game/commands/CommandIds.h"
#include "input/SelectionWorld.h"
#include "input/UserInputSystem.h"
#include "input/actions/ActionDispatcher.h"
#include "platform/RecordingInputSource.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tarv::TestKit {

// Each command sent, as "Name: label value, label value".
class CapturedCommands final : public CommandGameCallback {
public:
    void SendCommand(Command& command) override
    {
        RecordingArchive archive;
        command.Write(archive);
        std::string line = Narrow(GetCommandName(command.commandId));
        const char* separator = ":";
        for (const std::string& field : archive.Lines()) {
            line += separator;
            line += " " + field;
            separator = ",";
        }
        sent.push_back(line);
    }
    bool IsPlayingBack() const override { return playingBack; }

    std::vector<std::string> sent;
    bool playingBack = false;
};

// What the actions asked of the HUD, the main view and the game.
class RecordedActionHost final : public PlayerActionHost {
public:
    bool IsTextEntryActive() const override { return textEntry; }
    bool IsDebugMenuShown() const override { return debugMenu; }
    bool HasFrontEndScreen() const override { return frontEnd; }
    void RefreshActionGrid() override { log.push_back("grid refreshed"); }
    int32_t GetActionGridSlotAction(int32_t column, int32_t row, bool rightClick) const override
    {
        return column == 1 && row == 0 && !rightClick ? slotAction : -1;
    }
    bool IsEntityPinned(const Entity& entity) const override { return pinned.count(entity.id) != 0; }
    void SetEntityPinned(Entity& entity, bool pin) override
    {
        if (pin)
            pinned[entity.id] = true;
        else
            pinned.erase(entity.id);
    }
    ActionAmount GetActionAmount(ActionAmountKind kind) const override
    {
        // Each kind its own pair: 100 and 500 for buying, 101 and 501 for
        // selling, and so on.
        const float step = static_cast<float>(kind);
        return {100.0f + step, 500.0f + step};
    }
    int32_t GetTargetingMode() const override { return mode; }
    void SetTargetingMode(int32_t newMode) override
    {
        mode = newMode;
        log.push_back("mode " + std::to_string(newMode));
    }
    void SetAbilityTargetingMode(Entity&, int32_t index) override { log.push_back("ability mode " + std::to_string(index)); }
    void SetModulePlacementTargetingMode(Entity&, const EntityDefName& type) override
    {
        log.push_back("placement " + Narrow(type.View()));
    }
    ClientConnection GetClientConnection() const override { return connection; }
    bool IsGamePaused() const override { return paused; }
    void SetGamePaused(bool pause) override
    {
        paused = pause;
        log.push_back(pause ? "paused" : "resumed");
    }
    void PlayInterfaceSound(std::u16string_view name) override { log.push_back("sound " + Narrow(name)); }
    void PlayEffect(std::u16string_view name) override { log.push_back("effect " + Narrow(name)); }
    void OnUserInputActionDone(int32_t id) override { log.push_back("tutorial " + std::to_string(id)); }

    std::vector<std::string> log;
    std::map<int32_t, bool> pinned;
    bool textEntry = false;
    bool debugMenu = false;
    bool frontEnd = false;
    int32_t slotAction = -1;
    int32_t mode = 0;
    bool paused = false;
    ClientConnection connection = ClientConnection::Disconnected;
};

class ActionWorld : public SelectionWorld {
public:
    static constexpr Platform::InputKey kKey = Platform::InputKey::Home;

    void SetUp() override
    {
        SelectionWorld::SetUp();
        input.callback = &dispatcher;
        EconomyData& economy = GetGameplayConstants().economy;
        savedCounts_[0] = economy.buildCountSmallPerButtonPress;
        savedCounts_[1] = economy.buildCountLargePerButtonPress;
        economy.buildCountSmallPerButtonPress = 1;
        economy.buildCountLargePerButtonPress = 5;
    }
    void TearDown() override
    {
        EconomyData& economy = GetGameplayConstants().economy;
        economy.buildCountSmallPerButtonPress = savedCounts_[0];
        economy.buildCountLargePerButtonPress = savedCounts_[1];
        SelectionWorld::TearDown();
    }

    void Select(const std::vector<Entity*>& entities)
    {
        selection.SelectOnly(nullptr);
        for (Entity* entity : entities)
            selection.Add(entity);
    }
    // The key bound to the action alone is tapped, with the modifier held
    // when asked; what it sent.
    std::vector<std::string> Press(int32_t id, bool modifier = false)
    {
        input.ClearMappings(id);
        input.AddMapping(id, kDeviceKeyboard, static_cast<int32_t>(kKey), modifier, modifier, modifier);
        Platform::RecordingInputSource source;
        if (modifier)
            source.PressKey(Platform::InputKey::Modifier);
        source.TapKey(kKey);
        if (modifier)
            source.ReleaseKey(Platform::InputKey::Modifier);
        commands.sent.clear();
        input.Update(source);
        input.ClearMappings(id);
        return commands.sent;
    }
    // "{name}" in the text becomes the id of the entity so named.
    std::string WithIds(std::string text) const
    {
        const std::pair<const char*, Entity*> names[] = {
            {"{planet}", planet},         {"{cruiser}", cruiser},   {"{lancer}", lancer},
            {"{colony}", colony},         {"{enemy}", enemy},       {"{enemyCruiser}", enemyCruiser},
            {"{civicHub}", civicHub},     {"{gunTower}", gunTower}, {"{starBase}", starBase},
            {"{constructor}", constructor},
        };
        for (const auto& [name, entity] : names) {
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, std::string(name).size(), std::to_string(entity->id));
        }
        return text;
    }

    UserInputSystem input;
    CapturedCommands commands;
    RecordedActionHost host;
    ActionDispatcher dispatcher{selection, scenario.World(), commands, host, input};

private:
    int32_t savedCounts_[2] = {};
};

} // namespace Tarv::TestKit
