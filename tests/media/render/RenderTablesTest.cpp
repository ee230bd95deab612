/*
 * Checks two lookup tables at their ends and just beyond them: effect file names by number, and
 * billboard extents by anchor.
 */
#include "media/render/BillboardAnchor.h"
#include "media/render/PipelineEffectNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

TEST(PipelineEffectNames, NumbersNameTheirFiles)
{
    // The 34 names take the numbers 0 to 33, so 34 is the first without one. Below zero, -1 has a
    // text of its own and -2 gives null.
    EXPECT_EQ(PipelineEffectFileNames().size(), 34u);
    EXPECT_EQ(TestKit::Narrow(GetPipelineEffectFileName(1)), "Prim2D.fx");
    EXPECT_EQ(TestKit::Narrow(GetPipelineEffectFileName(6)), "Particle_Additive.fx");
    EXPECT_EQ(TestKit::Narrow(GetPipelineEffectFileName(33)), "PostProcessFinal.fx");
    EXPECT_EQ(TestKit::Narrow(GetPipelineEffectFileName(-1)), "Invalid");
    EXPECT_EQ(GetPipelineEffectFileName(34), nullptr);
    EXPECT_EQ(GetPipelineEffectFileName(-2), nullptr);
}

TEST(BillboardAnchor, ExtentsPlaceTheQuadAroundItsAnchor)
{
    EXPECT_EQ(GetBillboardAnchorExtents(0), (BillboardExtents{-0.5f, 0.5f, 0.5f, -0.5f}));
    EXPECT_EQ(GetBillboardAnchorExtents(3), (BillboardExtents{0.0f, 0.0f, 1.0f, -1.0f}));
    EXPECT_EQ(GetBillboardAnchorExtents(8), (BillboardExtents{0.0f, 1.0f, 1.0f, 0.0f}));
    // Numbers outside the table fall back to the centred anchor 0.
    EXPECT_EQ(GetBillboardAnchorExtents(9), GetBillboardAnchorExtents(0));
    EXPECT_EQ(GetBillboardAnchorExtents(-1), GetBillboardAnchorExtents(0));
}

} // namespace
} // namespace Tarv
