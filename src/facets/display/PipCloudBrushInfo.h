#pragma once
// The ring of segment brushes a main-view pip cloud of one kind draws: a
// count, the layout that cuts that many brushes from one texture, and
// where each segment sits from the icon's origin. One per kind, read from
// "PipCloudBrush.brushlayout" at game start and again when it changes.

#include "foundation/containers/DynamicVector.h"
#include "foundation/math/IntRect.h"
#include "media/brushes/Brush.h"
#include "media/brushes/BrushLayout.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;

class PipCloudBrushInfo : public SetupBrushCallback {
public:
    static constexpr std::u16string_view kFileName = u"PipCloudBrush.brushlayout";
    // More segments than a ring is drawn with: a larger count is reported
    // and cut to this.
    static constexpr int32_t kMaxSegments = 256;

    PipCloudBrushInfo() = default;
    PipCloudBrushInfo(const PipCloudBrushInfo&) = delete;
    PipCloudBrushInfo& operator=(const PipCloudBrushInfo&) = delete;
    virtual ~PipCloudBrushInfo() { Release(); }

    // "segmentCount", "segmentLayout" (the brushes are cut from it), then
    // a "segmentOffset" for each segment; what was held before goes.
    virtual void Read(Archive& archive);
    virtual void Write(Archive& archive);
    // Gives the brushes' textures back and empties the info.
    void Release();

    int32_t GetBrushCount() override { return brushes.Count(); }
    Brush* GetBrush(int32_t index) override;

    int32_t segmentCount = 0;
    BrushLayout segmentLayout;
    DynamicVector<Brush> brushes;
    DynamicVector<Point> segmentOffsets;
};

// The info of a pip-cloud kind (the program's own four); null for a kind
// out of range.
PipCloudBrushInfo* GetPipCloudBrushInfo(int32_t kind);
// Reads the file from the "Window" folder: each kind but the planets from
// its block "pipCloud(<kind name>)". A missing file or block leaves the
// info empty, unreported.
void LoadPipCloudBrushLayouts();
void UnloadPipCloudBrushLayouts();

} // namespace Tarv
