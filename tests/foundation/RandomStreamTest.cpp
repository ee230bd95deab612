/*
 * Pins the random generator to exact values, so that a change in its arithmetic cannot go
 * unnoticed. A seed runs through forty steps that fill a table of 32 entries; each draw then
 * advances the state once and takes its result from the table. Indices, ranges, Gaussian values
 * and directions are all derived from those draws. Saving stores the state, the last output and
 * the table, which together let a loaded stream continue the same sequence.
 */
#include "foundation/RandomStream.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

// Expected results for one seed: the first three draws, the thousandth draw and the state after
// it.
struct GoldenSequence {
    int32_t seed;
    uint32_t first[3]; // bits of the first three draws
    uint32_t thousandth;
    int32_t stateAfter;
};

// Computed apart from this code, by a script following the generator step
// by step (Schrage step, 40 seeding steps, shuffle by last / 2^26, 2^-31
// scale in float).
constexpr GoldenSequence kGolden[] = {
    {1, {0x3ed4fdde, 0x3dbc5817, 0x3f41a41e}, 0x3f1390ec, 1222648128},
    {5, {0x3e31025b, 0x3f2e2f50, 0x3f6ac5a4}, 0x3f38eb63, 1818273346},
    {12345, {0x3f6c51a1, 0x3eaa9231, 0x3e4aa343}, 0x3f67d0f7, 1076069044},
    {-7, {0x3e9f7cbd, 0x3f20b480, 0x3f0837fd}, 0x3eb6fc55, 31397692},
    {2147483646, {0x3f6ee36d, 0x3f1dd2cf, 0x3f151fa4}, 0x3d8f95c8, 924835519},
};

TEST(RandomStream, SameSeedGivesThePinnedSequence)
{
    for (const GoldenSequence& golden : kGolden) {
        SCOPED_TRACE(golden.seed);
        RandomStream stream(golden.seed);
        // Comparing bits instead of floats allows no rounding tolerance: the sequence has to match
        // exactly.
        for (uint32_t bits : golden.first)
            EXPECT_EQ(std::bit_cast<uint32_t>(stream.NextFloat()), bits);
        float value = 0.0f;
        // Starts at 3 because three draws are already taken, so the last pass yields the
        // thousandth.
        for (int32_t i = 3; i < 1000; ++i)
            value = stream.NextFloat();
        EXPECT_EQ(std::bit_cast<uint32_t>(value), golden.thousandth);
        EXPECT_EQ(stream.State(), golden.stateAfter);
    }
}

TEST(RandomStream, SeedingTakesFortySteps)
{
    // 16807^40 mod (2^31 - 1): the table is filled before the first draw.
    RandomStream stream(1);
    EXPECT_EQ(stream.State(), 784558821);
    stream.NextFloat();
    // One draw is one further step: 784558821 times 16807, modulo 2^31 - 1.
    EXPECT_EQ(stream.State(), 530511967);
    // The default constructor uses seed 5.
    EXPECT_EQ(RandomStream(), RandomStream(5));
}

TEST(RandomStream, DrawsStayInsideTheirRanges)
{
    // The generator only multiplies, so a state of 0 stays 0 and every draw is 0. Other seeds in
    // this test give draws above 0.
    RandomStream zero(0);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(zero.NextFloat(), 0.0f);

    RandomStream stream(77);
    for (int32_t i = 0; i < 20000; ++i) {
        const float value = stream.NextFloat();
        ASSERT_GT(value, 0.0f);
        // The upper bound lies below 1, which keeps a scaled index below its count: RandomIndex(7)
        // can reach 6 but not 7.
        ASSERT_LE(value, RandomStream::kLargestDraw);
        ASSERT_EQ(stream.RandomIndex(1), 0);
        const int32_t index = stream.RandomIndex(7);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 6);
    }
}

TEST(RandomStream, DerivedDrawsFollowTheStream)
{
    RandomStream indices(5);
    // The draw is scaled by the count and cut to a whole number. Seed 5 first draws about 0.1729,
    // and times 7 that is 1.21, hence 1; the next, 0.6804, gives 4.76, hence 4.
    const int32_t expected[] = {1, 4, 6, 6, 5, 4, 2, 3, 4, 1};
    for (int32_t value : expected)
        EXPECT_EQ(indices.RandomIndex(7), value);

    RandomStream ranged(5);
    // The same first draw stretched over the range: -3 + 0.1729 * 5.5 is about -2.049.
    EXPECT_EQ(std::bit_cast<uint32_t>(ranged.NextFloatInRange(-3.0f, 2.5f)), 0xc0032731u);
    EXPECT_EQ(std::bit_cast<uint32_t>(ranged.NextFloatInRange(-3.0f, 2.5f)), 0x3f3e0438u);
    EXPECT_EQ(std::bit_cast<uint32_t>(ranged.NextFloatInRange(-3.0f, 2.5f)), 0x4002cfc2u);

    RandomStream gaussian(3);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(std::isfinite(gaussian.NextGaussian()));

    RandomStream vectors(9);
    for (int32_t i = 0; i < 100; ++i) {
        const Vector3 unit = vectors.GetRandomUnitVector();
        ASSERT_NEAR(Vector3Length(unit), 1.0f, 1e-5f);
        const Vector3 cone = vectors.GetRandomDirectionInCone({0.0f, 0.0f, 1.0f}, 0.1f);
        // Read as radians, an angle of 0.1 has a cosine of about 0.995, so 0.98 leaves some room.
        ASSERT_GT(cone.z, 0.98f);
        const Vector3 around = vectors.GetRandomDirectionAroundAxis({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.2f);
        // Turning about the z axis cannot lift the vector out of the xy plane, so z stays 0.
        ASSERT_NEAR(around.z, 0.0f, 1e-6f);
        ASSERT_GT(around.x, 0.97f);
    }
}

TEST(RandomStream, ArchivesSeedIYAndTheTable)
{
    // Seed 1 fills the table with the 33rd to 40th powers of 16807 and so
    // on; IV0 is the last one, equal to the state.
    TestKit::RecordingArchive archive;
    RandomStream(1).Write(archive);
    const auto& entries = archive.Entries();
    // Seed and IY, followed by the 32 table entries.
    ASSERT_EQ(entries.size(), 34u);
    EXPECT_EQ(entries[0].label, u"Seed");
    EXPECT_EQ(entries[1].label, u"IY");
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(entries[2 + static_cast<size_t>(i)].label, TestKit::Wide("IV" + std::to_string(i)));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i].numbers, (std::vector<double>{784558821.0})) << i;

    // The loaded stream resumes the identical sequence.
    RandomStream stream(42);
    // A draw moves the stream away from its freshly seeded state, so the comparison below cannot
    // succeed by seeding alone.
    stream.NextFloat();
    TestKit::RecordingArchive saved;
    stream.Write(saved);
    RandomStream loaded(1);
    loaded.Read(saved);
    EXPECT_TRUE(saved.AtEnd());
    EXPECT_EQ(loaded, stream);
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_EQ(loaded.NextFloat(), stream.NextFloat());
}

TEST(RandomStream, DamagedSavedStateStaysInsideTheTable)
{
    for (double iy : {-1.0, 2147483647.0, -2147483648.0}) {
        TestKit::RecordingArchive archive;
        RandomStream(3).Write(archive);
        // Entry 1 is IY, which is divided by 2^26 to choose the table slot of the next draw. A
        // value of -2147483648 would give slot -32, before the start of the table.
        archive.Entries()[1].numbers[0] = iy;
        RandomStream stream;
        stream.Read(archive);
        const float value = stream.NextFloat();
        EXPECT_GE(value, 0.0f) << iy;
        EXPECT_LE(value, 1.0f) << iy;
    }
}

} // namespace
} // namespace Tarv
