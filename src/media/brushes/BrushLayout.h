#pragma once
// A grid of equally sized images in one texture, and the filling of a
// series of brushes from it: brush j takes the j-th cell, row by row, in
// every one of its states. Owners of such a series (the pip clouds, the
// player pictures) hand their brushes over through SetupBrushCallback.

#include "archive/ArchiveFields.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class Brush;

class SetupBrushCallback {
public:
    virtual int32_t GetBrushCount() = 0;
    virtual Brush* GetBrush(int32_t index) = 0;

protected:
    ~SetupBrushCallback() = default;
};

class BrushLayout final : public ArchivedRecord<BrushLayout> {
public:
    // Every state of each brush takes the layout's texture and its cell,
    // and its texture quads are recomputed. A null brush keeps its cell.
    void BuildBrushes(SetupBrushCallback& callback) const;

    FixedString<256> textureName;
    // The top-left pixel of the first cell.
    Point startTopLeft;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowItemCount = 0;
    // Pixels from one cell to the next in a row, and from one row to the next.
    int32_t horizontalStride = 0;
    int32_t verticalStride = 0;

private:
    friend ArchivedRecord<BrushLayout>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"textureName", textureName);
        fields(u"startTopLeft", startTopLeft);
        fields(u"width", width);
        fields(u"height", height);
        fields(u"rowItemCount", rowItemCount);
        fields(u"horizontalStride", horizontalStride);
        fields(u"verticalStride", verticalStride);
    }
};
// Read and Write are made in BrushLayout.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BrushLayout)

} // namespace Tarv
