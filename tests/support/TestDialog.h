#pragma once
// A small screen laid out from its definition file "Dialog.window": a
// dialog of the definition's size centred on its parent, holding a text
// entry, a text list and a vertical scroll bar, each at its definition
// rectangle measured from the dialog's top-left corner, the dialog owning
// their tab order. Header only: the fuzz targets build it too.
//
// Definition labels, in order: "size" (width, height), "backdrop" (a
// brush), "textEntryArea", "textEntryMaxLength", "listArea", "listFont" (a
// font usage by name), "scrollBarArea", "scrollBarMaximum",
// "scrollBarPage".

#include "archive/ArchiveFields.h"
#include "foundation/math/FloatMath.h"
#include "media/brushes/BrushRef.h"
#include "ui/FocusWindow.h"
#include "ui/ScrollBar.h"
#include "ui/TextEntry.h"
#include "ui/TextList.h"
#include "ui/WindowDef.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <cstdint>

namespace Tarv::TestKit {

struct TestDialogDef final : ArchivedRecord<TestDialogDef, WindowDef> {
    IntSize size;
    BrushRef backdrop;
    IntRect textEntryArea;
    int32_t textEntryMaxLength = TextEntry::kMaxLength;
    IntRect listArea;
    int32_t listFont = kFontUsageListItem;
    IntRect scrollBarArea;
    int32_t scrollBarMaximum = 0;
    int32_t scrollBarPage = 0;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"size", size);
        fields(u"backdrop", backdrop);
        fields(u"textEntryArea", textEntryArea);
        fields(u"textEntryMaxLength", textEntryMaxLength);
        fields(u"listArea", listArea);
        fields.EnumName(u"listFont", FontUsageNames(), listFont);
        fields(u"scrollBarArea", scrollBarArea);
        fields(u"scrollBarMaximum", scrollBarMaximum);
        fields(u"scrollBarPage", scrollBarPage);
    }
};

class TestDialog final : public Window, public FocusWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"Dialog";

    explicit TestDialog(WindowDefs& registry) : Window(u"TestDialog"), defs(registry)
    {
        AddChild(entry);
        AddChild(list);
        AddChild(bar);
        defs.Register(def, this, kDefName);
    }
    ~TestDialog() override
    {
        defs.Unregister(def);
        RemoveAllChildren();
    }

    // Centred on the parent.
    void Relayout() override
    {
        if (!parent)
            return;
        const IntRect& outer = parent->area;
        const int64_t left = outer.left + (int64_t{outer.right} - outer.left - def.size.width) / 2;
        const int64_t top = outer.top + (int64_t{outer.bottom} - outer.top - def.size.height) / 2;
        SetArea(IntRect{SaturateToInt(left), SaturateToInt(top), SaturateToInt(left + def.size.width),
                        SaturateToInt(top + def.size.height)});
    }
    void OnAreaChanged() override
    {
        entry.SetMaxLength(def.textEntryMaxLength);
        list.font = def.listFont;
        bar.maximum = def.scrollBarMaximum;
        bar.pageSize = def.scrollBarPage;
        bar.SetPosition(bar.position);
        const Point origin{area.left, area.top};
        entry.SetArea(OffsetRect(def.textEntryArea, origin));
        list.SetArea(OffsetRect(def.listArea, origin));
        bar.SetArea(OffsetRect(def.scrollBarArea, origin));
    }
    void Render(const Point&) override { GetWindowPainter().PaintWindowBrush(*this, def.backdrop.GetBrush()); }

    WindowDefs& defs;
    TestDialogDef def;
    FocusWindow focus{*this, this};
    TextEntry entry{u"textEntry"};
    TextList list{u"list", kFontUsageListItem, 1, 1};
    ScrollBar bar{u"scrollBar", kScrollBarVertical};
};

} // namespace Tarv::TestKit
