// Auto-rotation on a small structure at the origin, facing +z with +y up:
// it turns at most dt x speed toward a point, faces its orbit body or away
// from it as its definition says, and spins about an axis.
#include "facets/movement/IAutoRotate.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/movement/SpaceFakes.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/movement/MovementMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Tarv {
namespace {

using TestKit::SpaceBody;

class Turret final : public SpaceBody, public IAutoRotate {
public:
    explicit Turret(const IAutoRotateDef& definition)
        : SpaceBody(1), IAutoRotate(static_cast<Entity&>(*this), definition)
    {
    }
    TARV_ENTITY_ANSWERS(IAutoRotate, GetIAutoRotate)

    Vector3 Forward() const { return basis.orientation.Row(2); }
};

IAutoRotateDef Definition(RotateFacingType facing)
{
    IAutoRotateDef definition;
    definition.angularSpeed.radians = 0.5f;
    definition.rotateFacingType = facing;
    return definition;
}

float AngleTo(const Vector3& a, const Vector3& b)
{
    const float cosine = Dot(a, b) / (Vector3Length(a) * Vector3Length(b));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

TEST(AutoRotate, TurnsTowardAPointAtMostItsSpeedAStep)
{
    const IAutoRotateDef definition = Definition(RotateFacingType::None);
    Turret turret(definition);
    const GalaxyPosition east(0, 0, 0, {1000.0f, 0.0f, 0.0f});
    // A quarter turn to go at 0.5 rad/s over 0.5 s: the step bounds the
    // arc between the two orientations' quaternions, half the angle turned,
    // so the structure turns 0.5 rad.
    turret.RotateTowardsPosition(0.5f, east, 0.5f);
    EXPECT_NEAR(AngleTo(turret.Forward(), {1.0f, 0.0f, 0.0f}), kHalfPi - 0.5f, 1e-4f);
    for (int32_t i = 0; i < 10; ++i)
        turret.RotateTowardsPosition(0.5f, east, 0.5f);
    EXPECT_NEAR(AngleTo(turret.Forward(), {1.0f, 0.0f, 0.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(turret.basis.orientation.Row(1).y, 1.0f, 1e-4f) << "up stays up";
}

TEST(AutoRotate, FacesItsOrbitBodyOrAwayAsItsDefinitionSays)
{
    SpaceBody body(2);
    body.basis.position = GalaxyPosition(0, 0, 0, {0.0f, 0.0f, -500.0f});
    const struct {
        RotateFacingType facing;
        Vector3 forward;
    } cases[] = {{RotateFacingType::TowardsOrbitBody, {0.0f, 0.0f, -1.0f}},
                 {RotateFacingType::AwayFromOrbitBody, {0.0f, 0.0f, 1.0f}},
                 {RotateFacingType::None, {0.0f, 0.0f, 1.0f}}};
    for (const auto& c : cases) {
        const IAutoRotateDef definition = Definition(c.facing);
        Turret turret(definition);
        // A half turn needs 2 * pi s at 0.5 rad/s.
        for (int32_t i = 0; i < 20; ++i)
            turret.RotateRelativeToOrbitBody(body, 0.5f);
        EXPECT_NEAR(AngleTo(turret.Forward(), c.forward), 0.0f, 1e-3f) << static_cast<int32_t>(c.facing);
    }
}

TEST(AutoRotate, SpinsAboutAnAxis)
{
    const IAutoRotateDef definition = Definition(RotateFacingType::None);
    Turret turret(definition);
    turret.RotateConstantly(1.0f, {0.0f, 1.0f, 0.0f}, kHalfPi);
    EXPECT_NEAR(std::fabs(turret.Forward().x), 1.0f, 1e-4f);
    EXPECT_NEAR(turret.Forward().z, 0.0f, 1e-4f);
}

} // namespace
} // namespace Tarv
