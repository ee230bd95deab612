/*
 * Holds the switch values, moves a selection through the branches and their items, and draws the
 * result as text lines. UpdateAndDraw first lets the held inputs act through SelectNext,
 * SelectPrevious and ChangeSelected, then builds the lines from the state they left. The selection
 * is a branch number with a position inside it, where -1 stands for the branch's own line. The
 * type stored in an item's value decides both how ItemText prints it and how ChangeOnce alters it.
 */
#include "ui/debug/DebugMenu.h"

#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "foundation/DebugTextRender.h"
#include "foundation/text/Format.h"
#include "media/display/InputDevices.h"

#include <array>

namespace Tarv {

namespace {

// Indexed by DebugMenuItemIndex, so an enumerator added or moved needs its name at the same place
// here. A name left out at the end compiles and gives an empty text.
constexpr std::array<std::u16string_view, kDebugItemCount> kItemNames = {
    u"HideSkybox",
    u"HideStars",
    u"ShowPlanetElevatorConnections",
    u"ShowSensorSystemStatus",
    u"ApplyBuffSelectType",
    u"ApplyBuffDoAction",
    u"EnableAutoAttack",
    u"EnableAutoCast",
    u"TranslateForward",
    u"TranslateUp",
    u"TranslateCross",
    u"TranslateDist",
    u"RotateObjectsAngle",
    u"LensFlareOverrideAlpha",
    u"ShowMoveToRenderer",
    u"TakeScreenshotsWithAllSkyboxes",
    u"TogglePlanetHasRings",
    u"LockCamera",
    u"IgnoreWinLostConditions",
    u"EnableScreenshotToggleWhenHUDDisabled",
};

constexpr std::array<std::u16string_view, kDebugBranchCount> kBranchNames = {
    u"BreakNetwork1", u"BreakNetwork2", u"BreakNetwork3", u"Screenshot",  u"Windows",    u"TextOverlays1", u"TextOverlays2",
    u"MainViewOverlays", u"Effects",    u"Sound",         u"Camera",      u"DustClouds", u"PostProcess",   u"Dump",
};

// The first repeat waits longer than the next ones.
constexpr float kFirstRepeatSeconds = 0.2f;
constexpr float kRepeatSeconds = 0.05f;
constexpr int32_t kModifiedPasses = 10;

void ListBranchItems(DebugMenu::BranchInfo& branch, std::initializer_list<int32_t> items)
{
    for (const int32_t item : items)
        branch.items.PushBack(item);
}

} // namespace

bool DebugMenu::NavigationInput::Fires()
{
    // Decides repeats only by the time since the timer was last started. With frames of 16 ms the
    // 0.05 s wait is passed on the fourth frame (64 ms); the timer then starts anew, so time
    // beyond the limit is not carried over and a slow frame fires once.
    if (!held || !(timer.GetElapsedSeconds() > (repeating ? kRepeatSeconds : kFirstRepeatSeconds)))
        return false;
    // From here on the shorter wait applies. Nothing in this method clears the flag again, so a
    // new press needs it reset to get the longer first wait back.
    repeating = true;
    timer.Start();
    return true;
}

DebugMenu::DebugMenu()
{
    // SetBool also fixes the item's type. An item whose value had no type would be drawn as a bare
    // name and ignored by ChangeOnce.
    for (const int32_t index : {kDebugHideSkybox, kDebugHideStars, kDebugShowPlanetElevatorConnections,
                                kDebugShowSensorSystemStatus, kDebugApplyBuffDoAction, kDebugTranslateForward,
                                kDebugTranslateUp, kDebugTranslateCross, kDebugTakeScreenshotsWithAllSkyboxes,
                                kDebugTogglePlanetHasRings, kDebugLockCamera, kDebugIgnoreWinLostConditions,
                                kDebugEnableScreenshotToggleWhenHUDDisabled})
        items[index].value.SetBool(false);
    for (const int32_t index : {kDebugEnableAutoAttack, kDebugEnableAutoCast, kDebugShowMoveToRenderer})
        items[index].value.SetBool(true);
    // The integer is a position among the entity definitions, shown by name through the formatter.
    // Wrapping stays off, so the value may run below zero or past the count;
    // DefinitionNameAtPosition folds it back.
    items[kDebugApplyBuffSelectType].value.SetInt(0);
    items[kDebugApplyBuffSelectType].formatter = DefinitionNameAtPosition;
    const auto floatItem = [this](int32_t index, float value, float step) {
        items[index].value.SetFloat(value);
        items[index].step = step;
    };
    floatItem(kDebugTranslateDist, 100.0f, 50.0f);
    floatItem(kDebugRotateObjectsAngle, 10.0f, 5.0f);
    floatItem(kDebugLensFlareOverrideAlpha, 0.0f, 0.05f);

    // The branch numbers are positions in kBranchNames: 3 is "Screenshot" and 8 is "Effects". Both
    // list kDebugHideSkybox, and the two lines show and change one shared value. Branches not
    // named here stay empty.
    ListBranchItems(branches[1], {kDebugApplyBuffSelectType, kDebugApplyBuffDoAction});
    ListBranchItems(branches[2], {kDebugIgnoreWinLostConditions});
    ListBranchItems(branches[3], {kDebugEnableScreenshotToggleWhenHUDDisabled, kDebugEnableAutoAttack, kDebugEnableAutoCast,
                       kDebugHideSkybox, kDebugTakeScreenshotsWithAllSkyboxes, kDebugTogglePlanetHasRings,
                       kDebugTranslateForward, kDebugTranslateUp, kDebugTranslateCross, kDebugTranslateDist,
                       kDebugRotateObjectsAngle});
    ListBranchItems(branches[5], {kDebugShowSensorSystemStatus});
    ListBranchItems(branches[7], {kDebugShowMoveToRenderer, kDebugShowPlanetElevatorConnections});
    ListBranchItems(branches[8], {kDebugHideSkybox, kDebugHideStars, kDebugLensFlareOverrideAlpha});
    ListBranchItems(branches[10], {kDebugLockCamera});
}

void DebugMenu::UpdateAndDraw()
{
    // Returning before Fires leaves the repeat timers and flags untouched while the menu is
    // hidden.
    if (!shown)
        return;
    if (inputs[kNext].Fires())
        SelectNext();
    if (inputs[kPrevious].Fires())
        SelectPrevious();
    if (inputs[kIncrease].Fires())
        ChangeSelected(true);
    if (inputs[kDecrease].Fires())
        ChangeSelected(false);

    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const Color none{0.0f, 0.0f, 0.0f, 0.0f};
    DebugTextRender::StringList lines;
    // Read after the inputs have acted, so the highlight belongs to this frame's selection.
    const int32_t selectedItem = GetSelectedItem();
    for (int32_t b = 0; b < kDebugBranchCount; ++b) {
        const BranchInfo& branch = branches[b];
        const std::u16string indent(static_cast<size_t>(2 * branch.indent), u' ');
        const bool selected = b == selectedBranch && selectedPosition == -1;
        DebugTextRender::AddString(lines, selected ? black : white, selected ? white : none, u"%s%s%s", indent,
                                   branch.expanded ? u"-" : u"+", GetBranchName(b));
        if (!branch.expanded)
            continue;
        for (int32_t i = 0; i < branch.items.Count(); ++i) {
            const int32_t item = branch.items[i];
            const bool itemSelected = item == selectedItem;
            DebugTextRender::AddString(lines, itemSelected ? black : white, itemSelected ? white : none, u"%s  %s",
                                       indent, ItemText(item));
        }
    }
    DebugTextRender::DrawStrings(Point{kTextLeft, kTextTop}, lines, DebugTextRender::kAlignLeft, true, u':');
}

FixedString<256> DebugMenu::ItemText(int32_t index) const
{
    const ItemInfo& item = items[index];
    const std::u16string_view name = GetItemName(index);
    FixedString<256> text;
    switch (item.value.GetType()) {
    case VariantType::Int:
        if (item.formatter)
            FormatText(text.Buffer(), u"%s: %s", name, item.formatter(item.value.GetInt()));
        else
            FormatText(text.Buffer(), u"%s: %d", name, item.value.GetInt());
        break;
    case VariantType::Float:
        FormatText(text.Buffer(), u"%s: %.2f", name, item.value.GetFloat());
        break;
    case VariantType::Bool:
        FormatText(text.Buffer(), u"%s: %s", name, item.value.GetBool() ? u"TRUE" : u"FALSE");
        break;
    default:
        FormatText(text.Buffer(), u"%s", name);
        break;
    }
    return text;
}

// Walks down through an expanded branch, then on to the next branch's own line. With two items the
// position goes -1, 0, 1 and then -1 of the next branch. A collapsed branch is left at once, and
// so is an expanded one without items, because position 0 is already past its end.
void DebugMenu::SelectNext()
{
    const BranchInfo& branch = branches[selectedBranch];
    if (selectedPosition != -1 || branch.expanded) {
        ++selectedPosition;
        if (selectedPosition < branch.items.Count())
            return;
    }
    selectedBranch = (selectedBranch + 1) % kDebugBranchCount;
    selectedPosition = -1;
}

// The reverse walk: position 0 steps to -1, the branch's own line, and -1 steps to -2, which moves
// to the branch before. That one is entered at its last item if expanded; without items, Count() -
// 1 is -1, its own line.
void DebugMenu::SelectPrevious()
{
    --selectedPosition;
    if (selectedPosition >= -1)
        return;
    // Adding the count keeps the sum from going negative: from branch 0 it is (0 + 14 - 1) % 14 =
    // 13.
    selectedBranch = (selectedBranch + kDebugBranchCount - 1) % kDebugBranchCount;
    const BranchInfo& branch = branches[selectedBranch];
    selectedPosition = branch.expanded ? branch.items.Count() - 1 : -1;
}

int32_t DebugMenu::GetSelectedItem() const
{
    const BranchInfo& branch = branches[selectedBranch];
    return selectedPosition >= 0 && selectedPosition < branch.items.Count() ? branch.items[selectedPosition] : -1;
}

void DebugMenu::ChangeSelected(bool increase)
{
    const int32_t passes = IsModifierHeld() ? kModifiedPasses : 1;
    for (int32_t pass = 0; pass < passes; ++pass)
        ChangeOnce(increase);
}

void DebugMenu::ChangeOnce(bool increase)
{
    const int32_t selected = GetSelectedItem();
    // On a branch line both directions do the same: they toggle it open or closed.
    if (selected == -1) {
        branches[selectedBranch].expanded = !branches[selectedBranch].expanded;
        return;
    }
    ItemInfo& item = items[selected];
    switch (item.value.GetType()) {
    case VariantType::Int: {
        int32_t value = item.value.GetInt() + (increase ? 1 : -1);
        // With a range of 0 to 3 the span is 4, so 4 becomes 0 and -1 becomes 3. The test that
        // maximum is not below minimum keeps the span positive; with a span of zero or less the
        // loops could run without end.
        if (item.wrap && item.maximum >= item.minimum) {
            const int32_t span = item.maximum - item.minimum + 1;
            while (value > item.maximum)
                value -= span;
            while (value < item.minimum)
                value += span;
        }
        item.value.SetInt(value);
        break;
    }
    case VariantType::Float:
        // Floats have no range: a step of 0.05 down from 0.0 gives -0.05.
        item.value.SetFloat(item.value.GetFloat() + (increase ? item.step : -item.step));
        break;
    case VariantType::Bool:
        item.value.SetBool(!item.value.GetBool());
        break;
    default:
        break;
    }
}

std::u16string_view DebugMenu::GetItemName(int32_t index)
{
    return index >= 0 && index < kDebugItemCount ? kItemNames[static_cast<size_t>(index)] : u"*error*";
}

std::u16string_view DebugMenu::GetBranchName(int32_t index)
{
    return index >= 0 && index < kDebugBranchCount ? kBranchNames[static_cast<size_t>(index)] : std::u16string_view();
}

bool DebugMenu::GetBool(int32_t index) const
{
    return index >= 0 && index < kDebugItemCount && items[index].value.GetBool();
}

int32_t DebugMenu::GetInt(int32_t index) const
{
    return index >= 0 && index < kDebugItemCount ? items[index].value.GetInt() : 0;
}

float DebugMenu::GetFloat(int32_t index) const
{
    return index >= 0 && index < kDebugItemCount ? items[index].value.GetFloat() : 0.0f;
}

DebugMenu& GetDebugMenu()
{
    // Built on the first call and kept for the rest of the program, so references to it and its
    // items stay valid.
    static DebugMenu menu;
    return menu;
}

FixedString<256> DefinitionNameAtPosition(int32_t value)
{
    const EntitySystem* system = GetEntitySystem();
    // An empty manifest must leave here, since the modulo below would divide by zero.
    if (!system || system->Manifest().Count() == 0)
        return {};
    const int32_t count = system->Manifest().Count();
    // The remainder of a negative value is negative in C++, hence the second step: with 5
    // definitions -1 gives (-1 + 5) % 5 = 4, and 7 gives 2.
    const int32_t position = ((value % count) + count) % count;
    const EntityDef* definition = system->Manifest()[position].definition;
    return definition ? FixedString<256>(definition->name.View()) : FixedString<256>();
}

} // namespace Tarv
