// Where the view draws an entity between two simulation updates, and how
// its size on screen follows the projection.
#include "facets/presentation/IRender.h"

#include "facets/presentation/IRenderDefinition.h"
#include "entitytypes/definitions/FleetDef.h"
#include "entity/model/Entity.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// Made before the facets that keep their addresses.
struct RenderedThingDefinitions {
    FleetDef fleetDefinition;
    IRenderDefinition renderDefinition;
};

class RenderedThing final : private RenderedThingDefinitions, public Entity, public IRender {
public:
    explicit RenderedThing(int32_t period)
        : Entity(fleetDefinition), IRender(*this, &renderDefinition, period)
    {
    }
    float GetRenderRadius() const override { return 5.0f; }
};

GalaxyBasis At(float x)
{
    return GalaxyBasis(IdentityMatrix3(), GalaxyPosition(0, 0, 0, {x, 0.0f, 0.0f}));
}

// Period 10: the bases move on at ticks 0, 10, 20; between them the view
// goes from the previous basis to the current one over the period's 0.1 s.
TEST(RenderInterpolation, TheViewBlendsFromTheLastUpdateToTheOneBefore)
{
    RenderedThing thing(10);
    thing.InitRenderBasis(At(100.0f));
    EXPECT_EQ(thing.PreviousBasis(), At(100.0f));
    EXPECT_EQ(thing.CurrentBasis(), At(100.0f));

    thing.UpdateRenderBasis(10, At(200.0f));
    EXPECT_EQ(thing.UpdateStamp(), 10);
    EXPECT_EQ(thing.PreviousBasis(), At(100.0f));
    EXPECT_EQ(thing.CurrentBasis(), At(200.0f));
    // Ticks between updates leave both alone.
    thing.UpdateRenderBasis(13, At(900.0f));
    EXPECT_EQ(thing.CurrentBasis(), At(200.0f));

    struct Case {
        int32_t tick;
        float secondsIntoTick;
        float fraction;
    };
    const Case cases[] = {{10, 0.0f, 0.0f}, {12, 0.005f, 0.25f}, {15, 0.0f, 0.5f}, {19, 0.01f, 1.0f},
                          {30, 0.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(thing.GetFadeFraction(c.tick, c.secondsIntoTick), c.fraction, 1e-6f) << "tick " << c.tick;

    const GalaxyBasis& half = thing.ComputeRenderBasis(0, 7, thing.GetFadeFraction(15, 0.0f));
    EXPECT_FLOAT_EQ(half.position.local.x, 150.0f);
    // The frame's basis is kept for the frame; the next frame takes the
    // live basis until it blends its own, the getter of recent frames
    // the one before.
    EXPECT_FLOAT_EQ(thing.GetRenderBasis(0, 7, At(500.0f)).position.local.x, 150.0f);
    EXPECT_FLOAT_EQ(thing.GetRenderBasis(0, 8, At(500.0f)).position.local.x, 500.0f);
    EXPECT_FLOAT_EQ(thing.GetRecentRenderBasis(0, 8, At(500.0f)).position.local.x, 150.0f);
    EXPECT_FLOAT_EQ(thing.GetRecentRenderBasis(0, 9, At(500.0f)).position.local.x, 500.0f);
    EXPECT_EQ(thing.GetViewRecord(1), nullptr);
}

// A quarter turn about the up axis, half way: an eighth of a turn, still
// orthonormal.
TEST(RenderInterpolation, OrientationsBlendAlongTheShorterArc)
{
    RenderedThing thing(1);
    Matrix3 quarter = IdentityMatrix3();
    quarter.SetRow(0, {0.0f, 0.0f, -1.0f});
    quarter.SetRow(2, {1.0f, 0.0f, 0.0f});
    const Matrix3 half = thing.InterpolateOrientation(IdentityMatrix3(), quarter, 0.5f);
    const float s = 0.70710677f;
    EXPECT_NEAR(half.Row(0).x, s, 1e-5f);
    EXPECT_NEAR(half.Row(0).z, -s, 1e-5f);
    EXPECT_NEAR(half.Row(1).y, 1.0f, 1e-5f);
    EXPECT_NEAR(half.Row(2).x, s, 1e-5f);
}

// The size follows steady growth at once but ignores a reversal of up to
// three pixels; the rectangle is the point plus and minus half the kept
// size.
TEST(RenderInterpolation, ScreenSizeIgnoresSmallReversals)
{
    RenderedThing thing(10);
    struct Step {
        int32_t size;
        int32_t kept;
    };
    const Step steps[] = {{10, 10}, {15, 15}, {13, 15}, {11, 11}, {12, 11}, {9, 9}, {16, 16}};
    int32_t frame = 0;
    for (const Step& step : steps) {
        thing.SetScreenProjection(0, ++frame, true, {100, 50}, step.size);
        EXPECT_EQ(thing.GetViewRecord(0)->screenSize, step.kept) << "size " << step.size;
    }
    const RenderViewRecord& record = *thing.GetViewRecord(0);
    EXPECT_EQ(record.screenRect, (IntRect{92, 42, 108, 58}));
    EXPECT_EQ(record.projectionFrame, frame);

    // Off screen: only the flag and the stamp change.
    thing.SetScreenProjection(0, ++frame, false, {0, 0}, 40);
    EXPECT_FALSE(record.onScreen);
    EXPECT_EQ(record.screenSize, 16);
}

TEST(RenderInterpolation, TheDistanceIsMeasuredAcrossSectors)
{
    RenderedThing thing(10);
    EXPECT_EQ(thing.GetViewRecord(0)->cameraDistance, -1.0f);
    thing.UpdateDistance(0, 3, GalaxyPosition(0, 0, 0, {99990.0f, 0.0f, 0.0f}),
                         GalaxyPosition(1, 0, 0, {20.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(thing.GetViewRecord(0)->cameraDistance, 30.0f);
    EXPECT_EQ(thing.GetViewRecord(0)->distanceFrame, 3);
}

} // namespace
} // namespace Tarv
