// Building, copying and summing a basis: a position with its orientation.
#include "archive/CheckSumFields.h"
#include "foundation/CheckSum.h"
#include "foundation/space/GalaxyBasis.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

Matrix3 Rows(const Vector3& r0, const Vector3& r1, const Vector3& r2)
{
    Matrix3 m;
    m.SetRow(0, r0);
    m.SetRow(1, r1);
    m.SetRow(2, r2);
    return m;
}

// Allows for the rounding that normalising leaves, and names the row and column that differ.
void ExpectRowsNear(const Matrix3& m, const Matrix3& expected)
{
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column)
            EXPECT_NEAR(m.m[row][column], expected.m[row][column], 1e-6f) << row << "," << column;
    }
}

// The third row is the unit direction, the first is up x direction and the second completes the
// set. For (3, 0, 4) the third is (0.6, 0, 0.8), so the first is (0.8, 0, -0.6).
TEST(GalaxyBasis, FromPositionAndDirection)
{
    struct Case {
        Vector3 direction;
        Matrix3 expected;
    };
    const Vector3 up = {0.0f, 1.0f, 0.0f};
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, IdentityMatrix3()},
        {{3.0f, 0.0f, 4.0f}, Rows({0.8f, 0.0f, -0.6f}, {0.0f, 1.0f, 0.0f}, {0.6f, 0.0f, 0.8f})},
        {{1.0f, 0.0f, 0.0f}, Rows({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f})},
        // Along the up vector, which is then replaced by (-1, 0, 0).
        {{0.0f, 5.0f, 0.0f}, Rows({0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f})},
        {{0.0f, -3.0f, 0.0f}, Rows({0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f})},
        // Too short to normalise: every value 0.
        {{0.0f, 0.0f, 0.01f}, Matrix3{}},
    };
    const GalaxyPosition where(1, 2, 3, {4.0f, 5.0f, 6.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.direction));
        GalaxyBasis basis;
        basis.SetFromPositionAndDirection(where, up, c.direction);
        // The position is stored even when the direction is too short and the orientation comes
        // out all zero.
        EXPECT_EQ(basis.position, where);
        ExpectRowsNear(basis.orientation, c.expected);
    }
    // An up vector that is too short zeroes the whole orientation as well, though the direction
    // here is usable.
    GalaxyBasis shortUp;
    shortUp.SetFromPositionAndDirection(where, {0.0f, 0.005f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(shortUp.orientation, Matrix3{});
}

TEST(GalaxyBasis, CopiesKeepASkewThatOrthonormalisingRemoves)
{
    const Matrix3 skewed = Rows({2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 7.0f});
    // The constructor keeps the matrix as given; the exact comparison on the copy below relies on
    // that.
    const GalaxyBasis source(skewed, GalaxyPosition(0, 0, 0, {1.0f, 1.0f, 1.0f}));
    GalaxyBasis copy;
    copy = source;
    EXPECT_EQ(copy.orientation, skewed);

    GalaxyBasis fixed;
    // The first row shrinks from (2, 0, 0) to unit length, the second loses its part along the
    // first, (1, 1, 0) becoming (0, 1, 0), and the third is only scaled down from 7.
    fixed.AssignOrthonormalized(source);
    EXPECT_EQ(fixed.position, source.position);
    // The first row keeps its direction; the rows end unit and square.
    ExpectRowsNear(fixed.orientation, IdentityMatrix3());

    GalaxyBasis set;
    // Setting the orientation directly also squares it, so a skew survives only through
    // construction or plain copying.
    set.SetOrientation(skewed);
    ExpectRowsNear(set.orientation, IdentityMatrix3());
}

// Position: the three sectors and a term per coordinate; orientation: the
// routine over each row of three words.
TEST(GalaxyBasis, ChecksumSumsThePositionAndEachRow)
{
    // The negative sector takes part as an unsigned word, so the sectors add up to 8. Sums are
    // kept unsigned because they may wrap, which signed arithmetic must not do.
    const GalaxyPosition where(2, -1, 7, {1.0f, 0.0f, 2.5f});
    EXPECT_EQ(where.ComputeCheckSum(),
              static_cast<int32_t>(2u - 1u + 7u + static_cast<uint32_t>(FloatCheckSum(1.0f)) +
                                   static_cast<uint32_t>(FloatCheckSum(0.0f)) +
                                   static_cast<uint32_t>(FloatCheckSum(2.5f))));
    // The float 1.0 is the word 0x3f800000.
    EXPECT_EQ(FloatCheckSum(1.0f), 0x3f803f80);

    const GalaxyBasis basis(IdentityMatrix3(), where);
    // Each row is summed afresh and the three results are added to the position's. One running sum
    // over all nine words would weigh them by place and give another value.
    uint32_t expected = static_cast<uint32_t>(where.ComputeCheckSum());
    for (const auto& row : basis.orientation.m)
        expected += static_cast<uint32_t>(ComputeFletcherCheckSum(row, 3));
    EXPECT_EQ(basis.ComputeCheckSum(), static_cast<int32_t>(expected));
}

} // namespace
} // namespace Tarv
