/*
 * Paints one listed game's facts from the copy kept in shown. Read loads the window's look by
 * field name: the areas of the rows, the count icons and, for each option value, an icon and a
 * string id. Render turns the copy into label, value, colour and icon for a row at a time and
 * hands them to PaintRow, which does the drawing. The tables at the top tie array indexes to field
 * names and option members, so Read and Render must agree on what an index means. Nothing is
 * painted until Show has been given a record.
 */
#include "frontend/online/QORCustomGameInfoWindow.h"

#include "archive/ArchiveFields.h"
#include "foundation/text/Format.h"
#include "net/chat/ChatFormatter.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

#include <string>

namespace Tarv {

namespace {

// The index here is the row number Render paints with: 0 to 3 are the counts, 4 to 6 the true or
// false options, 7 to 12 the entries of kOptionRows, 13 the scenario or file name and 14 the
// password. Moving a name without changing Render would put a row into another row's area.
constexpr std::u16string_view kRowNames[QORCustomGameInfoWindow::kRowCount] = {
    u"humanPlayerCountAreas", u"aiPlayerCountAreas",   u"availableSlotCountAreas", u"availableForFriendSlotCountAreas",
    u"areTeamsLockedAreas",   u"arePiratesActiveAreas", u"useQuickStartAreas",     u"buildSpeedAreas",
    u"cultureSpeedAreas",     u"fleetSupplyScalarAreas", u"incomeSpeedAreas",      u"researchSpeedAreas",
    u"shipPhysicsSpeedAreas", u"scenarioNameAreas",     u"hasPasswordAreas"};
constexpr std::u16string_view kCountIconNames[QORCustomGameInfoWindow::kCountIconCount] = {
    u"humanPlayerCountIcon", u"aiPlayerCountIcon", u"availableSlotCountIcon", u"availableForFriendSlotCountIcon"};

// Ties one option to its field names, its label and its member of GameOptions, so that a single
// loop can serve them all. valueNames must have kOptionValueCount entries, because Read indexes it
// without a check of its own.
struct OptionRow {
    std::u16string_view prefix;
    std::u16string_view labelId;
    const char16_t* const* valueNames;
    int32_t GameOptions::*value;
};
// Indexed by the stored option value, so 0 is Slow, 1 Normal and 2 Fast. The words end the
// archive's field names; the text on screen comes from the string ids read there.
constexpr const char16_t* kSpeedNames[] = {u"Slow", u"Normal", u"Fast"};
constexpr const char16_t* kSizeNames[] = {u"Small", u"Normal", u"Large"};
// In row order, which is also the definition's.
const OptionRow kOptionRows[QORCustomGameInfoWindow::kOptionCount] = {
    {u"buildSpeed", u"IDSQorCustomGameInfoBuildSpeed", kSpeedNames, &GameOptions::buildSpeed},
    {u"cultureSpeed", u"IDSQorCustomGameInfoCultureSpeed", kSpeedNames, &GameOptions::cultureSpeed},
    {u"fleetSupplyScalar", u"IDSQorCustomGameInfoFleetSupplyScalar", kSizeNames, &GameOptions::fleetSupplyScalar},
    {u"incomeSpeed", u"IDSQorCustomGameInfoIncomeSpeed", kSpeedNames, &GameOptions::incomeSpeed},
    {u"researchSpeed", u"IDSQorCustomGameInfoResearchSpeed", kSpeedNames, &GameOptions::researchSpeed},
    {u"shipPhysicsSpeed", u"IDSQorCustomGameInfoShipPhysics", kSpeedNames, &GameOptions::shipPhysicsSpeed},
};
// Option 0 is painted in rows[7] and option 5 in rows[12], which ends just before the name row at
// 13.
constexpr int32_t kFirstOptionRow = 7;

const char16_t* Switch(bool on, const char16_t* whenOn, const char16_t* whenOff)
{
    return LookUpText(on ? whenOn : whenOff);
}

} // namespace

// What PaintRow needs for one row. The defaults suit a plain row: highlighted text and no icon.
// The icon is borrowed from the window's own brushes, so it must not outlive them.
struct QORCustomGameInfoWindow::Row {
    std::u16string_view labelId;
    std::u16string value;
    const char16_t* valueColour = u"highlight";
    BrushRef* icon = nullptr;
};

void QORCustomGameInfoWindow::Show(const QORCustomGameInfo* record)
{
    // Clearing first makes a null record leave the window empty. The record passed in must
    // therefore not be the one held in shown, which is gone before the copy is made.
    shown.reset();
    if (record)
        shown = *record;
}

void QORCustomGameInfoWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", own.area);
    for (int32_t i = 0; i < kRowCount; ++i)
        fields(kRowNames[i], rows[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < kCountIconCount; ++i)
        fields(kCountIconNames[i], countIcons[static_cast<size_t>(i)]);
    for (int32_t option = 0; option < kOptionCount; ++option) {
        const OptionRow& row = kOptionRows[option];
        OptionLook& look = options[static_cast<size_t>(option)];
        // The name is built from prefix, kind and value: build speed gives "buildSpeedIcon-Slow"
        // here and "buildSpeedStringId-Slow" in the loop below. The value's index is also where
        // Render looks the result up.
        for (int32_t value = 0; value < kOptionValueCount; ++value)
            fields(std::u16string(row.prefix) + u"Icon-" + row.valueNames[value], look.icons[static_cast<size_t>(value)]);
        for (int32_t value = 0; value < kOptionValueCount; ++value)
            fields(std::u16string(row.prefix) + u"StringId-" + row.valueNames[value],
                   look.stringIds[static_cast<size_t>(value)]);
    }
}

void QORCustomGameInfoWindow::Render(const Point&)
{
    if (!shown)
        return;
    const QORCustomGameInfo& game = *shown;
    const QORCustomGameSettings& settings = game.settings;
    const auto count = [](int32_t value) { return FormatString(u"%d", value); };
    // The colour name of an open slot count: 0 gives "negative", 1 or more gives "positive".
    const auto slots = [](int32_t value) { return value < 1 ? u"negative" : u"positive"; };
    // A null lookup result becomes an empty string, which PaintRow skips. Building a string
    // straight from a null pointer would be undefined.
    const auto text = [](const char16_t* found) { return std::u16string(found ? found : u""); };
    PaintRow(rows[0], {u"IDSQorCustomGameInfoHumanPlayerCount", count(settings.humanSlots), u"highlight", &countIcons[0]});
    PaintRow(rows[1], {u"IDSQorCustomGameInfoAiPlayerCount", count(settings.computerSlots),
                       settings.computerSlots < 1 ? u"subValue" : u"highlight", &countIcons[1]});
    PaintRow(rows[2], {u"IDSQorCustomGameInfoAvailableSlotCount", count(settings.openSlots), slots(settings.openSlots),
                       &countIcons[2]});
    PaintRow(rows[3], {u"IDSQorCustomGameInfoAvailableForFriendSlotCount", count(settings.friendSlots),
                       slots(settings.friendSlots), &countIcons[3]});
    // A saved game leaves rows 4 to 12 unpainted. The rows after them do not move up, as each has
    // an area of its own.
    if (game.isNewGame) {
        const GameOptions& chosen = settings.options;
        PaintRow(rows[4], {u"IDSQorCustomGameInfoAreTeamsLocked",
                           text(Switch(chosen.areTeamsLocked, u"IDSQorCustomGameInfoAreTeamsLockedTrue",
                                       u"IDSQorCustomGameInfoAreTeamsLockedFalse"))});
        PaintRow(rows[5], {u"IDSQorCustomGameInfoArePiratesActive",
                           text(Switch(chosen.arePiratesActive, u"IDSQorCustomGameInfoArePiratesActiveTrue",
                                       u"IDSQorCustomGameInfoArePiratesActiveFalse"))});
        PaintRow(rows[6], {u"IDSQorCustomGameInfoUseQuickStart",
                           text(Switch(chosen.useQuickStart, u"IDSQorCustomGameInfoUseQuickStartTrue",
                                       u"IDSQorCustomGameInfoUseQuickStartFalse"))});
        for (int32_t option = 0; option < kOptionCount; ++option) {
            Row row{kOptionRows[option].labelId, {}};
            // A value the service sent outside the three has no look.
            const int32_t value = chosen.*kOptionRows[option].value;
            // The check guards both array lookups below. With a value of 3 the row keeps its empty
            // value and null icon, so just the label is painted.
            if (value >= 0 && value < kOptionValueCount) {
                OptionLook& look = options[static_cast<size_t>(option)];
                row.value = text(LookUpText(look.stringIds[static_cast<size_t>(value)].View()));
                row.icon = &look.icons[static_cast<size_t>(value)];
            }
            PaintRow(rows[static_cast<size_t>(kFirstOptionRow + option)], row);
        }
    }
    PaintRow(rows[13], {game.isNewGame ? u"IDSQorCustomGameInfoScenarioName" : u"IDSQorCustomGameInfoLoadFileName",
                        ChatFormatter::Showable(game.scenarioName)});
    // Only whether the password is empty reaches the screen, not its text.
    PaintRow(rows[14], {u"IDSQorCustomGameInfoHasPassword",
                        text(Switch(!game.password.empty(), u"IDSQorCustomGameInfoHasPasswordTrueValue",
                                    u"IDSQorCustomGameInfoHasPasswordFalse"))});
}

// Label, value and icon are independent: a missing one is left out and the others are still drawn
// in their places. Text colours are faded by the window's alpha, so the text fades along with the
// window.
void QORCustomGameInfoWindow::PaintRow(const ValueAreas& areas, const Row& row)
{
    WindowPainter& painter = GetWindowPainter();
    const IntRect area = RelativeTo(*this, areas.area);
    const IntRect label = OffsetRect(area, Point{areas.labelOffsetFromLeft, 0});
    const IntRect value = OffsetRect(area, Point{areas.valueOffsetFromLeft, 0});
    if (const char16_t* labelText = LookUpText(row.labelId))
        painter.PaintText(labelText, label, FadedBy(Color::Named(static_cast<NamedColor>(135)), alpha), kTextFont, 0, 0);
    if (!row.value.empty())
        painter.PaintText(row.value, value, FadedBy(GetInterfaceColor(row.valueColour), alpha), kTextFont, 0, 0);
    if (row.icon) {
        // The icon spans the row's full height. With area.left at 10, an offset of 200 and a width
        // of 16, it runs from 210 to 226.
        const int32_t left = area.left + areas.iconOffsetFromLeft;
        painter.PaintBrushInArea(*this, row.icon->GetBrush(), IntRect{left, area.top, left + areas.iconWidth, area.bottom});
    }
    // Drawn last so that the borders lie over the text, and drawn even when the value is empty.
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(112)), label, 1);
        painter.PaintRectangleBorder(Color::Named(static_cast<NamedColor>(50)), value, 1);
    }
}

} // namespace Tarv
