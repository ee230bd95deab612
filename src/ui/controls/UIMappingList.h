#pragma once
// The list of the options screen's key-bindings tab: for each of the
// user-input categories a heading row, one row per named action of the
// category with the action's name and its current binding, and a blank
// row. The identifiers, their names and bindings are the user-input
// system's (input/UserInputCatalog.h); the tab rebuilds the list, reads the
// selected row and edits the bindings there.

#include "archive/Archivable.h"
#include "media/brushes/BrushRef.h"
#include "ui/ListWindow.h"
#include "ui/WindowDef.h"

#include <cstdint>

namespace Tarv {

struct UIMappingListDef : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    IntRect area; // relative to the parent
    int32_t fontId = -1; // a font usage
    int32_t itemHeight = 0;
    int32_t itemTextOffsetFromLeft = 0;
    int32_t nameWidth = 0;
    int32_t scrollBarWidth = 0;
    int32_t scrollWheelDelta = 0;
    int32_t scrollBarDelta = 0;
    BrushRef selectedItemBackdrop;
};

// A heading (category only), a binding (input only) or a blank row.
struct UIMappingListItem final : ListWindowItem {
    UIMappingListItem() = default;
    UIMappingListItem(const UIMappingListDef& listDef, int32_t rowCategory, int32_t rowInput)
        : def(&listDef), category(rowCategory), inputId(rowInput)
    {
    }

    int32_t GetHeight() const override { return height; }

    const UIMappingListDef* def = nullptr;
    int32_t category = -1;
    int32_t inputId = -1;
    int32_t height = 0;
};

class UIMappingList final : public ListWindow<UIMappingListItem>, public WindowDef {
public:
    UIMappingList();
    ~UIMappingList() override;

    // The rows of every category afresh, scrolled to the top, none
    // selected.
    void Rebuild();

    void Read(Archive& archive) override { def.Read(archive); }
    void Write(Archive& archive) override { def.Write(archive); }

    // Any row becomes the selected one.
    void OnItemCursorUp(int32_t index, const IntRect& itemArea, const Point& cursor, int32_t button) override;
    void OnItemCursorDown(int32_t, const IntRect&, const Point&, int32_t) override {}
    void OnItemCursorQuery(int32_t, const IntRect&, const Point&) override {}
    void DrawItem(int32_t index, const IntRect& itemArea, const Point& cursor) override;
    int32_t ComputeItemHeight(int32_t index, int32_t contentWidth) override;
    IntRect AdjustContentArea(const IntRect& rect) override;
    Brush::Margins GetContentMargins() override;

    void Relayout() override;
    // The scroll bar's width and steps from the definition, then the
    // list's layout.
    void OnAreaChanged() override;
    void Render(const Point&) override { DrawBackdrop(); }

    UIMappingListDef def;
    int32_t selectedRow = -1;
};

} // namespace Tarv
