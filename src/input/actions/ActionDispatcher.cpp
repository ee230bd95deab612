/*
 * Takes an action number through a gate, a group of cases and a closing step.
 * DispatchUserInputAction first asks IsUserInputActionBlocked, which refreshes the availability
 * object from the context. RunCase then handles the action itself or hands it to
 * RunScreenOrCameraCase or RunUnitCase, and its result decides whether the button sound plays
 * before the host is told. A press on a grid slot is looked up through the host and comes in by
 * the same entrance again as the action found there. The current page lives in the context's grid
 * state, where the production actions read it too.
 */
#include "input/actions/ActionDispatcher.h"

#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandGameCallback.h"
#include "input/CapabilityKinds.h"
#include "input/Selection.h"

#include <vector>

namespace Tarv {

namespace {

bool IsActionIn(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// Key-bound actions that pass a debug menu or the profiler card.
bool PassesDebugScreens(int32_t id)
{
    // 17 toggles the pause and 22 is the escape action.
    return id == kInputTakeScreenShot || id == 17 || id == 22;
}

// The research screen's tabs of actions 26 to 30, the NPC screen's of 32
// and 33.
constexpr int32_t kResearchTabs[] = {0, 1, 2, 4, 3};
// Indexed by the action less 32, so action 32 asks for tab 1 and action 33 for tab 0.
constexpr int32_t kNpcTabs[] = {1, 0};
// The upgrade paths of actions 208 to 213 (and 214 to 219).
constexpr int32_t kUpgradePaths[] = {0, 5, 1, 2, 3, 4};
// The settings toggled by 223 to 227 and by 234, 235.
constexpr int32_t kToggledSettings[] = {kSettingShowInfoCards, kSettingIsAutoPlaceModuleActive,
                                        kSettingShowConnections, kSettingShowNames, kSettingIsEmpireWindowStacked};

} // namespace

// Members are built in the order the class declares them, so context_ must stay declared ahead of
// the handlers that are given it here.
ActionDispatcher::ActionDispatcher(Selection& selection, Galaxy& galaxy, CommandGameCallback& commands,
                                   PlayerActionHost& host, const UserInputSystem& input)
    : context_(selection, galaxy, commands, host, input), availability_(selection, galaxy), orders_(context_),
      production_(context_), settings_(context_), global_(context_)
{
}

// The page, connection and playback flag are copies, renewed at this call. A caller that keeps the
// reference and queries it after a page change can get answers for the old page, so fetch it anew
// before asking.
ActionAvailability& ActionDispatcher::Availability()
{
    availability_.page = context_.grid.page;
    availability_.connectedToServer = context_.host.GetClientConnection() == ClientConnection::Connected;
    availability_.playback = context_.commands.IsPlayingBack();
    return availability_;
}

bool ActionDispatcher::IsUserInputActionBlocked(int32_t id, bool fromDevice)
{
    const PlayerActionHost& host = context_.host;
    if (fromDevice) {
        // The escape action and the game menu (22 and 23) pass this test while text is being
        // typed.
        if (host.IsTextEntryActive() && id != 22 && id != 23)
            return true;
        if ((host.IsDebugMenuShown() || host.IsProfilerCardShown()) && !PassesDebugScreens(id))
            return true;
    }
    // Holds for calls from windows and the tutorial too. The range test comes first, so the
    // availability queries are not asked about ids outside it.
    if (host.HasFrontEndScreen() || !IsActionIn(id, kInputFirstAction, kInputLastAction))
        return true;
    ActionAvailability& availability = Availability();
    return !availability.IsUserInputActionAvailable(id, false) || !availability.IsUserInputActionEnabled(id, false);
}

bool ActionDispatcher::DispatchUserInputAction(int32_t id, bool fromDevice)
{
    if (IsUserInputActionBlocked(id, fromDevice))
        return false;
    // A false result silences the button sound, but the action still counts as done: the host
    // hears of it and the caller gets true, as with action 72 when move targeting is already on.
    if (RunCase(id, fromDevice))
        context_.host.PlayInterfaceSound(u"BUTTONPRESS");
    context_.host.OnUserInputActionDone(id);
    return true;
}

bool ActionDispatcher::TakePageChangeStamp()
{
    // The stamp is stored as soon as it is seen to differ. With an input stamp of 7 the first call
    // gives true, and further calls give false until the input stamp moves on.
    const int32_t stamp = context_.InputStamp();
    if (context_.grid.pageChangeStamp == stamp)
        return false;
    context_.grid.pageChangeStamp = stamp;
    return true;
}

void ActionDispatcher::ChangePage(int32_t page, bool stamped)
{
    // An unstamped change neither tests nor uses up the stamp. A stamped one is dropped, with no
    // grid refresh, when another has already been made under the same input stamp.
    if (stamped && !TakePageChangeStamp())
        return;
    context_.grid.page = page;
    context_.host.RefreshActionGrid();
}

void ActionDispatcher::ToggleSetting(int32_t index)
{
    Tarv::Settings& settings = GetSettings();
    settings.ToggleBool(index);
    // Saved at each toggle, so the choice does not wait for a later save.
    settings.Save();
}

void ActionDispatcher::DispatchGridSlot(int32_t id)
{
    // Ids 271 to 280 are left clicks and 281 to 290 right clicks on two rows of five. Action 288
    // gives right, slot 7, column 2 and row 1.
    const bool right = id >= 281;
    const int32_t slot = id - (right ? 281 : 271);
    const int32_t action = context_.host.GetActionGridSlotAction(slot % 5, slot / 5, right);
    // The action found passes the whole gate again as a device action, even if the slot itself was
    // dispatched from elsewhere. The host must not answer with a slot id that leads back here, or
    // the calls would recurse without end.
    if (action != -1)
        DispatchUserInputAction(action, true);
}

// The screens, the camera and the selection: none plays the sound but the
// zoom-to-cursor toggle.
bool ActionDispatcher::RunScreenOrCameraCase(int32_t id, bool fromDevice)
{
    PlayerActionHost& host = context_.host;
    // The ranges here and the switch below share no id, so at most one of them acts. Action 29
    // takes entry 3 of the table, which is tab 4.
    if (IsActionIn(id, 26, 30))
        host.ToggleResearchScreen(kResearchTabs[id - 26]);
    else if (IsActionIn(id, 32, 33))
        host.ToggleNpcScreen(kNpcTabs[id - 32]);
    else if (IsActionIn(id, 50, 52))
        host.ZoomInstant(id - 50);
    else if (IsActionIn(id, 242, 250))
        host.SelectOwnedCategory(id - 242);
    switch (id) {
    case 22:
        // The host's flag says that the request came from a window, the reverse of fromDevice.
        host.DoEscapeAction(!fromDevice);
        break;
    case 23:
        host.ToggleGameMenuScreen(0);
        break;
    case 24:
        host.TogglePlayerScreen();
        break;
    case 25:
        host.ToggleResearchScreen(-1);
        break;
    case 31:
        host.ToggleNpcScreen(-1);
        break;
    case 34:
        host.ToggleGameMenuScreen(3);
        break;
    case 53:
        host.ZoomInstantWithContext();
        break;
    case 54:
        GetSettings().ToggleMainViewOverlays();
        break;
    case 59:
        host.FocusCameraOnSelection();
        break;
    case 60:
        ToggleSetting(kSettingIsCameraZoomToCursor);
        return true;
    default:
        break;
    }
    return false;
}

bool ActionDispatcher::RunCase(int32_t id, bool fromDevice)
{
    PlayerActionHost& host = context_.host;
    // Ids that fall neither here nor in the ranges tested further down, 61 to 221 and 291 to 312,
    // end in RunUnitCase.
    if (IsActionIn(id, 22, 34) || IsActionIn(id, 48, 60) || IsActionIn(id, 242, 250))
        return RunScreenOrCameraCase(id, fromDevice);
    // A move target is already being chosen, so asking again changes nothing and stays silent.
    if (id == 72 && host.GetTargetingMode() == 2)
        return false;
    if (IsActionIn(id, 17, 21) || IsActionIn(id, 35, 47) || IsActionIn(id, 222, 241) || IsActionIn(id, 251, 290)) {
        // These two have a meaning for actions 35 to 46 alone, six per resource. Action 44 gives
        // resource 2 and market 9 % 6 = 3, which lowers the crystal bucket amount.
        const int32_t resource = id < 41 ? 1 : 2;
        const int32_t market = (id - 35) % 6;
        switch (id) {
        case 17:
            global_.TogglePaused();
            break;
        case 18:
        case 19:
            host.StepGameSpeed(id == 18);
            break;
        case 20:
        case 21: {
            // The list handed over is a copy, so a change the selection makes to its own entities
            // during the call cannot alter it.
            const EntityList& selected = context_.selection.Entities();
            EntityList list;
            for (Entity* entity : selected)
                list.PushBack(entity);
            context_.selection.CycleSubSelected(id == 20, list);
            break;
        }
        case 47:
            // With no enemy found the index is -1, which RaiseBounty ignores; the button sound
            // still plays.
            global_.RaiseBounty(global_.FindHighestBountyEnemy());
            break;
        case 222:
            if (context_.selection.IsEmpty())
                host.RespondToCurrentGameEvent();
            else
                host.FocusCameraOnSelection();
            break;
        case 228:
            global_.TogglePinned();
            break;
        case 229:
            host.SelectAllPinned();
            break;
        case 230:
            host.UnpinAll();
            break;
        case 234:
            ToggleSetting(kSettingShowMainViewIcons);
            break;
        case 235:
            ToggleSetting(kSettingShowTeamColors);
            break;
        case 236:
        case 237:
        case 238:
            // Maps 236, 237 and 238 to modes 6, 7 and 8: the ping and the two ally pings.
            host.SetTargetingMode(id - 230);
            break;
        case 239:
            orders_.PingAlly(nullptr, nullptr, 2);
            break;
        case 240:
            host.SetTargetingMode(5);
            break;
        case 241:
            orders_.SetRallyPointToTarget(nullptr);
            break;
        default:
            if (IsActionIn(id, 35, 46)) {
                if (market == 0)
                    global_.BuyResource(resource);
                else if (market == 1)
                    global_.SellResource(resource);
                else if (market < 4)
                    global_.ChangeMarketBucketAmount(resource, market == 2);
                else
                    global_.ChangeMarketBucketPrice(resource, market == 4);
            } else if (IsActionIn(id, 223, 227)) {
                // The table has five entries, for 223 to 227; 234 and 235 name their settings in
                // cases of their own above. Action 224 switches automatic module placement, and
                // the grid is refreshed after it.
                ToggleSetting(kToggledSettings[id - 223]);
                if (id == 224)
                    host.RefreshActionGrid();
            } else if (IsActionIn(id, 231, 233)) {
                host.RaiseEmpireWindowRequest(id - 231);
            } else if (IsActionIn(id, 251, 260)) {
                host.MapHotKeyGroup(id - 251);
            } else if (IsActionIn(id, 261, 270)) {
                host.SelectHotKeyGroup(id - 261);
            } else if (IsActionIn(id, 271, 290)) {
                DispatchGridSlot(id);
            }
            break;
        }
        return true;
    }
    RunUnitCase(id);
    return true;
}

// The action grid's pages and the actions of units, builders and planets.
void ActionDispatcher::RunUnitCase(int32_t id)
{
    // Paired ranges are folded with a remainder. Action 99 gives squad type 5 % 4 = 1 with a delta
    // of -1, and action 215 takes entry 7 % 6 = 1 of the upgrade table, path 5, and lowers it.
    PlayerActionHost& host = context_.host;
    if (IsActionIn(id, 79, 83))
        orders_.UseAbility(id - 79);
    else if (IsActionIn(id, 84, 88))
        settings_.ToggleAbilityAutoCast(id - 84);
    else if (IsActionIn(id, 89, 93))
        settings_.IncreaseAbilityLevel(id - 89);
    else if (IsActionIn(id, 94, 101))
        production_.ChangeSquads((id - 94) % 4, id < 98 ? 1 : -1);
    else if (IsActionIn(id, 102, 109))
        settings_.LaunchOrDockAllSquads((id - 102) % 4, id < 106);
    else if (IsActionIn(id, 126, 165))
        production_.RequestShips(id);
    else if (IsActionIn(id, 166, 185))
        production_.BuildPlanetModule(id);
    else if (IsActionIn(id, 186, 205))
        production_.CancelPlanetModules(id);
    else if (IsActionIn(id, 208, 219))
        production_.ChangePlanetUpgrade(kUpgradePaths[(id - 208) % 6], id < 214);
    else if (IsActionIn(id, 293, 312))
        production_.ChangeStarBaseUpgrade(id, id < 303);
    else if (IsActionIn(id, 116, 125) && id % 2 == 0)
        ChangePage(4 + (id - 116) / 2, true);
    else if (IsActionIn(id, 116, 125) || id == 292 || id == 207)
        ChangePage(0, true);
    // No id handled above has a case here. The even ids 116 to 124 have opened pages 4 to 8 and
    // the odd ids after them gone back to page 0; the cases here open pages 1 to 3, 9 and 10.
    switch (id) {
    case 61:
    case 63:
    case 65:
        // 61, 63 and 65 give pages 1, 2 and 3. They leave the page-change stamp alone, unlike 62,
        // 206 and 291.
        ChangePage(1 + (id - 61) / 2, false);
        break;
    case 62:
        ChangePage(0, true);
        break;
    case 64:
    case 66:
        ChangePage(0, false);
        break;
    case 206:
        ChangePage(9, true);
        break;
    case 291:
        ChangePage(10, true);
        break;
    case 67:
        host.ToggleRenameWindow(context_.Resolve(kCapabilityRename));
        break;
    case 68:
        host.SetTargetingMode(1);
        break;
    case 69:
        settings_.ChangeAutoAttackRange();
        break;
    case 70:
        settings_.ChangeCohesionRange();
        break;
    case 71:
        settings_.ToggleAutoAttack();
        break;
    case 72:
        host.SetTargetingMode(2);
        break;
    case 73:
        settings_.ToggleAutoJoinFleet();
        break;
    case 74:
        settings_.ToggleGroupHyperspace();
        break;
    case 75:
        settings_.CreateFleet();
        break;
    case 76:
        settings_.DisbandFleet();
        break;
    case 77:
        settings_.Retreat();
        break;
    case 78:
        settings_.Stop();
        // Stopping also ends a targeting mode in progress, so an attack or move still waiting for
        // its target is dropped.
        host.SetTargetingMode(0);
        break;
    case 110:
    case 111:
        settings_.LaunchOrDockSelectedSquads(id == 111);
        break;
    case 112:
        settings_.ToggleScuttle();
        break;
    case 113:
        settings_.ToggleAutoSpendAbilityPoints();
        break;
    case 114:
    case 115:
        settings_.ChangeQueuedPurchasedLevel(id == 114);
        break;
    case 220:
        production_.BuildExtractor();
        break;
    case 221:
        production_.CancelExtractor();
        break;
    default:
        break;
    }
}

} // namespace Tarv
