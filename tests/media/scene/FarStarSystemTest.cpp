/*
 * Writes small star-arm data files into a scoped data root, loads them into a FarStarSystem and
 * checks the points that land in its three sets. Positions, widths and sets come from a seeded
 * random stream, so exact results hold only while the number and order of draws stay the same.
 * Files must be in the root before Load or Reload reads them. Besides the spiral itself, the tests
 * cover full sets, extreme and zero counts, a missing file and whether the stream moved.
 */
#include "foundation/math/FloatMath.h"
#include "media/scene/FarStarSystem.h"
#include "media/scene/SceneTesting.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// The parameter order differs from the file's: randomDist comes first here but after the four
// delta values in the text. Seven neighbouring strings convert to one another silently, so a
// swapped pair compiles and shows up only as wrong positions or widths.
std::string FarStarFile(int32_t arms, int32_t points, const std::string& randomDist, const std::string& deltaAngle,
                        const std::string& angleMult, const std::string& deltaDist, const std::string& distMult,
                        const std::string& maxWidth, const std::string& minWidth)
{
    return TestKit::SceneTextFile({"numArms " + std::to_string(arms), "numPointsOnArm " + std::to_string(points),
                                   "deltaAngle " + deltaAngle, "deltaAngleMult " + angleMult,
                                   "deltaDist " + deltaDist, "deltaDistMult " + distMult, "randomDist " + randomDist,
                                   "maxPointWidth " + maxWidth, "minPointWidth " + minWidth,
                                   "starPseudoCameraSpaceMultiplier 0.500000",
                                   "planetPseudoCameraSpaceMultiplier 0.250000", "starCoronaWidth 30.000000",
                                   "starIconWidth 12.000000"});
}

class FarStarSystemTest : public testing::Test {
protected:
    TestKit::ScopedDataRoot root;
    // The exact positions in the first test follow from this seed; another seed changes them and
    // how the points split over the sets.
    RandomStream random{11};
    FarStarSystem farStars;
};

TEST_F(FarStarSystemTest, SpiralArmsAreJitteredAndSortedIntoThreeSets)
{
    root.AddFile("GameInfo/FarStar.data", FarStarFile(2, 3, "10.000000", "0.500000", "1.100000", "100.000000",
                                                      "1.050000", "20.000000", "4.000000"));
    ASSERT_TRUE(farStars.Load(random));
    EXPECT_EQ(farStars.info.starIconWidth, 12.0f);
    EXPECT_EQ(farStars.info.planetPseudoCameraSpaceMultiplier, 0.25f);
    // Seed 11, worked out from the rules: three jitter draws and one set
    // draw per point, the second arm turned by half a circle.
    ASSERT_EQ(farStars.sets[0].Count(), 4);
    // Two arms of three points give six points in all: 4 + 1 + 1.
    ASSERT_EQ(farStars.sets[1].Count(), 1);
    ASSERT_EQ(farStars.sets[2].Count(), 1);
    EXPECT_EQ(farStars.sets[0][0].position, (Vector3{79.889572f, 4.3485546f, 46.575756f}));
    // Width falls from the maximum by (20 - 4) / 3 = 5.3333 a step: 20, 14.6667, 9.3333. The
    // divisor is the number of points, so the last point stays above the minimum of 4.
    EXPECT_EQ(farStars.sets[0][0].width, 20.0f);
    EXPECT_EQ(farStars.sets[0][1].position, (Vector3{91.205399f, 8.9852886f, 192.54202f}));
    EXPECT_EQ(farStars.sets[0][1].width, 14.666666f);
    EXPECT_EQ(farStars.sets[0][3].position, (Vector3{75.807831f, 6.0105095f, -321.74139f}));
    // This is the first arm's third point. Its counterpart on the second arm is sets[0][3], with
    // the signs of x and z reversed by the half turn; jitter makes the two differ slightly.
    EXPECT_EQ(farStars.sets[1][0].position, (Vector3{-75.637695f, 1.7615595f, 321.83636f}));
    EXPECT_EQ(farStars.sets[1][0].width, 9.333333f);
    EXPECT_EQ(farStars.sets[2][0].position, (Vector3{-87.385674f, -5.3039713f, -204.64923f}));
}

TEST_F(FarStarSystemTest, FullSetsDropFurtherPoints)
{
    // 160 candidates for 3 x 40 places.
    root.AddFile("GameInfo/FarStar.data", FarStarFile(4, 40, "1.000000", "0.100000", "1.000000", "10.000000",
                                                      "1.000000", "2.000000", "1.000000"));
    // The 160 points average about 53 a set, so with this seed all three reach their limit of 40,
    // and a point drawn for a full set is dropped.
    ASSERT_TRUE(farStars.Load(random));
    for (const FarStarSystem::PointVector& set : farStars.sets)
        EXPECT_EQ(set.Count(), FarStarSystem::kMaxPointsPerSet);
    // A second load adds nothing more; a reload starts the sets over.
    ASSERT_TRUE(farStars.Load(random));
    EXPECT_EQ(farStars.sets[0].Count(), FarStarSystem::kMaxPointsPerSet);
    root.AddFile("GameInfo/FarStar.data", FarStarFile(1, 2, "1.000000", "0.100000", "1.000000", "10.000000",
                                                      "1.000000", "2.000000", "1.000000"));
    farStars.Reload(random);
    // One arm of two points. The sum is checked because the draw decides which set a point goes
    // to.
    EXPECT_EQ(farStars.sets[0].Count() + farStars.sets[1].Count() + farStars.sets[2].Count(), 2);
}

// The file's counts run no further than the sets can keep points: the
// largest fill them at once, and arms without points take no draws.
TEST_F(FarStarSystemTest, TheLargestCountsEndWithTheSetsFull)
{
    // Both counts are the largest 32-bit value, so their product does not fit in 32 bits and
    // walking every point would not end in useful time. The test finishes because generation stops
    // once the sets are full.
    root.AddFile("GameInfo/FarStar.data", FarStarFile(2147483647, 2147483647, "1.000000", "0.100000", "1.000000",
                                                      "10.000000", "1.000000", "2.000000", "1.000000"));
    ASSERT_TRUE(farStars.Load(random));
    for (const FarStarSystem::PointVector& set : farStars.sets)
        EXPECT_EQ(set.Count(), FarStarSystem::kMaxPointsPerSet);

    root.AddFile("GameInfo/FarStar.data", FarStarFile(2147483647, 0, "1.000000", "0.100000", "1.000000",
                                                      "10.000000", "1.000000", "2.000000", "1.000000"));
    // A copy of the stream: it equals the original afterwards only if the reload drew nothing.
    const RandomStream before = random;
    farStars.Reload(random);
    for (const FarStarSystem::PointVector& set : farStars.sets)
        EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(random, before);
}

TEST_F(FarStarSystemTest, WithoutJitterArchimedeanArmsLieOnTheSpiral)
{
    // With no jitter and both multipliers at 1, angle and distance grow by the same amount at each
    // point.
    root.AddFile("GameInfo/FarStar.data", FarStarFile(1, 4, "0.000000", "0.250000", "1.000000", "10.000000",
                                                      "1.000000", "2.000000", "2.000000"));
    ASSERT_TRUE(farStars.Load(random));
    int32_t points = 0;
    // The sets are still chosen by draws, so a point's index in its set does not tell its step;
    // the step is worked out from the distance instead.
    for (const FarStarSystem::PointVector& set : farStars.sets) {
        for (const FarStarSystem::Point& point : set) {
            EXPECT_EQ(point.position.y, 0.0f);
            // Step p lies at distance 10 (p + 1) and angle 0.25 (p + 1).
            const float distance = Length2(point.position.x, point.position.z);
            const float angle = Atan2(point.position.z, point.position.x);
            const float step = distance / 10.0f;
            // The third point, for example, has distance 30, step 3 and angle 0.75. The largest
            // angle is 1.0, well below half a turn, so Atan2 does not wrap.
            EXPECT_NEAR(angle, 0.25f * step, 0.0001f);
            ++points;
        }
    }
    // Without this count the loop would pass on empty sets.
    EXPECT_EQ(points, 4);
}

TEST_F(FarStarSystemTest, NoArmsOrNoPointsOrNoFileGiveNoPoints)
{
    for (const auto& [arms, points] : {std::pair{0, 10}, std::pair{3, 0}}) {
        // Hides the fixture's member, so both cases start from a system that has loaded nothing,
        // and the fixture's own is still unloaded for the missing file below.
        FarStarSystem farStars;
        root.AddFile("GameInfo/FarStar.data", FarStarFile(arms, points, "1.000000", "0.100000", "1.000000",
                                                          "10.000000", "1.000000", "2.000000", "1.000000"));
        // Zero arms or zero points is a valid file: the load succeeds and leaves the sets empty.
        ASSERT_TRUE(farStars.Load(random));
        for (const FarStarSystem::PointVector& set : farStars.sets)
            EXPECT_EQ(set.Count(), 0);
    }
    root.RemoveFile("GameInfo/FarStar.data");
    const RandomStream before = random;
    // A missing file fails the load before a number is drawn, so later users of the stream are not
    // shifted.
    EXPECT_FALSE(farStars.Load(random));
    EXPECT_EQ(random, before);
}

} // namespace

} // namespace Tarv
