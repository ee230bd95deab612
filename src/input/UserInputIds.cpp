/*
 * Builds one table of user-input identifiers, each with its name and display-text identifier, and
 * answers lookups by number and by name. An identifier is its position in the table, so the order
 * of the add calls in the four group functions defines the numbering. The first lookup that needs
 * the table builds it; from then on it is only read. Categories are kept apart as runs of
 * consecutive identifiers, so inserting or moving an add call also means adjusting those runs.
 * Device names have a small table of their own.
 */
#include "input/UserInputIds.h"

#include "archive/EnumNameField.h"

#include <array>
#include <string>

namespace Tarv {

namespace {

// Owns its strings, because many are composed while the table is built; the lookups hand out views
// and pointers into them.
struct InputNaming {
    std::u16string name;
    std::u16string textId; // empty: no display text
};

// Shifts only a to z, so the result does not depend on the locale; digits, underscores and
// capitals pass through.
std::u16string Upper(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper;
}

// Valid for 0 to 9 only: 10 would give a colon, so larger numbers are put together from two calls.
std::u16string Digit(int32_t n)
{
    return std::u16string(1, static_cast<char16_t>(u'0' + n));
}

// Fills the table in identifier order.
class NamingBuilder {
public:
    explicit NamingBuilder(std::array<InputNaming, kUserInputIdCount>& table) : table_(table) {}

    // A null suffix: no display text.
    void Add(std::u16string name, const std::u16string* suffix)
    {
        // The index is not checked. The add calls of the whole build must come to exactly
        // kUserInputIdCount: one fewer leaves the last entry without a name, one more writes past
        // the array.
        InputNaming& entry = table_[static_cast<size_t>(next_++)];
        entry.name = std::move(name);
        // TOGGLEHUD becomes IDS_UIMAPPINGNAME_TOGGLEHUD. An empty suffix would still give the bare
        // prefix, so only the null pointer marks an entry without text.
        entry.textId = suffix ? u"IDS_UIMAPPINGNAME_" + *suffix : std::u16string();
    }
    void Add(std::u16string_view name, std::u16string_view suffix)
    {
        // The other overload takes a pointer, so the suffix needs a real string that lives until
        // that call returns.
        const std::u16string text(suffix);
        Add(std::u16string(name), &text);
    }
    void AddUntitled(std::u16string_view name) { Add(std::u16string(name), nullptr); }
    // The name upper-cased is the suffix.
    void AddUpper(std::u16string_view name) { Add(name, Upper(name)); }
    // stem + n with suffix + n, n from 0.
    void AddFamily(std::u16string_view stem, std::u16string_view suffix, int32_t count)
    {
        // The count may be 10 at most, since each number is a single digit. A count of 3 takes
        // three consecutive identifiers, ending in 0, 1 and 2.
        for (int32_t n = 0; n < count; ++n)
            Add(std::u16string(stem) + Digit(n), std::u16string(suffix) + Digit(n));
    }
    int32_t Next() const { return next_; }

private:
    std::array<InputNaming, kUserInputIdCount>& table_;
    int32_t next_ = 0;
};

// Takes ten identifiers. The column digit is written before the row digit while the row is the
// outer loop, so the endings run 00, 10, 20, 30, 40, then 01 to 41.
void AddGridButtons(NamingBuilder& add, std::u16string_view stem, std::u16string_view suffix)
{
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 5; ++column) {
            const std::u16string digits = Digit(column) + Digit(row);
            add.Add(std::u16string(stem) + digits, std::u16string(suffix) + digits);
        }
    }
}

void AddGlobalsAndScreens(NamingBuilder& add)
{
    // Identifiers 0 to 11, which have no category either: the first category run gives them -1.
    for (std::u16string_view name : {u"CURSOR_MOVE_X", u"CURSOR_MOVE_Y", u"CURSOR_BUTTON_0", u"CURSOR_BUTTON_1",
                                     u"CURSOR_BUTTON_2", u"SCROLLWHEEL", u"ShowAllBars", u"ShowAllNames",
                                     u"ShowWeaponRanges", u"ShowTacticalGrid", u"ShowTravelLines",
                                     u"ShowPlanetConnections"})
        add.AddUntitled(name);
    add.Add(u"TOGGLE_FULLSCREEN", u"TOGGLE_FULLSCREEN");
    add.Add(u"ToggleHUD", u"TOGGLEHUD");
    add.Add(u"ToggleQuickNPCWindow", u"TOGGLEQUICKNPCWINDOW");
    add.Add(u"TakeScreenShot", u"TAKESCREENSHOT");
    add.Add(u"EnableZOffset", u"ENABLEZOFFSET");
    add.Add(u"ActionTogglePaused", u"TOGGLEPAUSED");
    add.Add(u"ActionIncreaseGameSpeed", u"INCREASEGAMESPEED");
    add.Add(u"ActionDecreaseGameSpeed", u"DECREASEGAMESPEED");
    add.Add(u"ActionCycleSubSelected", u"CYCLESUBSELECTED");
    add.Add(u"ActionCycleSubSelectedReverse", u"CYCLESUBSELECTEDREVERSE");
    // Identifiers 22 and 23 have no display text yet do have categories, globals and screens; the
    // two properties are independent.
    add.AddUntitled(u"ActionDoEscapeAction");
    add.AddUntitled(u"ActionOpenGameMenuScreen");
    add.Add(u"ActionOpenPlayerScreen", u"OPENPLAYERSWINDOW");
    add.Add(u"ActionOpenResearchScreen", u"OPENRESEARCHWINDOW");
    // Identifiers 26 to 30. Combat gives the name ActionOpenResearchCombatScreen and the suffix
    // OPENRESEARCHCOMBATSCREEN, which drops the leading Action.
    for (std::u16string_view field : {u"Combat", u"Defense", u"NonCombat", u"Fleet", u"Artifact"})
        add.Add(u"ActionOpenResearch" + std::u16string(field) + u"Screen",
                u"OPENRESEARCH" + Upper(field) + u"SCREEN");
    add.Add(u"ActionOpenNPCScreen", u"OPENNPCWINDOW");
    add.Add(u"ActionOpenMarketScreen", u"OPENMARKETSCREEN");
    add.Add(u"ActionOpenPirateScreen", u"OPENPIRATESCREEN");
    add.Add(u"ActionOpenNetworkStatusScreen", u"OPENNETWORKSTATUSWINDOW");
    // All six metal actions come first (35 to 40), then the six for crystal (41 to 46), so a
    // crystal action is its metal counterpart plus 6.
    for (std::u16string_view resource : {u"Metal", u"Crystal"}) {
        const std::u16string r(resource);
        for (std::u16string_view action :
             {u"ActionBuy", u"ActionSell", u"ActionIncreaseMarketBucketAmount", u"ActionDecreaseMarketBucketAmount",
              u"ActionIncreaseMarketBucketPrice", u"ActionDecreaseMarketBucketPrice"})
            add.AddUpper(std::u16string(action) + r);
    }
    add.AddUpper(u"ActionIncreaseBountyOnHighestEnemy");
}

void AddCameraAndUnits(NamingBuilder& add)
{
    // Starts at identifier 48; the camera's run lasts up to ActionCameraToggleZoomToCursor, 60.
    add.Add(u"ActionCameraZoomIn", u"ZOOMIN");
    add.Add(u"ActionCameraZoomOut", u"ZOOMOUT");
    add.AddFamily(u"ActionCameraZoomInstant", u"ZOOMINSTANT", 3);
    add.Add(u"ActionCameraZoomInstantWithContext", u"ZOOMINSTANTWITHCONTEXT");
    add.Add(u"ActionCameraToggleScreenShotMode", u"TOGGLESCREENSHOTMODE");
    add.Add(u"ActionCameraStrafeLeft", u"STRAFELEFT");
    add.Add(u"ActionCameraStrafeRight", u"STRAFERIGHT");
    add.Add(u"ActionCameraStrafeUp", u"STRAFEUP");
    add.Add(u"ActionCameraStrafeDown", u"STRAFEDOWN");
    add.Add(u"ActionCameraFocus", u"FOCUS");
    add.Add(u"ActionCameraToggleZoomToCursor", u"TOGGLEZOOMTOCURSOR");
    add.Add(u"ACTION_CAPITALSHIP_OPENMANAGESQUADRONS", u"OPENSQUADRONMANAGEMENT");
    add.Add(u"ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS", u"CLOSESQUADRONMANAGEMENT");
    add.Add(u"ACTION_CAPITALSHIP_OPENMANAGEINTERNALS", u"OPENINTERNALMANAGEMENT");
    add.Add(u"ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS", u"CLOSEINTERNALMANAGEMENT");
    add.Add(u"ACTION_CAPITALSHIP_OPENMANAGETACTICS", u"OPENMANAGETACTICS");
    add.Add(u"ACTION_CAPITALSHIP_CLOSEMANAGETACTICS", u"CLOSEMANAGETACTICS");
    add.AddUpper(u"ActionOpenRenameWindow");
    add.Add(u"ACTION_CAPITALSHIP_ATTACK", u"ATTACK");
    add.Add(u"ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE", u"CHANGEAUTOATTACKRANGE");
    add.Add(u"ACTION_FLEET_CHANGECOHESIONRANGE", u"CHANGECOHESIONRANGE");
    add.Add(u"ACTION_CAPITALSHIP_TOGGLEAUTOATTACK", u"TOGGLEAUTOATTACK");
    add.Add(u"ACTION_CAPITALSHIP_MOVE", u"MOVE");
    add.Add(u"ActionToggleAutoJoinFleet", u"TOGGLEAUTOJOINFLEET");
    add.Add(u"ActionToggleGroupHyperspaceShortCut", u"TOGGLEGROUPHYPERSPACE");
    add.Add(u"ActionCreateFleet", u"CREATEFLEET");
    add.Add(u"ActionDisbandFleet", u"DISBANDFLEET");
    add.Add(u"ActionRetreat", u"RETREAT");
    add.Add(u"ACTION_CAPITALSHIP_STOP", u"STOP");
    // Ability n is used by 79 + n, has its autocast toggled by 84 + n and is upgraded by 89 + n.
    // The category changes between the second and third family, after 88.
    add.AddFamily(u"ACTION_CAPITALSHIP_ABILITY_", u"USEABILITY", 5);
    add.AddFamily(u"ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_", u"TOGGLEAUTOCASTABILITY", 5);
    add.AddFamily(u"ACTION_CAPITALSHIP_ABILITY_UPGRADE_", u"UPGRADEABILITY", 5);
    add.AddFamily(u"ActionSquadOwnerBuild", u"ADDSQUAD", 4);
    add.AddFamily(u"ActionSquadOwnerRemove", u"REMOVESQUAD", 4);
    add.AddFamily(u"ActionSquadOwnerLaunchAll", u"LAUNCHALLSQUADS", 4);
    add.AddFamily(u"ActionSquadOwnerDockAll", u"DOCKALLSQUADS", 4);
    add.Add(u"ActionSquadDock", u"DOCK");
    add.Add(u"ActionSquadLaunch", u"LAUNCH");
    add.Add(u"ActionToggleScuttle", u"TOGGLESCUTTLE");
    add.Add(u"ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS", u"TOGGLEAUTOSPENDABILITYPOINTS");
    add.Add(u"ACTION_CAPITALSHIP_PURCHASENEXTLEVEL", u"PURCHASENEXTLEVEL");
    add.Add(u"ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL", u"CANCELPURCHASENEXTLEVEL");
}

void AddPlanets(NamingBuilder& add)
{
    add.Add(u"ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT", u"OPENCAPITALSHIPMANAGEMENT");
    add.Add(u"ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT", u"CLOSECAPITALSHIPMANAGEMENT");
    // Open and close alternate: 118 opens 0, 119 closes 0, 120 opens 1, 121 closes 1. Two
    // AddFamily calls instead would swap the meaning of 119 and 120.
    for (int32_t n = 0; n < 2; ++n) {
        add.Add(u"ACTION_PLANET_OPENFRIGATEMANAGEMENT" + Digit(n), u"OPENFRIGATEMANAGEMENT" + Digit(n));
        add.Add(u"ACTION_PLANET_CLOSEFRIGATEMANAGEMENT" + Digit(n), u"CLOSEFRIGATEMANAGEMENT" + Digit(n));
    }
    for (int32_t n = 0; n < 2; ++n) {
        add.Add(u"ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT" + Digit(n), u"OPENORBITMANAGEMENT" + Digit(n));
        add.Add(u"ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT" + Digit(n), u"CLOSEORBITMANAGEMENT" + Digit(n));
    }
    add.AddFamily(u"ACTION_PLANET_BUILD_CAPITALSHIP_", u"BUILDCAPITALSHIP", 10);
    add.AddFamily(u"ACTION_PLANET_CANCELBUILD_CAPITALSHIP_", u"CANCELBUILDCAPITALSHIP", 10);
    add.AddFamily(u"ACTION_PLANET_BUILD_FRIGATE_", u"BUILDFRIGATE", 10);
    add.AddFamily(u"ACTION_PLANET_CANCELBUILD_FRIGATE_", u"CANCELBUILDFRIGATE", 10);
    // Twenty entries are too many for AddFamily. Numbers carry no leading zero: n = 7 ends in 7
    // (identifier 173), n = 12 ends in 12 (identifier 178).
    for (int32_t n = 0; n < 20; ++n) {
        const std::u16string number = n < 10 ? Digit(n) : Digit(n / 10) + Digit(n % 10);
        add.Add(u"ActionPlanetBuildPlanetModule" + number, u"BUILDPLANETMODULE" + number);
    }
    // Cancelling module n is identifier 186 + n, 20 above building it.
    for (int32_t n = 0; n < 20; ++n) {
        const std::u16string number = n < 10 ? Digit(n) : Digit(n / 10) + Digit(n % 10);
        add.Add(u"ActionPlanetCancelBuildPlanetModule" + number, u"CANCELBUILDPLANETMODULE" + number);
    }
    add.Add(u"ActionPlanetOpenUpgradeManagement", u"PLANETOPENUPGRADEMANAGEMENT");
    add.Add(u"ActionPlanetCloseUpgradeManagement", u"PLANETCLOSEUPGRADEMANAGEMENT");
    // Upgrades take 208 to 213 and cancels 214 to 219 in the same path order, so a cancel is its
    // upgrade plus 6.
    for (std::u16string_view kind : {u"Upgrade", u"CancelUpgrade"}) {
        for (std::u16string_view path :
             {u"Population", u"Infrastructure", u"CivilianModules", u"TacticalModules", u"Home", u"ArtifactLevel"}) {
            const std::u16string plain = u"Planet" + std::u16string(kind) + std::u16string(path);
            // The cancel of the civilian modules' upgrade has its text
            // without the final S.
            const bool shortened = kind == u"CancelUpgrade" && path == u"CivilianModules";
            add.Add(u"Action" + plain, shortened ? u"PLANETCANCELUPGRADECIVILIANMODULE" : Upper(plain));
        }
    }
    add.AddUpper(u"ActionBuildResourceAsteroidExtractor");
    add.AddUpper(u"ActionCancelBuildResourceAsteroidExtractor");
}

void AddInterface(NamingBuilder& add)
{
    add.Add(u"ACTION_RESPOND_TO_GALAXYEVENT", u"RESPONDTOGALAXYEVENT");
    // Identifiers 223 to 236. Only the name gets the Action prefix: Ping is named ActionPing, but
    // its suffix is PING.
    for (std::u16string_view name :
         {u"ToggleShowInfoCards", u"ToggleIsAutoPlaceModuleActive", u"ToggleShowConnections", u"ToggleShowNames",
          u"ToggleEmpireWindowStacked", u"ToggleIsPinned", u"SelectAllPinned", u"RemoveAllPinned",
          u"CollapseAllEmpireWindowNodes", u"ExpandAllEmpireWindowNodes", u"ExpandSelectedEmpireWindowNode",
          u"ToggleShowMainViewIcons", u"ToggleTeamColors", u"Ping"})
        add.Add(u"Action" + std::u16string(name), Upper(name));
    // Here the suffix keeps the prefix, as in ACTIONPINGALLYATTACK, so these names cannot simply
    // join the list above.
    for (std::u16string_view name : {u"ActionPingAllyAttack", u"ActionPingAllyDefend", u"ActionPingAllyStop"})
        add.AddUpper(name);
    add.Add(u"ActionSetRallyPoint", u"SETRALLYPOINT");
    add.Add(u"ActionClearRallyPoint", u"CLEARRALLYPOINT");
    for (std::u16string_view name :
         {u"SelectOwnedColonyShips", u"SelectOwnedScoutShips", u"SelectOwnedCapitalShips", u"SelectOwnedStarbases",
          u"SelectOwnedPlanetsWithResourceAsteroids", u"SelectOwnedPlanetsWithFactories",
          u"SelectOwnedPlanetsWithUpgrades", u"SelectOwnedPlanetsWithCivilianSlots", u"SelectPlanetsWithArtifacts"})
        add.AddUpper(name);
    add.AddFamily(u"ActionMapHotKeyGroup", u"MAPHOTKEYGROUP", 10);
    add.AddFamily(u"ActionSelectHotKeyGroup", u"SELECTHOTKEYGROUP", 10);
    // Left clicks take 271 to 280 and right clicks 281 to 290, so the same button differs by 10.
    AddGridButtons(add, u"LeftClickActionGridButton", u"LEFTCLICKACTIONGRIDBUTTON");
    AddGridButtons(add, u"RightClickActionGridButton", u"RIGHTCLICKACTIONGRIDBUTTON");
    add.Add(u"ActionStarBaseOpenUpgradeManagement", u"STARBASEOPENUPGRADEMANAGEMENT");
    add.Add(u"ActionStarBaseCloseUpgradeManagement", u"STARBASECLOSEUPGRADEMANAGEMENT");
    add.AddFamily(u"ActionStarBaseBuildUpgrade", u"STARBASEBUILDUPGRADE", 10);
    add.AddFamily(u"ActionStarBaseCancelBuildUpgrade", u"STARBASECANCELBUILDUPGRADE", 10);
}

const std::array<InputNaming, kUserInputIdCount>& Namings()
{
    // Built once, on the first call, even if several threads arrive together. The entries never
    // move or change afterwards, so views and pointers into them hold until the program's statics
    // are destroyed.
    static const std::array<InputNaming, kUserInputIdCount> table = [] {
        std::array<InputNaming, kUserInputIdCount> built;
        NamingBuilder add(built);
        // The order of these four calls is part of the numbering: the groups start at 0, 48, 116
        // and 222.
        AddGlobalsAndScreens(add);
        AddCameraAndUnits(add);
        AddPlanets(add);
        AddInterface(add);
        return built;
    }();
    return table;
}

// Must pass before an identifier is cast to size_t as an index, since a negative one would turn
// into a huge number.
bool InRange(int32_t id)
{
    return id >= 0 && id < kUserInputIdCount;
}

// The category of each run of identifiers: the last identifier of the run
// and its category.
struct CategoryRun {
    // Inclusive; the run begins one past the previous entry's last.
    int32_t last;
    int32_t category;
};

// The values index kCategoryTextIds, so both lists must keep the same order.
enum : int32_t {
    kScreens = 0,
    kActionGrid = 1,
    kGlobals = 2,
    kEmpireWindow = 3,
    kMarket = 4,
    kPirates = 5,
    kCamera = 6,
    kQuickSelect = 7,
    kHotKeyGroups = 8,
    kOverlays = 9,
    kCoreActions = 10,
    kFleetActions = 11,
    kCapitalShipActions = 12,
    kSquadActions = 13,
    kPlanetCapitalShips = 14,
    kPlanetFrigates = 15,
    kPlanetModules = 16,
    kPlanetUpgrades = 17,
    kAIControl = 18,
    kStarBaseUpgrades = 19,
};

// Must stay ascending by last, because the lookup takes the first run that reaches the identifier.
// A category may own several runs: kFleetActions has 65 to 66, 69 to 70, 73, and 75 to 77.
constexpr CategoryRun kCategoryRuns[] = {
    {11, -1},
    {22, kGlobals},
    {34, kScreens},
    {46, kMarket},
    {47, kPirates},
    {60, kCamera},
    {62, kSquadActions},
    {64, kCapitalShipActions},
    {66, kFleetActions},
    {68, kCoreActions},
    {70, kFleetActions},
    {72, kCoreActions},
    {73, kFleetActions},
    {74, kCoreActions},
    {77, kFleetActions},
    {88, kCoreActions},
    {93, kCapitalShipActions},
    {111, kSquadActions},
    {112, kCoreActions},
    {115, kCapitalShipActions},
    {117, kPlanetCapitalShips},
    {121, kPlanetFrigates},
    {125, kPlanetModules},
    {145, kPlanetCapitalShips},
    {165, kPlanetFrigates},
    {205, kPlanetModules},
    {219, kPlanetUpgrades},
    {221, kPlanetModules},
    {222, kGlobals},
    {223, kOverlays},
    {224, kPlanetModules},
    {226, kOverlays},
    {233, kEmpireWindow},
    {235, kOverlays},
    {236, kGlobals},
    {239, kAIControl},
    {241, kPlanetFrigates},
    {250, kQuickSelect},
    {270, kHotKeyGroups},
    {290, kActionGrid},
    {312, kStarBaseUpgrades},
};

// One entry per category value. An extra entry fails to compile, but a forgotten one leaves a null
// at the end without any error.
constexpr const char16_t* kCategoryTextIds[kUserInputCategoryCount] = {
    u"IDSUserInputIDCategoryScreens",
    u"IDSUserInputIDCategoryActionGrid",
    u"IDSUserInputIDCategoryGlobals",
    u"IDSUserInputIDCategoryEmpireWindow",
    u"IDSUserInputIDCategoryMarket",
    u"IDSUserInputIDCategoryPirates",
    u"IDSUserInputIDCategoryCamera",
    u"IDSUserInputIDCategoryQuickSelect",
    u"IDSUserInputIDCategoryHotKeyGroups",
    u"IDSUserInputIDCategoryOverlays",
    u"IDSUserInputIDCategoryCoreActions",
    u"IDSUserInputIDCategoryFleetActions",
    u"IDSUserInputIDCategoryCapitalShipActions",
    u"IDSUserInputIDCategorySquadActions",
    u"IDSUserInputIDCategoryPlanetCapitalShips",
    u"IDSUserInputIDCategoryPlanetFrigates",
    u"IDSUserInputIDCategoryPlanetModules",
    u"IDSUserInputIDCategoryPlanetUpgrades",
    u"IDSUserInputIDCategoryAIControl",
    u"IDSUserInputIDCategoryStarBaseUpgrades",
};

// A device's number is its position here. Each view covers a whole literal, so its characters are
// followed by a terminating null.
constexpr std::u16string_view kDeviceNames[kDeviceCount] = {u"MOUSE_BUTTONS",   u"MOUSE_AXIS",   u"KEYBOARD",
                                                            u"GAMEPAD_BUTTONS", u"GAMEPAD_AXIS", u"GAMEPAD_PAD"};

} // namespace

// Answers a view into the table, or kInvalidEnumName for an identifier out of range.
std::u16string_view GetUserInputName(int32_t id)
{
    return InRange(id) ? std::u16string_view(Namings()[static_cast<size_t>(id)].name) : kInvalidEnumName;
}

const char16_t* GetUserInputDisplayTextId(int32_t id)
{
    if (!InRange(id))
        return nullptr;
    const std::u16string& text = Namings()[static_cast<size_t>(id)].textId;
    // An entry without text answers null, just like an identifier out of range, so callers need
    // only one test.
    return text.empty() ? nullptr : text.c_str();
}

// -1 stands both for an identifier out of range and for a valid one without a category, such as 5.
int32_t GetUserInputCategory(int32_t id)
{
    if (!InRange(id))
        return -1;
    // For 113, the run ending at 112 is too short and the next, ending at 115, matches:
    // kCapitalShipActions.
    for (const CategoryRun& run : kCategoryRuns) {
        if (id <= run.last)
            return run.category;
    }
    // Reached only if the identifiers outgrow the last run, which ends at 312.
    return -1;
}

const char16_t* GetUserInputCategoryTextId(int32_t category)
{
    return category >= 0 && category < kUserInputCategoryCount ? kCategoryTextIds[category] : nullptr;
}

// Compares exactly, case included: ToggleHUD gives 13, togglehud gives -1. The scan goes through
// the table from the start, so callers with many lookups may want to keep the result.
int32_t FindUserInputByName(std::u16string_view name)
{
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        if (Namings()[static_cast<size_t>(id)].name == name)
            return id;
    }
    return -1;
}

// The span covers static data and stays valid for the whole run; a name's index in it is the
// device number.
std::span<const std::u16string_view> GetUserInputDeviceNames()
{
    return kDeviceNames;
}

const char16_t* GetUserInputDeviceName(int32_t device)
{
    return EnumNameOrNull(kDeviceNames, device);
}

int32_t GetUserInputDeviceByName(std::u16string_view name)
{
    return EnumValueFromName(kDeviceNames, name);
}

} // namespace Tarv
