#pragma once
// A body for the camera's tests (a basis, a radius, a render record and a
// place in the tree of children, at none)
// and a camera in the middle of a sector looking along the basis given,
// 800 x 600 pixels, a right angle of vertical view, near 10 and far 1000:
// tan(45 degrees) = 1 makes the far plane's half height 1000 and half width
// 1333.33, and a camera-space point (x, y, z) lands at
// (400 + 300 x / z, 300 - 300 y / z) pixels.

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IRenderDefinition.h"
#include "foundation/math/FloatMath.h"
#include "input/camera/GalaxyCamera.h"

#include <cstdint>

namespace Tarv::TestKit {

class CameraBody final : public Entity, public ISpatial, public IRender, public IChild {
public:
    explicit CameraBody(const GalaxyBasis& where, float bodyRadius = 100.0f)
        : Entity(definition_), IRender(*this, &render_, 1), IChild(static_cast<Entity&>(*this)), basis(where),
          radius(bodyRadius)
    {
    }
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)

    const GalaxyBasis& GetBasis() const override { return basis; }
    float GetRadius() const override { return radius; }
    float GetRenderRadius() const override { return radius; }

    GalaxyBasis basis;
    float radius;

private:
    FleetDef definition_;
    IRenderDefinition render_;
};

inline constexpr float kHalfPi = 1.5707964f;

// Rows right, up, forward.
inline Matrix3 Axes(const Vector3& right, const Vector3& up, const Vector3& forward)
{
    Matrix3 m;
    m.SetRow(0, right);
    m.SetRow(1, up);
    m.SetRow(2, forward);
    return m;
}

inline GalaxyPosition Mid(float x = 50000.0f, float y = 50000.0f, float z = 50000.0f)
{
    return GalaxyPosition(0, 0, 0, {x, y, z});
}

inline void SetUpTestCamera(GalaxyCamera& camera, const GalaxyBasis& basis)
{
    camera.SetBasis(basis);
    camera.SetDisplaySize(800, 600);
    camera.SetPerspective(kHalfPi, 10.0f, 1000.0f);
}

} // namespace Tarv::TestKit
