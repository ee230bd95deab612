/*
 * Draws the debug pages switched on in the game debug menu and carries out the menu's one-shot
 * actions. RunDebugMenuActions takes the engine menu's triggers and changes game state, while
 * DrawDebugOverlay tests the page switches and calls the matching helpers. A typical helper fills
 * a local list of lines from live game state and hands it to Draw, so its page is rebuilt on each
 * call. What a page can show hangs on the menu's context: the game, network, selection, camera and
 * main view are each tested for null before use. The player, research and planet pages follow the
 * owner of the primary selected entity. The pages sit at fixed screen points, so those sharing a
 * corner overlap when switched on together.
 */
#include "ui/debug/DebugOverlay.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/player/TargetSearches.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IName.h"
#include "facets/presentation/MainViewIcons.h"
#include "input/camera/CameraSystem.h"
#include "input/mainview/MainViewClassification.h"
#include "player/knowledge/PlanetPredicates.h"
#include "ai/missions/MissionManagement.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/ISpatial.h"
#include "galaxy/PirateRaidSystem.h"
#include "galaxy/market/Market.h"
#include "media/display/DisplayManager.h"
#include "media/render/PixelFormat.h"
#include "media/scene/DustCloudsDef.h"
#include "media/scene/SceneCamera.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/LinearPathEffect.h"
#include "particles/simulation/ParticleReport.h"
#include "ui/MainWindow.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/movement/IMove.h"
#include "facets/squads/ISquadOwner.h"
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
#include "player/PlayerAI.h"
#include "player/PlayerFacet.h"
#include "player/PlayerResearch.h"
#include "player/PlayerSimulation.h"
#include "player/setup/PlayerSetup.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/debug/DebugMenu.h"
#include "ui/debug/GameDebugMenu.h"
#include "ui/debug/ProfilerCard.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

using Lines = DebugTextRender::StringList;

// The colon is the split character handed over with each list. DrawTimes and DrawDisplaySetup ask
// for the split, since their lines are a label, a colon and a value.
void Draw(const Lines& lines, Point at, int32_t corner, bool split = false)
{
    DebugTextRender::DrawStrings(at, lines, corner, split, u':');
}

// Draws the list at (0, y) from the right edge, then empties it.
void DrawAndEmpty(Lines& lines, int32_t y)
{
    Draw(lines, Point{0, y}, DebugTextRender::kAlignRight);
    // The brush lists belong to the window switches and outlive this call, so lines left in them
    // would be drawn again next time.
    lines.Clear();
}

// Turns a one-shot trigger off; true when it was on.
bool TakeTrigger(DebugMenu& engine, int32_t item)
{
    if (!engine.GetBool(item))
        return false;
    // Cleared before the caller acts, so that one press gives one action instead of one per call.
    engine.Item(item).SetBool(false);
    return true;
}

// The menu holds a position among the definitions, which is turned into a name here. An empty name
// or a missing selection ends the action with nothing applied.
void ApplySelectedBuff(const DebugMenuContext& context, DebugMenu& engine)
{
    const FixedString<256> name = DefinitionNameAtPosition(engine.GetInt(kDebugApplyBuffSelectType));
    if (!context.selection || name.IsEmpty())
        return;
    EntityDefName buffName(name.View());
    // The local player's own entity is passed along with the buff. Without a local player this is
    // null and the buff is applied all the same.
    Entity* localPlayer = context.LocalPlayer() ? &context.LocalPlayer()->Self() : nullptr;
    for (Entity* entity : context.selection->Entities()) {
        // Selected entities without a buff container are passed over, so a mixed selection is
        // fine.
        if (IBuffContainer* buffs = entity->GetIBuffContainer())
            buffs->ApplyBuff(buffName, nullptr, localPlayer, nullptr, nullptr, 0, 10000.0f, 0.0f);
    }
}

// Each planet flips its own flag, so a mixed selection stays mixed: two planets with rings and one
// without become one with and two without.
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
    // The platform's tick count is in milliseconds, so 90500 shows as 90.5 seconds. It is a
    // separate clock from the game time below.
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
    // This line is fixed text and does not depend on what the report call above does.
    DebugTextRender::Print(lines, u"ENGINE_DEFINE__COMPILE_IN_DEBUG_STATS not #defined.");
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignRight);
}

// Every definition created at least once, most created first; ties keep
// the manifest's order.
void DrawCreateCounts()
{
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    // Holds borrowed pointers to the manifest's definitions, used only within this call.
    std::vector<const EntityDef*> created;
    for (const EntityManifest& entry : definitions->Manifest()) {
        // A manifest entry may have no definition, so the pointer is tested before the count is
        // read.
        if (entry.definition && entry.definition->createdCount > 0)
            created.push_back(entry.definition);
    }
    // The stable sort is what keeps ties in manifest order: counts 3, 7, 3 become 7, then the
    // first 3, then the second. A plain sort could swap the two.
    std::stable_sort(created.begin(), created.end(),
                     [](const EntityDef* a, const EntityDef* b) { return a->createdCount > b->createdCount; });
    Lines lines;
    for (const EntityDef* definition : created)
        DebugTextRender::Print(lines, u"%-50s %d", definition->name.View(), definition->createdCount);
    Draw(lines, Point{20, 20}, DebugTextRender::kAlignLeft);
}

// Adds one row of the network table. A computer player's row stops after the control state; the
// other occupied slots fill the columns whose widths match the header in DrawNetworkState, so the
// two must change together.
void AddPlayerLine(Lines& lines, Game& game, const NetworkSystem* network, int32_t slot)
{
    const Galaxy& galaxy = game.GetGalaxy();
    const PlayerSetupSlot& setup = galaxy.Players().GetPlayerSetup().slots[slot];
    const PlayerFacet* player = GetPlayerFacet(galaxy.Players().GetNormalPlayer(slot));
    const bool local = slot == galaxy.GetLocalPlayerIndex();
    // Both a player and an occupied setup slot are needed, as the rows below read from each. The
    // dash keeps the row in place, so the row's position still tells the slot.
    if (!player || !setup.IsOccupied()) {
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Gray), u"-");
        return;
    }
    if (setup.status == PlayerSlotStatus::AI) {
        // The star in the format takes its width from the argument 20, which pads the name to the
        // same column as in the header.
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(local ? NamedColor::Green : NamedColor::LightGray),
                                    u"%-*s %s", 20, player->name, player->ai.isPlayerAIControlActive ? u"AI" : u"NotAI");
        return;
    }
    const uint32_t networkId = setup.networkPlayerID;
    // With no network the own id counts as 0, and the latency further down is 0 as well.
    const uint32_t ownId = network ? network->LocalNetworkId() : 0;
    const PlayerSimulation* simulation = game.PlayerSync(slot);
    // The tick lag is left blank for the local slot, for a slot carrying this machine's own
    // network id, and where there is no simulation record to read it from.
    const std::u16string delta = local || networkId == ownId || !simulation
                                     ? std::u16string()
                                     : FormatString(u"%d", simulation->ticksBehind);
    const float latency = network ? network->RoundTripSeconds(networkId) : 0.0f;
    // The order of the tests matters: the local slot is green even though its id may equal the own
    // id. Red is left for a different slot with that same id, yellow for the remaining ones.
    const NamedColor colour = local ? NamedColor::Green : networkId == ownId ? NamedColor::Red : NamedColor::Yellow;
    // The scaling makes small figures readable without decimals: an average tick time of 0.0123
    // shows as 123, and a round trip of 0.085 seconds shows as 85 milliseconds. A last tick of -1
    // means there is no simulation record.
    DebugTextRender::PrintPlain(lines, OpaqueNamedColor(colour), u"%-*s %-10d %-10d %-10s %-10.0f %-10.0f", 20,
                                player->name, networkId, simulation ? simulation->lastReportedTick : -1, delta,
                                (simulation ? simulation->averageTickTime : 0.0f) * 10000.0f, latency * 1000.0f);
}

// The lobby client and the network may both be null; their labels are then printed with an empty
// status, so the lines above the table keep their places.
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
    // The player table and the pacing figures read the galaxy and the game, so they are shown only
    // for a running game; otherwise a red notice takes their place.
    if (!game || !game->isGameRunning) {
        DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Red), u"Simulation not started...");
    } else {
        // The empty first heading is 20 wide and stands over the player names.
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
    // Command ids run from 0 without gaps in this loop, so a command never sent or received still
    // gets its row, with zeros.
    for (int32_t id = 0; id < kCommandIdCount; ++id)
        DebugTextRender::Print(lines, u"%-40s %-10d %-10d", GetCommandName(id), commands.receivedCount[id],
                               commands.sentCount[id]);
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignRight);
}

// One line across the screen's middle in the colour.
void DrawCenteredBanner(std::u16string_view text, NamedColor colour)
{
    Lines lines;
    DebugTextRender::PrintPlain(lines, OpaqueNamedColor(colour), u"%s", text);
    const IntSize size = DebugTextRender::MeasureStrings(lines);
    // The vertical place is the screen's middle less half the text's height: a screen 1080 high
    // and a text 20 high give 540 - 10 = 530.
    Draw(lines, Point{size.width / 2, GetCore().height / 2 - size.height / 2}, DebugTextRender::kAlignCentre);
}

// An index without a player, or a missing galaxy, gives an empty name, so the caller can still
// print the index beside it.
std::u16string PlayerNameAt(const Galaxy* galaxy, int32_t index)
{
    const PlayerFacet* player = galaxy ? GetPlayerFacet(galaxy->Players().GetPlayer(index)) : nullptr;
    return std::u16string(player ? player->name.View() : u"");
}

// This banner has no menu switch: the overlay calls it whenever there is a game, and it stays on
// screen for as long as the error record is marked as detected.
void DrawSyncError(const Game& game)
{
    // The casts are there only to reach accessors that need a non-const game; nothing is changed
    // through them.
    const SyncErrorInfo& error = const_cast<Game&>(game).Sync().errorInfo;
    if (!error.isDetected)
        return;
    const Galaxy* galaxy = &const_cast<Game&>(game).GetGalaxy();
    DrawCenteredBanner(FormatString(u"Sync Error detected between %s:%d and %s:%d at tick:%d",
                                    PlayerNameAt(galaxy, error.playerIndexA), error.playerIndexA,
                                    PlayerNameAt(galaxy, error.playerIndexB), error.playerIndexB, error.tick),
                       NamedColor::Red);
}

// The first two selected entities' debug names and the gap between their
// surfaces.
void DrawDistance(const Selection& selection)
{
    const Entity* pair[2] = {};
    int32_t taken = 0;
    for (const Entity* entity : selection.Entities()) {
        // Stops before a third entity is stored, which would write past the end of the pair.
        if (taken == 2)
            break;
        pair[taken++] = entity;
    }
    // Nothing is drawn for fewer than two entities, or when either has no place in space. The
    // count is tested first, so a null entry is not followed.
    if (taken < 2 || !pair[0]->GetISpatial() || !pair[1]->GetISpatial())
        return;
    const ISpatial& a = *pair[0]->GetISpatial();
    const ISpatial& b = *pair[1]->GetISpatial();
    // The distance between the centres less both radii: centres 1000 apart with radii 200 and 150
    // give 650. The result is negative when the two spheres overlap.
    const float gap = Vector3Length(a.GetBasis().position.GetOffsetTo(b.GetBasis().position)) - a.GetRadius() -
                      b.GetRadius();
    // Each name has its own buffer because both are read in the single format call below; a shared
    // one would hold only the name written last.
    char16_t first[Entity::kDebugNameCapacity];
    char16_t second[Entity::kDebugNameCapacity];
    DrawCenteredBanner(FormatString(u"%s -> %s = %.f", std::u16string_view(pair[0]->FormatDebugName(first)),
                                    std::u16string_view(pair[1]->FormatDebugName(second)), gap),
                       NamedColor::Red);
}

// No sound device is open in this build: the device's figures are 0.
void DrawSounds()
{
    const SoundSystem& sounds = GetSoundSystem();
    int32_t channels = 0;
    // Counts just the playing sounds that hold a voice, so this figure can be lower than the
    // number of sounds printed further down.
    for (int32_t i = 0; i < sounds.PlayingCount(); ++i)
        channels += sounds.PlayingAt(i)->HoldsVoice() ? 1 : 0;
    Lines lines;
    DebugTextRender::Print(lines, u"CPUUsage: %f", 0.0);
    DebugTextRender::Print(lines, u"ChannelsPlaying: %d", channels);
    DebugTextRender::Print(lines, u"SoftwareChannels: %d", 0);
    DebugTextRender::Print(lines, u"2DHardWareChannels: %d", 0);
    DebugTextRender::Print(lines, u"3DHardWareChannels: %d", 0);
    DebugTextRender::Print(lines, u"Channels: %d", 0);
    DebugTextRender::Print(lines, u"Sounds: %d", sounds.PlayingCount());
    DebugTextRender::Print(lines, u"");
    DebugTextRender::Print(lines, u"%-30s Channel Volume", u"");
    for (int32_t i = 0; i < sounds.PlayingCount(); ++i) {
        const Sound& sound = *sounds.PlayingAt(i);
        // A sound without data keeps its row, with a blank name, so the rows still add up to the
        // playing count.
        DebugTextRender::Print(lines, u"%-30s %d %f", sound.data ? sound.data->name.View() : u"", sound.voice,
                               sound.volume);
    }
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
}

// Each line of a text of several lines.
void PrintEachLine(Lines& lines, std::u16string_view text)
{
    while (!text.empty()) {
        const size_t end = text.find(u'\n');
        // When no line break is left the end is npos and the cut takes the whole rest. The text
        // goes through a format of its own, so percent signs in it are printed and not read as
        // formats.
        DebugTextRender::Print(lines, u"%s", text.substr(0, end));
        // The step past the break keeps empty lines in the middle but adds none for a break at the
        // very end: "A", break, break, "B" gives three lines, while "A", break gives one.
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    }
}

// The build planner's credits by build type and each type's share of all
// spent (0 while nothing was).
void DrawSpending(const PlayerBuildAI& build)
{
    float total = 0.0f;
    // The whole sum is needed before the first line can be printed, hence a loop of its own ahead
    // of the one below.
    for (const float credits : build.spending)
        total += credits;
    Lines lines;
    for (int32_t type = 0; type < PlayerBuildAI::kSpendingTypeCount; ++type) {
        const float credits = build.spending[type];
        // The share is a fraction and not a percentage: 300 and 100 credits show as 0.75 and 0.25.
        // The test on the total avoids dividing by zero before anything is spent.
        DebugTextRender::Print(lines, u"%s %.0f %.02f", EnumName(static_cast<AISpendingType>(type)), credits,
                               total > 0.0f ? credits / total : 0.0f);
    }
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
}

// The view points into the definition's name and copies nothing, so it must not be kept longer
// than the definition. An entity without a definition gives an empty view.
std::u16string_view DefinitionName(const Entity& entity)
{
    return entity.definition ? entity.definition->name.View() : std::u16string_view();
}

// A list planner's entries by definition name, priority list first.
void AddEntryNames(Lines& lines, const Color& colour, const EntityList& priority, const EntityList& extra)
{
    for (const EntityList* list : {&priority, &extra}) {
        for (const Entity* entry : *list)
            DebugTextRender::PrintPlain(lines, colour, u"%s", DefinitionName(*entry));
    }
}

// One planner's block of the build lists.
void AddPlannerBlock(Lines& lines, const Color& colour, BuildAI& ai, int32_t planner)
{
    // The planner number picks the record to read: 0 ships, 1 research, then the planet module
    // planners, the planet upgrades and the bounty. The tests run in that order, and the range
    // test for the modules relies on 0 and 1 being dealt with first.
    const PlayerBuildAI& record = ai.Record();
    if (planner == 0) {
        AddEntryNames(lines, colour, record.buildShipsAI.priorityBuildList, record.buildShipsAI.extraBuildList);
    } else if (planner == 1) {
        AddEntryNames(lines, colour, record.buildResearchAI.priorityBuildList, record.buildResearchAI.extraBuildList);
    } else if (planner < BuildAI::kPlanetUpgradePlanner) {
        // Module planners start at number 2, so planner 2 reads entry 0 and planner 3 reads entry
        // 1.
        const BuildModulesState& modules = record.buildPlanetModulesAI[planner - 2];
        AddEntryNames(lines, colour, modules.priorityBuildList, modules.extraBuildList);
    } else if (planner == BuildAI::kPlanetUpgradePlanner) {
        const BuildPlanetUpgradesState& upgrades = record.buildPlanetUpgradesAI;
        // The upgrade lists hold path types and not entities, so they cannot go through
        // AddEntryNames; the order is the same, priority list first.
        for (const auto* list : {&upgrades.priorityBuildList, &upgrades.extraBuildList}) {
            for (const PlanetUpgradePathType type : *list)
                DebugTextRender::PrintPlain(lines, colour, u"%s", EnumName(type));
        }
    } else if (planner == BuildAI::kBountyPlanner) {
        // Without a priority build the block stays empty, but its column on the screen remains
        // reserved.
        if (ai.Bounty().HasPriorityBuild())
            DebugTextRender::PrintPlain(lines, colour, u"Bounty: BidCount: %d", record.buildBountyAI.bidCount);
    } else {
        // Takes every planner number not matched above, so a newly added planner would end up here
        // until it gets a branch. It shows a count worked out from the player and not a list.
        const int32_t count = BuildPlanning::StyleCount(ai.Player(), AIBuildType::UpgradeStarBase);
        if (count > 0)
            DebugTextRender::PrintPlain(lines, colour, u"StarBaseUpgrade Count: %d", count);
    }
}

// The player's AI style, then each planner's block 300 pixels right of
// the last, the one holding the turn in yellow.
void DrawBuildLists(PlayerFacet& player)
{
    constexpr int32_t kBlockSpacing = 300;
    Lines style;
    DebugTextRender::Print(style, u"%s", EnumName(BuildPlanning::Style(player)));
    Draw(style, Point{5, 5}, DebugTextRender::kAlignLeft);
    BuildAI ai(player);
    for (int32_t planner = 0; planner < PlayerBuildAI::kPlannerCount; ++planner) {
        const NamedColor colour = planner == ai.Record().currentPlanner ? NamedColor::Yellow : NamedColor::White;
        // Each planner needs a list of its own because the blocks are drawn at different points.
        Lines block;
        AddPlannerBlock(block, OpaqueNamedColor(colour), ai, planner);
        // Planner 0 starts at x = 5 and planner 2 at 5 + 2 * 300 = 605. Starting at y = 20 leaves
        // room for the style line at y = 5.
        Draw(block, Point{5 + planner * kBlockSpacing, 20}, DebugTextRender::kAlignLeft);
    }
}

// Each field's labs built and built or queued, then its queued subjects.
void DrawResearch(const PlayerResearch& research)
{
    Lines lines;
    for (int32_t field = 0; field < kResearchFieldCount; ++field) {
        const ResearchFieldInfo& info = research.GetFieldInfo(static_cast<ResearchField>(field));
        // The second figure includes the first: two labs built and one queued read as C:2 C+Q:3.
        DebugTextRender::Print(lines, u"%s Labs: C:%d C+Q:%d", EnumName(static_cast<ResearchField>(field)),
                               info.builtModuleCount, info.builtAndQueuedModuleCount);
        for (const Entity* subject : research.upgradeQueues[field])
            DebugTextRender::Print(lines, u"%s", DefinitionName(*subject));
    }
    Draw(lines, Point{10, 10}, DebugTextRender::kAlignBottom);
}

// The owner of the entity in the menu's galaxy; null for none.
PlayerFacet* OwnerOf(const GameDebugMenu& menu, const Entity* entity)
{
    // Ownership is looked up by player index in the current galaxy, so without a galaxy or an
    // entity there is no owner. Callers must test the result.
    Galaxy* galaxy = menu.context.GetGalaxy();
    return galaxy && entity ? GetPlayerFacet(galaxy->Players().GetPlayer(GetEntityPlayerIndex(entity))) : nullptr;
}

// Each resource held, then with what pending commands reserve; the
// population and the supply the ships take of the most allowed.
void DrawEconomy(const PlayerEconomy& economy)
{
    // The names stand in the order of the resource indexes. If the resource count grew, the new
    // entry would have an empty name until one is added here.
    constexpr std::u16string_view kNames[kResourceCount] = {u"Credits", u"Metal", u"Crystal"};
    Lines lines;
    for (int32_t resource = 0; resource < kResourceCount; ++resource)
        DebugTextRender::Print(lines, u"%-8s: %.0f (%.0f)", kNames[resource], economy.GetResource(resource, false),
                               economy.GetResource(resource, true));
    DebugTextRender::Print(lines, u"Population: %.0f", economy.population);
    DebugTextRender::Print(lines, u"SupplySlots: %.0f / %.0f", economy.shipSlots.GetSupplySlotsUsedByShips(true),
                           economy.shipSlots.maxSupplySlots);
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
}

// The player pages of the primary entity's owner (no player screen names
// another yet).
void DrawPlayerPages(GameDebugMenu& menu, const Entity* primary)
{
    // With nothing selected, or no owner found, none of the player pages is drawn, whatever their
    // switches say.
    PlayerFacet* player = OwnerOf(menu, primary);
    if (!player)
        return;
    if (menu.showMissionQueue.Value()) {
        Lines lines;
        MissionManagement(player->Self()).DrawDebugText(lines);
        Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
    }
    if (menu.showSpending.Value())
        DrawSpending(player->ai.build);
    if (menu.showBuildLists.Value())
        DrawBuildLists(*player);
    if (menu.showEconomy.Value())
        DrawEconomy(player->economy);
    if (menu.showDiplomacyAI.Value()) {
        Lines lines;
        // The planner gives its report as one text, which is cut here so that each line becomes an
        // entry of the list.
        PrintEachLine(lines, PlayerDiplomacyAI(*player).FormatDebugText());
        Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
    }
}

std::u16string_view DeviceTypeName(int32_t type)
{
    constexpr std::u16string_view kNames[] = {u"HAL", u"REF", u"SW"};
    // A type outside the table gives an empty name instead of a read past the array's end.
    return type >= 0 && type < 3 ? kNames[type] : std::u16string_view();
}

// The display's current settings, names for formats and sample types.
void DrawDisplaySetup(const Platform::DeviceSettings& settings)
{
    Lines lines;
    DebugTextRender::Print(lines, u"Adapter Ordinal: %d", settings.adapterOrdinal);
    DebugTextRender::Print(lines, u"Adapter Format: %s", FormatName(settings.adapterFormat));
    DebugTextRender::Print(lines, u"BackBuffer Format: %s", FormatName(settings.backBufferFormat));
    DebugTextRender::Print(lines, u"DepthStencil Format: %s", FormatName(settings.autoDepthStencilFormat));
    DebugTextRender::Print(lines, u"RefreshRate: %d Hz", settings.fullScreenRefreshRate);
    DebugTextRender::Print(lines, u"Resolution: %d x %d", settings.backBufferWidth, settings.backBufferHeight);
    DebugTextRender::Print(lines, u"DevType: %s", DeviceTypeName(settings.deviceType));
    DebugTextRender::Print(lines, u"VertexProcessing: %s", u"");
    DebugTextRender::Print(lines, u"MultiSampleType: %s", MultiSampleTypeName(settings.multiSampleType));
    Draw(lines, Point{0, 0}, DebugTextRender::kAlignRight, true);
}

// The pages of the second group that this build has the data for.
void DrawSecondGroup(GameDebugMenu& menu)
{
    if (menu.showSounds.Value())
        DrawSounds();
    // There may be no galaxy, for instance without a game, and the market is reached through it.
    Galaxy* galaxy = menu.context.GetGalaxy();
    // The market puts its page on the screen itself, so no list is passed here.
    if (menu.showMarketStatus.Value() && galaxy)
        galaxy->GetMarket().DrawDebugText();
    if (menu.showEffectStats.Value()) {
        Lines lines;
        GetEffectSystem().CollectStats(lines);
        Draw(lines, Point{5, 5}, DebugTextRender::kAlignRight);
    }
    if (menu.showDirect3DSetup.Value()) {
        if (const DisplayManager* display = GetDisplayManager())
            DrawDisplaySetup(display->current);
    }
}

// The lines of the internals the entity's facets can tell.
void DrawEntityInternals(Entity& entity)
{
    // A facet the entity lacks simply leaves its lines out, so the length of this page varies with
    // the kind of entity.
    Lines lines;
    DebugTextRender::Print(lines, u"Def: %s", DefinitionName(entity));
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    // An owner of -1 stands for an entity that has no ownership facet.
    DebugTextRender::Print(lines, u"ID: %d Owner: %d", entity.id, owned ? owned->GetPlayerIndex() : -1);
    if (const ISpatial* spatial = entity.GetISpatial()) {
        const GalaxyPosition& eye = GetCameraSystem().Camera().Position();
        // Measured from the entity's centre to the camera, with no radius taken off, unlike the
        // gap in DrawDistance.
        DebugTextRender::Print(lines, u"DistToCamera: %.0f",
                               Vector3Length(spatial->GetBasis().position.GetOffsetTo(eye)));
    }
    if (const ISquadOwner* squads = entity.GetISquadOwner()) {
        DebugTextRender::Print(lines, u"");
        DebugTextRender::Print(lines, u"Hangar Points : %d", squads->GetHangarPoints().count);
    }
    if (const IBuffContainer* buffs = entity.GetIBuffContainer())
        buffs->PrintDebugText(lines);
    Draw(lines, Point{10, 10}, DebugTextRender::kAlignBottom);
}



// The centre of the entity's icon when the main view placed and showed it
// this frame in an active view; false otherwise.
bool IconPointThisFrame(Entity& entity, Point& point)
{
    // Only view 0 is considered here; the record, the icon list and the active camera test must
    // all use the same view.
    constexpr int32_t kView = 0;
    IMainViewIcon* icon = entity.GetIMainViewIcon();
    const IMainViewIcon::ViewRecord* record = icon ? icon->GetIconViewRecord(kView) : nullptr;
    const MainViewIconList* list = GetMainViewIconList(kView);
    // The record keeps the rectangle from the last time the icon was placed. Comparing its frame
    // with the list's stamp rejects a stale one, which would put the text where the icon used to
    // be.
    if (!record || !list || !record->shown || record->viewFrame != list->frameStamp ||
        !GetCameraSystem().IsCameraIndexActive(kView))
        return false;
    // The point is written only on success, so callers must not read it after a false result.
    point = RectCenter(record->screenRect);
    return true;
}

void DrawEntityIds(const Selection& selection)
{
    for (Entity* entity : selection.Entities()) {
        Point point;
        // An entity whose icon was not shown gets no number, even though it is selected.
        if (!IconPointThisFrame(*entity, point))
            continue;
        Lines lines;
        DebugTextRender::Print(lines, u"%d", entity->id);
        Draw(lines, point, DebugTextRender::kAlignLeft);
    }
}

// Each planet's name, black on green, centred on its icon.
void DrawPlanetNames(const EntityList& planets)
{
    for (Entity* planet : planets) {
        Point point;
        const IName* name = planet->GetIName();
        if (!name || !IconPointThisFrame(*planet, point))
            continue;
        Lines lines;
        DebugTextRender::AddString(lines, OpaqueNamedColor(NamedColor::Black), OpaqueNamedColor(NamedColor::Green),
                                   u"%s", name->GetName());
        // The size must be known before drawing to centre the name: a text of 60 by 12 on an icon
        // at (400, 300) starts at (370, 294).
        const IntSize size = DebugTextRender::MeasureStrings(lines);
        Draw(lines, Point{point.x - size.width / 2, point.y - size.height / 2}, DebugTextRender::kAlignLeft);
    }
}

// The computer player's planet queries for the owner of the primary
// entity, when that is an orbit body.
void DrawPlanetLists(GameDebugMenu& menu, Entity* primary)
{
    // The test for an orbit body comes before the owner lookup, so selecting a ship shows none of
    // these lists even when its owner is known.
    PlayerFacet* player = primary && primary->GetIOrbitBody() ? OwnerOf(menu, primary) : nullptr;
    if (!player)
        return;
    const TargetSearches searches(*player);
    // The pages below draw their names in the same colours, so with several on the screen does not
    // tell which query a planet came from.
    if (menu.showColonizeablePlanets.Value()) {
        EntityList planets;
        searches.CollectTargetPlanets(planets, IsPlanetColonizeable(player->index), true);
        DrawPlanetNames(planets);
    }
    if (menu.showAttackablePlanets.Value()) {
        // Each query fills a fresh list, so planets found by one page cannot show up under
        // another.
        EntityList planets;
        searches.CollectTargetPlanets(planets, IsPlanetAttackable(player->index), true);
        DrawPlanetNames(planets);
    }
    // The search gives the border planets and their neighbours apart; the page shows both groups
    // alike.
    if (menu.showThreatenedPlanets.Value()) {
        EntityList border;
        EntityList neighbours;
        searches.CollectBorderPlanets(border, neighbours);
        DrawPlanetNames(border);
        DrawPlanetNames(neighbours);
    }
}

// The entity pages of each selected entity, in selection order: its
// movement queue, and a planet's dust clouds as the galaxy camera sees
// them. ("Show Asteroids" would only place markers, which are not drawn.)
void DrawSelectedEntityPages(const GameDebugMenu& menu, const Selection& selection)
{
    const GalaxyCamera& camera = GetCameraSystem().Camera();
    // Only the position and orientation are copied from the galaxy camera; the other members of
    // the scene camera keep their initial values.
    SceneCamera scene;
    scene.position = camera.basis.position;
    scene.orientation = camera.basis.orientation;
    for (Entity* entity : selection.Entities()) {
        const IMove* move = entity->GetIMove();
        if (menu.showMovementState.Value() && move) {
            Lines lines;
            move->DrawDebugText(lines);
            // The text of each selected mover starts at the same point, so the page is readest
            // with one such entity selected.
            Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
        }
        const IPlanet* planet = entity->GetIPlanet();
        // Clouds are drawn into the scene and not as text, which is why they need the camera
        // prepared above. A count of 0 skips planets without clouds.
        if (menu.showDustClouds.Value() && planet && planet->dustClouds.count > 0)
            GetDustCloudsDef().DrawDustClouds(*entity, planet->dustClouds, scene);
    }
}

// The main view's counts, an empty line, then the camera's state.
void DrawViewState(const DebugMenuContext& context)
{
    Lines lines;
    // The main view and the camera are independent: either may be null, and the other's lines are
    // still shown.
    if (context.mainView) {
        for (const std::u16string& line : PrintMainViewCounts(*context.mainView))
            DebugTextRender::Print(lines, u"%s", line);
    }
    DebugTextRender::Print(lines, u"");
    if (context.camera)
        context.camera->AddDebugText(lines);
    Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
}

// What the main view classified and drew this frame.
void DrawVisibilityCounts(const MainViewEntityLists& lists)
{
    Lines lines;
    DebugTextRender::Print(lines, u"# PotVis: %d", lists.potentialCount);
    DebugTextRender::Print(lines, u"# Meshes: %d", lists.meshes.Count());
    DebugTextRender::Print(lines, u"# Icons: %d", lists.icons.Count());
    Draw(lines, Point{10, 10}, DebugTextRender::kAlignRight);
}

} // namespace

// Carries out what was chosen in the menu since the last call. A trigger is used up even when it
// finds nothing to act on, so a press without a selection does not wait and fire at a later one.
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
        // Remembering the value seen makes the write below happen only on a change. A suspension
        // set elsewhere therefore lasts until the menu's switch is next flipped.
        menu.ignoreWinLostConditionsSeen = ignore;
        // The function returns a reference to the check's own switch, so this assignment sets it.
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
    // Told its state on each call, off included; calling it only when the switch is on would never
    // hide the card again.
    GetProfilerCard().SetShown(menu.showProfiler.Value());
    if (menu.showEntityCreateCounts.Value())
        DrawCreateCounts();
    if (menu.showMemory.Value())
        DrawMemory();
    if (menu.showEntityTypeCounts.Value() && menu.context.GetGalaxy()) {
        Lines counts;
        menu.context.GetGalaxy()->DebugPrintTypeCounts(counts);
        // The list is local, so emptying it has no effect here; the helper is used for its
        // placement at the right edge, 100 down.
        DrawAndEmpty(counts, 100);
    }
    if (menu.showState.Value())
        DrawViewState(menu.context);
    if (menu.showNetworkState.Value())
        DrawNetworkState(menu.context, lobby);
    if (menu.showCommands.Value() && menu.context.game)
        DrawCommands(*menu.context.game);
    if (menu.context.game)
        DrawSyncError(*menu.context.game);
    if (menu.context.selection)
        DrawSelectedEntityPages(menu, *menu.context.selection);
    if (menu.showEntityIDs.Value() && menu.context.selection)
        DrawEntityIds(*menu.context.selection);
    if (menu.showDistances.Value() && menu.context.selection)
        DrawDistance(*menu.context.selection);
    DrawSecondGroup(menu);
    // Looked up once for the pages below that follow the primary entity. It may be null, and each
    // of them tests for that.
    Entity* primary = menu.context.PrimaryEntity();
    DrawPlayerPages(menu, primary);
    if (menu.showLinearPathEffects.Value()) {
        GetEffectSystem().linearPaths.ForEachLive([](PooledEffect& effect) {
            // The cast is not checked at run time: it relies on this pool holding linear path
            // effects only.
            static_cast<const LinearPathEffect&>(effect).DrawDebug();
            return true;
        });
    }
    if (menu.showWindowStatus.Value()) {
        Lines lines;
        GetMainWindow().DumpTree(lines, 0);
        Draw(lines, Point{0, 0}, DebugTextRender::kAlignLeft);
    }
    if (menu.showEntityInternals.Value() && primary)
        DrawEntityInternals(*primary);
    if (menu.showResearch.Value()) {
        // An owner is enough here, so any owned entity will do, whereas DrawPlanetLists insists on
        // an orbit body.
        if (const PlayerFacet* owner = OwnerOf(menu, primary))
            DrawResearch(owner->research);
    }
    Galaxy* galaxy = menu.context.GetGalaxy();
    if (menu.showPirates.Value() && galaxy) {
        Lines lines;
        galaxy->PirateRaids().DebugPrintRaidCount(lines);
        Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
    }
    // This switch is read from the engine's menu by its item number, not from a member of the game
    // debug menu like the others here.
    if (GetDebugMenu().GetBool(kDebugShowSensorSystemStatus) && menu.context.mainView)
        DrawVisibilityCounts(*menu.context.mainView);
    DrawPlanetLists(menu, primary);
    if (menu.showParticleStats.Value()) {
        Lines lines;
        CollectParticleReport(lines);
        Draw(lines, Point{5, 5}, DebugTextRender::kAlignLeft);
    }
    // All three items are closed on each call, without asking whether a dump was started, and
    // before the menu's own update below.
    for (DumpRenderingDebugMenuItem* item :
         {&menu.dumpIconRendering, &menu.dumpIconOverlayRendering, &menu.dumpWindowRendering})
        item->Close();
    // The menu comes after all the pages. Since it also updates here, a page switch changed in
    // this step takes effect in the pages at the next call.
    GetDebugMenu().UpdateAndDraw();
}

} // namespace Tarv
