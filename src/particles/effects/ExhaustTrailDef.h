#pragma once
// The timing and spacing every exhaust trail shares, from
// "ExhaustTrailDef.exhaustTrailDef" in the "GameInfo" data folder: how long
// a segment lives (game seconds) and how far the exhaust point must move
// before a new segment is added. All 0 until the file is read, which makes
// segments live no time at all and be added at every step.
//
// The game loads the one instance at its start; a changed file is read
// again into it.

#include <string_view>

namespace Tarv {

struct ExhaustTrailDef {
    static constexpr std::u16string_view kFileName = u"ExhaustTrailDef.exhaustTrailDef";

    float segmentLifeTime = 0.0f;
    float segmentMaxLength = 0.0f;
    // Read and kept; nothing uses it.
    float segmentMaxAngle = 0.0f;
};

// A missing file is reported and leaves the values as they were; false
// then.
bool LoadExhaustTrailDef(ExhaustTrailDef& def);

ExhaustTrailDef& GetExhaustTrailDef();

} // namespace Tarv
