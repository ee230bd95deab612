/*
 * Lists the inputs of the user input catalog under category headings, with their current bindings
 * beside them. Rebuild turns the catalog into flat rows that hold only indices, and DrawItem uses
 * those indices to fetch names and bindings at paint time. Call Rebuild when the set of inputs or
 * their categories change; a changed binding needs only a repaint. The definition supplies the
 * sizes, font and scroll steps and is read separately from the list's layout.
 */
#include "ui/controls/UIMappingList.h"

#include "archive/ArchiveFields.h"
#include "foundation/math/FloatMath.h"
#include "input/UserInputCatalog.h"
#include "media/render/Font.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowImpl.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

namespace {

constexpr TextFormat kMappingNameFormat{0, 2, 1, 0, 0};
constexpr TextFormat kMappingBindingFormat{2, 2, 0, 0, 0};

void QueueMappingText(std::u16string_view text, const Color& colour, const IntRect& area, int32_t font,
                      const TextFormat& format)
{
    GetWindowPainter().QueueTextItem(WindowPainter::InitTextItem(text, colour, area, font, format));
}

} // namespace

void UIMappingListDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", area);
    fields.EnumName(u"fontId", FontUsageNames(), fontId);
    fields(u"itemHeight", itemHeight);
    fields(u"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
    fields(u"nameWidth", nameWidth);
    fields(u"scrollBarWidth", scrollBarWidth);
    fields(u"scrollWheelDelta", scrollWheelDelta);
    fields(u"scrollBarDelta", scrollBarDelta);
    fields(u"selectedItemBackdrop", selectedItemBackdrop);
}

UIMappingList::UIMappingList() : ListWindow(u"UIMappingList", 1, 1) {}

UIMappingList::~UIMappingList()
{
    RemoveAllChildren();
}

void UIMappingList::Rebuild()
{
    RemoveAllItems();
    UserInputCatalog& catalog = GetUserInputCatalog();
    for (int32_t category = 0; category < UserInputCatalog::kCategoryCount; ++category) {
        // A row's kind lies in its two indices: a category and -1 is a heading, -1 and an input is
        // a mapping, and -1 twice is a blank spacer. A category with two named inputs makes four
        // rows; one with none still makes its heading and spacer.
        AddItem(UIMappingListItem(def, category, -1));
        for (int32_t input = 0; input < UserInputCatalog::kInputIdCount; ++input) {
            const char16_t* name = catalog.GetDisplayTextId(input);
            // Inputs with a null or empty display identifier get no row, so a row number cannot be
            // used as an input id.
            if (catalog.GetCategory(input) == category && name && *name)
                AddItem(UIMappingListItem(def, -1, input));
        }
        AddItem(UIMappingListItem(def, -1, -1));
    }
    // The old number could now mean a different row.
    selectedRow = -1;
}

void UIMappingList::OnItemCursorUp(int32_t index, const IntRect&, const Point&, int32_t)
{
    // Headings and spacers can be selected as well, so code that acts on the selection has to
    // check the row's inputId first.
    selectedRow = index;
}

void UIMappingList::DrawItem(int32_t index, const IntRect& itemArea, const Point&)
{
    if (index < 0 || index >= items.Count())
        return;
    const UIMappingListItem& row = items[index];
    WindowPainter& painter = GetWindowPainter();
    if (index == selectedRow) {
        // Queued before the row's text. A definition without this brush leaves the selected row
        // unmarked.
        if (Brush* backdrop = def.selectedItemBackdrop.GetBrush())
            painter.QueueBrushItem(WindowPainter::InitBrushItemWithState(WindowColor(), itemArea, IsEnabled(),
                                                                         IsFocused(), false, backdrop,
                                                                         kBrushDrawFramed));
    }
    const IntRect text{WrappingAdd(itemArea.left, def.itemTextOffsetFromLeft), itemArea.top, itemArea.right,
                       itemArea.bottom};
    UserInputCatalog& catalog = GetUserInputCatalog();
    // A spacer matches neither branch and draws no text.
    if (row.category >= 0) {
        const char16_t* id = catalog.GetCategoryTextId(row.category);
        // The highlight colour does not come from WindowColor, so the window's alpha is applied to
        // it here.
        if (const char16_t* heading = id ? LookUpText(id) : nullptr)
            QueueMappingText(heading, FadedBy(GetInterfaceColor(kColorHighlight), alpha), text, def.fontId,
                             kMappingNameFormat);
    } else if (row.inputId >= 0) {
        // With text.left at 110 and a nameWidth of 200, the name fills 110 to 310 and the binding
        // runs from 310 to the right edge.
        const int32_t split = WrappingAdd(text.left, def.nameWidth);
        const char16_t* id = catalog.GetDisplayTextId(row.inputId);
        if (const char16_t* name = id ? LookUpText(id) : nullptr)
            QueueMappingText(name, WindowColor(), IntRect{text.left, text.top, split, text.bottom}, def.fontId,
                             kMappingNameFormat);
        FixedString<UserInputCatalog::kBindingTextCapacity> binding;
        catalog.GetMappingText(row.inputId, binding);
        QueueMappingText(binding.View(), WindowColor(), IntRect{split, text.top, text.right, text.bottom},
                         def.fontId, kMappingBindingFormat);
    }
}

int32_t UIMappingList::ComputeItemHeight(int32_t, int32_t)
{
    // The same for headings, mappings and spacers, whatever their text.
    return def.itemHeight;
}

IntRect UIMappingList::AdjustContentArea(const IntRect& rect)
{
    return GetWindowImpl().ShrinkByTextListContentMargins(rect);
}

Brush::Margins UIMappingList::GetContentMargins()
{
    return GetWindowImpl().GetTextListBackdropMargins();
}

void UIMappingList::Relayout()
{
    // No useDefArea switch here: a relayout replaces an area set by hand whenever the list has a
    // parent.
    ApplyDefLayout(*this, def.area);
}

void UIMappingList::OnAreaChanged()
{
    // Set before the base call, so the base class finds the current scroll bar values when it
    // handles the new area. Values read into the definition later reach the scroll bar at the next
    // area change.
    scrollBar.thickness = def.scrollBarWidth;
    scrollBar.wheelStep = def.scrollWheelDelta;
    scrollBar.lineStep = def.scrollBarDelta;
    ListWindow::OnAreaChanged();
}

} // namespace Tarv
