#include "ui/debug/DebugOverlay.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "foundation/DebugTextRender.h"
#include "foundation/Timer.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "game/commands/CommandIds.h"
#include "game/core/Game.h"
#include "input/Selection.h"
#include "net/lobby/QORClient.h"
#include "net/system/NetworkSystem.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSimulation.h"
#include "player/setup/PlayerSetup.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/debug/DebugMenu.h"
#include "ui/debug/GameDebugMenu.h"
#include "ui/debug/ProfilerCard.h"

namespace Tarv {

namespace {

using Lines = DebugTextRender::StringList;

void Draw(const Lines& lines, Point at, int32_t corner, bool split = false)
{
    DebugTextRender::DrawStrings(at, lines, corner, split, u':');
}

// Draws the list at (0, y) from the right edge, then empties it.
void DrawAndEmpty(Lines& lines, int32_t y)
{
    Draw(lines, Point{0, y}, DebugTextRender::kAlignRight);
    lines.Clear();
}

// Turns a one-shot trigger off; true when it was on.
bool TakeTrigger(DebugMenu& engine, int32_t item)
{
    if (!engine.GetBool(item))
        return false;
    engine.Item(item).SetBool(false);
    return true;
}

void ApplySelectedBuff(const DebugMenuContext& context, DebugMenu& engine)
{
    const FixedString<256> name = DefinitionNameAtPosition(engine.GetInt(kDebugApplyBuffSelectType));
    if (!context.selection || name.IsEmpty())
        return;
    EntityDefName buffName(name.View());
    Entity* localPlayer = context.LocalPlayer() ? &context.LocalPlayer()->Self() : nullptr;
    for (Entity* entity : context.selection->Entities()) {
        if (IBuffContainer* buffs = entity->GetIBuffContainer())
            buffs->ApplyBuff(buffName, nullptr, localPlayer, nullptr, nullptr, 0, 10000.0f, 0.0f);
    }
}

void ToggleSelectedRings(const DebugMenuContext& context)
{
    if (!context.selection)
        return;
    for (Entity* entity : context.selection->Entities()) {
        if (IPlanet* planet = entity->GetIPlanet())
            planet->hasRings = !planet->hasRings;
    }
}

void DrawTimes(const Game& game)
{
    Lines lines;
    DebugTextRender::Print(lines, u"RealTime        : %f", static_cast<double>(Platform::TickCountMs()) / 1000.0);
    DebugTextRender::Print(lines, u"");
    DebugTextRender::Print(lines, u"GameTime        : %f", game.gameTimeSeconds);
    DebugTextRender::Print(lines, u"GameTick        : %d", game.gameTimeTick);
    DebugTextRender::Print(lines, u"TicksQueued     : %d", game.Pacing().ticksAvailable);
    DebugTextRender::Print(lines, u"TotalTicksQueued: %d", game.Pacing().ticksGranted);
    Draw(lines, Point{5, 30}, DebugTextRender::kAlignLeft, true);
}

void DrawMemory()
{
    DebugTextRender::ShowMemoryReport();
    Lines lines;
    DebugTextRender::Print(lines, u"ENGINE_DEFINE__COMPILE_IN_DEBUG_STATS not #defined.");
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignRight);
}

void AddPlayerLine(Lines& lines, Game& game, const NetworkSystem* network, int32_t slot)
{
    const Galaxy& galaxy = game.GetGalaxy();
    const PlayerSetupSlot& setup = galaxy.Players().GetPlayerSetup().slots[slot];
    const PlayerFacet* player = GetPlayerFacet(galaxy.Players().GetNormalPlayer(slot));
    const bool local = slot == galaxy.GetLocalPlayerIndex();
    if (!player || !setup.IsOccupied()) {
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Gray), u"-");
        return;
    }
    if (setup.status == PlayerSlotStatus::AI) {
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(local ? NamedColor::Green : NamedColor::LightGray),
                                    u"%-*s %s", 20, player->name, player->ai.isPlayerAIControlActive ? u"AI" : u"NotAI");
        return;
    }
    const uint32_t networkId = setup.networkPlayerID;
    const uint32_t ownId = network ? network->LocalNetworkId() : 0;
    const PlayerSimulation* simulation = game.PlayerSync(slot);
    const std::u16string delta = local || networkId == ownId || !simulation
                                     ? std::u16string()
                                     : FormatString(u"%d", simulation->ticksBehind);
    const float latency = network ? network->RoundTripSeconds(networkId) : 0.0f;
    const NamedColor colour = local ? NamedColor::Green : networkId == ownId ? NamedColor::Red : NamedColor::Yellow;
    DebugTextRender::PrintPlain(lines, OpaqueNamedColor(colour), u"%-*s %-10d %-10d %-10s %-10.0f %-10.0f", 20,
                                player->name, networkId, simulation ? simulation->lastReportedTick : -1, delta,
                                (simulation ? simulation->averageTickTime : 0.0f) * 10000.0f, latency * 1000.0f);
}

void DrawNetworkState(const DebugMenuContext& context, const QORClient* lobby)
{
    Lines lines;
    DebugTextRender::Print(lines, u"QORClient  - %s", lobby ? lobby->GetStatusText() : std::u16string());
    DebugTextRender::Print(lines, u"");
    NetworkSystem* network = context.network;
    DebugTextRender::Print(lines, u"GameServer - %s", network ? network->Server().GetStatusText() : std::u16string());
    DebugTextRender::Print(lines, u"GameClient - %s", network ? network->Client().GetStatusText() : std::u16string());
    DebugTextRender::Print(lines, u"");
    if (network)
        DebugTextRender::Print(lines, u"%s", network->GetMigrationStatusText());
    DebugTextRender::Print(lines, u"");
    Game* game = context.game;
    if (!game || !game->isGameRunning) {
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Red), u"Simulation not started...");
    } else {
        DebugTextRender::Print(lines, u"%-*s %-10s %-10s %-10s %-10s %-10s", 20, u"", u"PlayerId", u"Tick",
                               u"TickDelta", u"SimUpdate", u"Latency");
        for (int32_t slot = 0; slot < kDebugPlayerSlotCount; ++slot)
            AddPlayerLine(lines, *game, network, slot);
        DebugTextRender::Print(lines, u"");
        DebugTextRender::Print(lines, u"QueuedUpdates                      : %d", game->Pacing().ticksAvailable);
        DebugTextRender::Print(lines, u"WaitingForQueuedUpdates            : %d", game->Pacing().stallFrameCount);
        DebugTextRender::Print(lines, u"");
    }
    Draw(lines, Point{5, 30}, DebugTextRender::kAlignLeft);
}

void DrawCommands(Game& game)
{
    const CommandSystem& commands = game.Commands();
    Lines lines;
    DebugTextRender::Print(lines, u"OutBytes: %d", commands.bytesSent);
    DebugTextRender::Print(lines, u"InBytes : %d", commands.bytesReceived);
    DebugTextRender::Print(lines, u"%-40s %-10s %-10s", u"", u"In", u"Out");
    for (int32_t id = 0; id < kCommandIdCount; ++id)
        DebugTextRender::Print(lines, u"%-40s %-10d %-10d", GetCommandName(id), commands.receivedCount[id],
                               commands.sentCount[id]);
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignRight);
}

void DrawEntityInternals(const Entity& entity)
{
    Lines lines;
    DebugTextRender::Print(lines, u"Def: %s", entity.definition ? entity.definition->name.View() : u"");
    const IPlayerOwned* owned = const_cast<Entity&>(entity).GetIPlayerOwned();
    DebugTextRender::Print(lines, u"ID: %d Owner: %d", entity.id, owned ? owned->GetPlayerIndex() : -1);
    Draw(lines, Point{10, 10}, DebugTextRender::kAlignBottom);
}

} // namespace

void RunDebugMenuActions(GameDebugMenu& menu)
{
    DebugMenu& engine = GetDebugMenu();
    if (TakeTrigger(engine, kDebugApplyBuffDoAction))
        ApplySelectedBuff(menu.context, engine);
    // Moving the selection along its axes needs the spatial writes of the
    // input layer's selection tools; the triggers are still taken.
    TakeTrigger(engine, kDebugTranslateCross);
    TakeTrigger(engine, kDebugTranslateForward);
    TakeTrigger(engine, kDebugTranslateUp);
    if (TakeTrigger(engine, kDebugTogglePlanetHasRings))
        ToggleSelectedRings(menu.context);
    // A change of "IgnoreWinLostConditions" reaches the victory check; the
    // check's own switch is left alone otherwise.
    const bool ignore = engine.GetBool(kDebugIgnoreWinLostConditions);
    if (ignore != menu.ignoreWinLostConditionsSeen) {
        menu.ignoreWinLostConditionsSeen = ignore;
        VictoryCheckSuspended() = ignore;
    }
}

void DrawDebugOverlay(GameDebugMenu& menu, const QORClient* lobby)
{
    WindowDebugSwitches& windowSwitches = GetWindowDebugSwitches();
    if (menu.showBrushesRendered.Value())
        DrawAndEmpty(windowSwitches.brushesRendered, 100);
    if (menu.showBrushesUnderCursor.Value())
        DrawAndEmpty(windowSwitches.brushesUnderCursor, 0);
    if (menu.showFPS.Value())
        GetCore().DrawFrameRate();
    if (menu.showTimes.Value() && menu.context.game)
        DrawTimes(*menu.context.game);
    GetProfilerCard().SetShown(menu.showProfiler.Value());
    if (menu.showMemory.Value())
        DrawMemory();
    if (menu.showEntityTypeCounts.Value() && menu.context.GetGalaxy()) {
        Lines counts;
        menu.context.GetGalaxy()->DebugPrintTypeCounts(counts);
        DrawAndEmpty(counts, 100);
    }
    if (menu.showNetworkState.Value())
        DrawNetworkState(menu.context, lobby);
    if (menu.showCommands.Value() && menu.context.game)
        DrawCommands(*menu.context.game);
    const Entity* primary = menu.context.PrimaryEntity();
    if (menu.showEntityInternals.Value() && primary)
        DrawEntityInternals(*primary);
    for (DumpRenderingDebugMenuItem* item :
         {&menu.dumpIconRendering, &menu.dumpIconOverlayRendering, &menu.dumpWindowRendering})
        item->Close();
    GetDebugMenu().UpdateAndDraw();
}

} // namespace Tarv
