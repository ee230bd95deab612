#pragma once
// The panel of a host tab that names the game and sets its password: two
// entries of at most 20 characters, both disabled while this machine is
// connecting, connected or serving a game. The first time its tab opens in
// a run it offers a game name made from the player's name.
//
// Its place is the "area" of its owner's definition; its entries and the
// default name's format are the definition "GameNameAndPasswordEntry"
// (Def): "gameNameTextEntry", "gamePasswordTextEntry", "gameNameFormat".
// Entry areas are measured from the panel's top-left corner.

#include "foundation/text/FixedString.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class NetworkSystem;
class WindowDefs;

class GameNameAndPasswordEntryWindow final : public ScreenWindow {
public:
    static constexpr std::u16string_view kDefName = u"GameNameAndPasswordEntry";
    static constexpr int32_t kEntryLength = 20;
    static constexpr int32_t kTextCapacity = 256;

    struct Def final : WindowDef {
        Def(GameNameAndPasswordEntryWindow& owner) : window(owner) {}
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        GameNameAndPasswordEntryWindow& window;
    };

    GameNameAndPasswordEntryWindow(NetworkSystem& network, ScreenTextEntryDef& entryDef);
    ~GameNameAndPasswordEntryWindow() override;
    GameNameAndPasswordEntryWindow(const GameNameAndPasswordEntryWindow&) = delete;
    GameNameAndPasswordEntryWindow& operator=(const GameNameAndPasswordEntryWindow&) = delete;

    // The definition stays registered until the window goes.
    void RegisterDef(WindowDefs& defs);

    std::u16string_view GameName() const { return gameNameTextEntry.textEntry.Text(); }
    std::u16string_view Password() const { return gamePasswordTextEntry.textEntry.Text(); }
    // Not empty and not spaces alone.
    bool HasValidGameName() const;
    // Once a run: the format filled with the player's name.
    void FillDefaultGameName();

    bool IsWindowEnabled(Window& child) override;
    void Render(const Point& cursor) override;

    NetworkSystem& network;
    Def def{*this};
    ScreenTextEntry gameNameTextEntry;
    ScreenTextEntry gamePasswordTextEntry;
    FixedString<kTextCapacity> gameNameFormat;
    bool needsDefaultName = true;

private:
    WindowDefs* defs_ = nullptr;
};

} // namespace Tarv
