#pragma once
// The far icon of a star: seen from far away a star is a small spiral
// cloud of glowing points. One shape serves every star; it is generated
// from "FarStar.data" (arms of points whose angle and distance grow by
// steps and factors, jittered at random) and sorted at random into three
// sets of at most 40 points, one per icon cloud texture of the skybox. The
// file's other values tell the star and planet facets how to draw the far
// view.

#include "archive/ArchiveFields.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FarStarSystem {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"FarStar.data";

    static constexpr int32_t kSetCount = 3;
    static constexpr int32_t kMaxPointsPerSet = 40;

    // The file's values; nothing is ever written back.
    class ArchiveInfo final : public Archivable {
    public:
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        int32_t numArms = 0;
        int32_t numPointsOnArm = 0;
        float deltaAngle = 0.0f;
        float deltaAngleMult = 0.0f;
        float deltaDist = 0.0f;
        float deltaDistMult = 0.0f;
        float randomDist = 0.0f;
        float maxPointWidth = 0.0f;
        float minPointWidth = 0.0f;
        float starPseudoCameraSpaceMultiplier = 0.0f;
        float planetPseudoCameraSpaceMultiplier = 0.0f;
        float starCoronaWidth = 0.0f;
        float starIconWidth = 0.0f;
    };

    struct Point {
        Vector3 position; // in the star's frame
        float width = 0.0f;
    };
    using PointVector = FixedVector<Point, kMaxPointsPerSet>;

    // Reads the file and, when it was read, adds the generated points to
    // the sets (a set that is full drops further points). False when the
    // file was not read.
    bool Load(RandomStream& random = GetCore().PresentationRandom());
    // The reload of a changed file: the sets start empty.
    void Reload(RandomStream& random = GetCore().PresentationRandom());
    void Generate(RandomStream& random);
    // Whether every set holds its most points.
    bool AllFull() const;

    ArchiveInfo info;
    FixedArray<PointVector, kSetCount> sets;
};

} // namespace Tarv
