/*
 * Lets a host type a game name and password, and locks both entries while this machine is
 * connected or serving. The entries and the name format are filled from the registered definition,
 * so RegisterDef comes before FillDefaultGameName can do anything. The entries hold the only copy
 * of the texts, and HasValidGameName judges the name straight from its entry.
 */
#include "frontend/setup/GameNameAndPasswordEntryWindow.h"

#include "archive/ArchiveFields.h"
#include "foundation/text/Format.h"
#include "net/system/NetworkSystem.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <algorithm>
#include <string>

namespace Tarv {

void GameNameAndPasswordEntryWindow::Def::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"gameNameTextEntry", window.gameNameTextEntry);
    fields(u"gamePasswordTextEntry", window.gamePasswordTextEntry);
    fields(u"gameNameFormat", window.gameNameFormat);
}

GameNameAndPasswordEntryWindow::GameNameAndPasswordEntryWindow(NetworkSystem& networkSystem,
                                                               ScreenTextEntryDef& entryDef)
    : ScreenWindow(u"GameNameAndPasswordEntryWindow"), network(networkSystem),
      gameNameTextEntry(u"gameNameTextEntry", entryDef, nullptr, kEntryLength),
      gamePasswordTextEntry(u"gamePasswordTextEntry", entryDef, nullptr, kEntryLength)
{
    gamePasswordTextEntry.textEntry.isPassword = true;
    AddChild(gameNameTextEntry);
    AddChild(gamePasswordTextEntry);
}

// The registered definition refers back to this window, so it is withdrawn first. The entries are
// members and die before the base class does, so they are detached here while they still exist.
GameNameAndPasswordEntryWindow::~GameNameAndPasswordEntryWindow()
{
    if (defs_)
        defs_->Unregister(def);
    RemoveAllChildren();
}

void GameNameAndPasswordEntryWindow::RegisterDef(WindowDefs& defs)
{
    defs_ = &defs;
    defs.Register(def, this, kDefName);
}

bool GameNameAndPasswordEntryWindow::HasValidGameName() const
{
    const std::u16string_view name = GameName();
    // Only the space character counts as blank: "   " fails, and so does an empty name, while " a
    // " passes.
    return std::any_of(name.begin(), name.end(), [](char16_t c) { return c != u' '; });
}

void GameNameAndPasswordEntryWindow::FillDefaultGameName()
{
    // An empty format leaves the flag set, so a call made before the definition is read does not
    // use up the one default name.
    if (!needsDefaultName || gameNameFormat.IsEmpty())
        return;
    needsDefaultName = false;
    const char16_t* format = LookUpText(gameNameFormat.View());
    const std::u16string player = network.GetQORPlayerName();
    // The format comes from data: one that does not take the name as its
    // one text gives the name alone.
    gameNameTextEntry.textEntry.SetText(FormatStringChecked(format ? format : u"%s", u"%s", player.c_str()));
}

bool GameNameAndPasswordEntryWindow::IsWindowEnabled(Window& child)
{
    if (&child != &gameNameTextEntry && &child != &gamePasswordTextEntry)
        return ScreenWindow::IsWindowEnabled(child);
    // Both conditions must hold: a client that is still connecting locks the entries just as a
    // started server does.
    return network.Client().GetConnectionState() == ClientConnectionState::Disconnected &&
           !network.Server().IsStarted();
}

void GameNameAndPasswordEntryWindow::Render(const Point&)
{
    if (GetWindowDebugSwitches().showWindowAreas)
        GetWindowPainter().PaintRectangleBorder(Color::Named(static_cast<NamedColor>(137)), area, 1);
}

} // namespace Tarv
