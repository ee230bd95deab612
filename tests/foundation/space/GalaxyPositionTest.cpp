/*
 * Checks points held as whole sector indices plus a float position inside a sector 100000 units
 * wide, and the offsets, orientations and bases built on them. Normalize carries surplus local
 * distance into the indices, and offsets between points subtract the sectors first so that small
 * distances survive far from the origin. The archive tests write a record into a RecordingArchive,
 * compare its labelled lines and read the same recording back, in places after Remove has dropped
 * a label.
 */
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "support/RecordingArchive.h"

#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using Lines = std::vector<std::string>;

// Drops the first entry with this label, as if the data never had it.
void Remove(TestKit::RecordingArchive& archive, std::u16string_view label)
{
    // Entries is bound by reference so that the erase changes the recording itself and the next
    // Read sees the gap.
    auto& entries = archive.Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->label == label) {
            // The erase invalidates the iterator, so the function must return at once. The label
            // match is exact, and an absent label leaves the recording as it was.
            entries.erase(it);
            return;
        }
    }
}

GalaxyPosition At(int32_t sectorX, float x)
{
    return GalaxyPosition(sectorX, 0, 0, {x, 0.0f, 0.0f});
}

TEST(GalaxyPosition, NormalizeMovesWholeSectors)
{
    // A local value moves up a sector only above 100000, so 100000 stays while 100000.5 becomes
    // one sector and 0.5. A negative value goes down one sector more than its whole quotient:
    // -250000 gives -3 sectors and 50000, and -100000 gives -2 sectors and 100000, the same point
    // as -1 and 0.
    struct Case {
        float local;
        int32_t sectors;
        float expected;
    };
    const Case cases[] = {
        {100000.0f, 0, 100000.0f}, {100000.5f, 1, 0.5f},   {-0.5f, -1, 99999.5f}, {250000.0f, 2, 50000.0f},
        {-100000.0f, -2, 100000.0f}, {-250000.0f, -3, 50000.0f}, {0.0f, 0, 0.0f},     {42.25f, 0, 42.25f},
    };
    for (const Case& c : cases) {
        // The non-zero starting indices prove that Normalize adds to them and does not overwrite
        // them.
        GalaxyPosition position(7, -3, 0, {c.local, c.local, 1.0f});
        position.Normalize();
        EXPECT_EQ(position.sectorX, 7 + c.sectors) << c.local;
        EXPECT_EQ(position.sectorY, -3 + c.sectors) << c.local;
        EXPECT_EQ(position.sectorZ, 0);
        EXPECT_EQ(position.local, (Vector3{c.expected, c.expected, 1.0f})) << c.local;
    }
    // Each axis carries on its own: x reaches 100001 and becomes sector 1 with 1, y reaches -1 and
    // becomes sector -1 with 99999.
    GalaxyPosition moved = At(0, 99999.0f).Offset({2.0f, -1.0f, 0.0f});
    EXPECT_EQ(moved, GalaxyPosition(1, -1, 0, {1.0f, 99999.0f, 0.0f}));
}

TEST(GalaxyPosition, OffsetsTakeTheSectorDifferenceFirst)
{
    // One unit apart across a sector boundary.
    EXPECT_EQ(At(1, 0.5f).GetOffsetTo(At(0, 99999.5f)), (Vector3{1.0f, 0.0f, 0.0f}));
    // The result is this point minus the argument, so swapping the two flips the sign: one sector
    // down is -100000, the locals differ by 99999, and -1 remains.
    EXPECT_EQ(At(0, 99999.5f).GetOffsetTo(At(1, 0.5f)), (Vector3{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(At(3, 10.0f).GetOffsetTo(At(3, 4.0f)), (Vector3{6.0f, 0.0f, 0.0f}));

    // Far from the origin, absolute coordinates lose the fraction.
    const GalaxyPosition far = At(5000, 0.25f);
    const GalaxyPosition beside = At(4999, 99999.75f);
    // The absolute values are 500000000.25 and 499999999.75. Floats of that size lie 32 apart, so
    // both round to 500000000 and their difference is 0, while the sector-first way keeps the 0.5.
    EXPECT_EQ(far.GetOffsetTo(beside).x, 0.5f);
    EXPECT_EQ(far.GetOffsetToByAbsolute(beside).x, 0.0f);
    // Near the origin both forms agree, because 200000.25 still fits a float exactly.
    EXPECT_EQ(At(2, 0.25f).GetOffsetToByAbsolute(At(0, 0.75f)).x, 199999.5f);
}

TEST(GalaxyPosition, InterpolateAlongTheLine)
{
    const GalaxyPosition p0(0, 0, 0, {99990.0f, 50.0f, 0.0f});
    const GalaxyPosition p1(1, 0, 0, {10.0f, 70.0f, 0.0f});
    // Each point is followed by its time. Times 2 and 4 must return the end points themselves.
    EXPECT_EQ(GalaxyPosition::Interpolate(p0, 2.0f, p1, 4.0f, 2.0f), p0);
    EXPECT_EQ(GalaxyPosition::Interpolate(p0, 2.0f, p1, 4.0f, 4.0f), p1);
    // Exactly on the boundary stays in the lower sector.
    EXPECT_EQ(GalaxyPosition::Interpolate(p0, 2.0f, p1, 4.0f, 3.0f), GalaxyPosition(0, 0, 0, {100000.0f, 60.0f, 0.0f}));
    // Time 6 lies past the second point and extrapolates: the x step is 20, twice that from 99990
    // is 100030, so the result lands in sector 1 at 30.
    EXPECT_EQ(GalaxyPosition::Interpolate(p0, 2.0f, p1, 4.0f, 6.0f), GalaxyPosition(1, 0, 0, {30.0f, 90.0f, 0.0f}));
}

TEST(GalaxyPosition, Spheres)
{
    const GalaxySphere a = {At(0, 99990.0f), 5.0f};
    const GalaxySphere b = {At(1, 4.0f), 10.0f};
    Vector3 offset;
    float distanceSquared = 0.0f;
    // The centres lie 14 apart across the boundary and the radii sum to 15, so 196 is below 225.
    // One radius sum further on, at local 6, the distance of 16 no longer meets.
    EXPECT_TRUE(GalaxySpheresIntersect(a, b, offset, distanceSquared));
    EXPECT_EQ(offset, (Vector3{-14.0f, 0.0f, 0.0f}));
    EXPECT_EQ(distanceSquared, 196.0f);
    EXPECT_FALSE(GalaxySpheresIntersect(a, {At(1, 6.0f), 10.0f}, offset, distanceSquared));
    // The centre of b is 100004 in absolute terms, so 99996 is 8 away and inside the radius of 10,
    // while 99993 is 11 away and outside.
    EXPECT_TRUE(GalaxySphereContains(b, At(0, 99996.0f)));
    EXPECT_FALSE(GalaxySphereContains(b, At(0, 99993.0f)));
}

TEST(GalaxyPosition, ArchiveLabels)
{
    GalaxyPosition position(1, -2, 3, {4.0f, 5.0f, 6.5f});
    TestKit::RecordingArchive archive;
    position.Write(archive);
    EXPECT_EQ(archive.Lines(), (Lines{"SectorIndexX 1", "SectorIndexY -2", "SectorIndexZ 3", "SectorPosition 4 5 6.5"}));
    GalaxyPosition loaded;
    loaded.Read(archive);
    EXPECT_EQ(loaded, position);

    GalaxyBasis basis;
    TestKit::RecordingArchive basisArchive;
    basis.Write(basisArchive);
    EXPECT_EQ(basisArchive.Lines(), (Lines{"Pos {", "SectorIndexX 0", "SectorIndexY 0", "SectorIndexZ 0",
                                           "SectorPosition 0 0 0", "}", "Rot 1 0 0 0 1 0 0 0 1"}));
    GalaxyBasis placed(MakeBasisFromForwardUp({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), position);
    TestKit::RecordingArchive placedArchive;
    placed.Write(placedArchive);
    basis.Read(placedArchive);
    // Reaching the end shows that Read consumed every entry that Write produced, the nested
    // position block included.
    EXPECT_TRUE(placedArchive.AtEnd());
    EXPECT_EQ(basis.position, position);
    EXPECT_EQ(basis.orientation, placed.orientation);
}

TEST(GalaxyPositionOffset, SpacesAndMissingSpace)
{
    const Matrix3 turn = MakeBasisFromForwardUp({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    const GalaxyPositionOffset galaxy(GalaxyPositionOffset::kGalaxySpace, {0.0f, 0.0f, 5.0f});
    const GalaxyPositionOffset local(GalaxyPositionOffset::kLocalSpace, {0.0f, 0.0f, 5.0f});
    // A space that is neither constant yields a zero vector from ToWorld, whatever the stored
    // offset.
    const GalaxyPositionOffset none(7, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(galaxy.ToWorld(turn), (Vector3{0.0f, 0.0f, 5.0f}));
    EXPECT_EQ(local.ToWorld(turn), RotateVector3({0.0f, 0.0f, 5.0f}, turn));
    EXPECT_EQ(none.ToWorld(turn), Vector3());
    EXPECT_EQ(galaxy.ToLocal(turn), RotateVector3({0.0f, 0.0f, 5.0f}, InvertMatrix3(turn)));
    EXPECT_EQ(local.ToLocal(turn), (Vector3{0.0f, 0.0f, 5.0f}));

    // Adding 5 to z gives 100003, which checks that Apply also normalises its result.
    const GalaxyPosition start(0, 0, 0, {1.0f, 1.0f, 99998.0f});
    EXPECT_EQ(galaxy.Apply(start, turn), GalaxyPosition(0, 0, 1, {1.0f, 1.0f, 3.0f}));
    EXPECT_EQ(local.Apply(start, turn), start.Offset(local.ToWorld(turn)));
    const GalaxyPosition outside(0, 0, 0, {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(none.Apply(outside, turn), outside); // not normalised either

    GalaxyPositionOffset longer(1, {0.0f, 3.0f, 4.0f});
    // Extend lengthens the vector along its own direction: (0, 3, 4) has length 5, and 5 more
    // doubles it.
    longer.Extend(5.0f);
    EXPECT_EQ(longer.offset, (Vector3{0.0f, 6.0f, 8.0f}));

    GalaxyPositionOffset written(0, {1.0f, 2.0f, 3.0f});
    TestKit::RecordingArchive archive;
    written.Write(archive);
    EXPECT_EQ(archive.Lines(), (Lines{"Space 0", "Offset 1 2 3"}));
    Remove(archive, u"Space");
    GalaxyPositionOffset loaded;
    loaded.Read(archive);
    EXPECT_EQ(loaded.space, -1);
    EXPECT_EQ(loaded.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(loaded.ToWorld(turn), Vector3());
}

TEST(GalaxyOrientation, WorldOrientationAndLabels)
{
    const Matrix3 parent = MakeBasisFromForwardUp({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // The direction has length 2, yet the basis comes out as the identity, so it is normalised on
    // the way. Space 1 ignores the parent, space 0 is turned by it.
    GalaxyOrientation absolute = GalaxyOrientation::ConstructFromDirection(1, {0.0f, 0.0f, 2.0f});
    EXPECT_EQ(absolute.orientation, IdentityMatrix3());
    EXPECT_EQ(absolute.GetWorldOrientation(parent), IdentityMatrix3());
    GalaxyOrientation relative = GalaxyOrientation::ConstructFromDirection(0, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(relative.GetWorldOrientation(parent), parent);

    TestKit::RecordingArchive archive;
    relative.Write(archive);
    EXPECT_EQ(archive.Lines(), (Lines{"space 0", "orientation 1 0 0 0 1 0 0 0 1"}));
    Remove(archive, u"space");
    GalaxyOrientation loaded;
    loaded.Read(archive);
    // A missing label gives -1 and does not keep the constructor's default of 1.
    EXPECT_EQ(loaded.space, -1);
    EXPECT_EQ(GalaxyOrientation().space, 1);
}

TEST(GalaxyBasis, MatrixRelativeToTheCamera)
{
    const Matrix3 turn = MakeBasisFromForwardUp({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    const GalaxyBasis basis(turn, GalaxyPosition(2, 0, 0, {5.0f, 6.0f, 7.0f}));
    // The offset is taken across sectors: 200005 - 199995 = 10 in x, then 6 - 1 and 7 - 2. It
    // belongs in row 3, with the basis rows unchanged above it.
    const Matrix4 m = basis.GetMatrixRelativeTo(GalaxyPosition(1, 0, 0, {99995.0f, 1.0f, 2.0f}));
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ((Vector3{m.m[i][0], m.m[i][1], m.m[i][2]}), turn.Row(i));
        EXPECT_EQ(m.m[i][3], 0.0f);
    }
    EXPECT_EQ((Vector3{m.m[3][0], m.m[3][1], m.m[3][2]}), (Vector3{10.0f, 5.0f, 5.0f}));
    EXPECT_EQ(m.m[3][3], 1.0f);
}

} // namespace
} // namespace Tarv
