/*
 * Moves a particle simulation along a straight line towards a fixed destination. Start asks for
 * the simulation; the first Update after that only places it at the start point, and later ones
 * step it forward until `arrived` is set, which ProcessStarted reports as the end of the effect.
 * The start point is worked out from the entity's render position at the moment of setting out, so
 * later movement of that entity does not bend the path.
 */
#include "particles/effects/LinearPathEffect.h"

#include "media/render/Prim3D.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneGameCallback.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSystem.h"

namespace Tarv {

namespace {

constexpr float kDebugAxisLength = 10.0f;

} // namespace

LinearPathEffect* LinearPathEffect::Create(float startDelay, const LinearPathEffectSpawn& spawn)
{
    EffectSystem& system = GetEffectSystem();
    return system.CreateSpawned<LinearPathEffect>(
        system.linearPaths, EffectVisibility::OfEither(spawn.shooter, spawn.target), nullptr, startDelay, spawn);
}

void LinearPathEffect::Start()
{
    controller.StartSimulation(spawn.definition);
}

GalaxyPosition LinearPathEffect::StartPoint() const
{
    const Entity* entity = spawn.startsAtShooter ? spawn.shooter : spawn.target;
    return entity ? RenderPositionWithOffset(*entity, spawn.startOffset) : GalaxyPosition();
}

void LinearPathEffect::Controller::SetOut()
{
    initialised = true;
    const LinearPathEffectSpawn& spawn = owner.spawn;
    const Entity* entity = spawn.startsAtShooter ? spawn.shooter : spawn.target;
    const Matrix3 entityOrientation = entity ? GetEffectScene().GetRenderBasis(*entity).orientation : IdentityMatrix3();
    const GalaxyPosition start = owner.StartPoint();
    // GetOffsetTo yields the vector from its argument to the object it is called on, so this
    // points from the start to the destination.
    const Vector3 forward = NormalizedVector3(spawn.destination.GetOffsetTo(start));
    const Matrix3 orientation = spawn.orientation.GetWorldOrientation(entityOrientation);
    // Forward comes from the path alone; the spawn orientation contributes only its up row, which
    // sets the roll about the path.
    current.orientation = MakeBasisFromForwardUp(forward, orientation.Row(1));
    OrthonormalizeBasis(current.orientation);
    current.position = start;
}

void LinearPathEffect::Controller::Update(float dt)
{
    // With no simulation to carry, the path counts as arrived, so the effect can finish instead of
    // waiting on a flight nobody sees.
    if (!simulation) {
        arrived = true;
        return;
    }
    if (!owner.started)
        return;
    if (!initialised) {
        SetOut();
        return;
    }
    if (arrived)
        return;
    const Vector3 remaining = owner.spawn.destination.GetOffsetTo(current.position);
    const float distance = Vector3Length(remaining);
    const float step = owner.spawn.speed * dt;
    // Snapping to the destination prevents overshoot and keeps a zero distance away from the
    // division below. At speed 100 and dt 0.05 the step is 5: with 3 units left the flight ends
    // here, with 20 left it adds a quarter of the remaining vector.
    if (distance <= step) {
        arrived = true;
        current.position = owner.spawn.destination;
        return;
    }
    current.position.Add(remaining * (step / distance));
}

void LinearPathEffect::DrawDebug() const
{
    const SceneCamera* camera = GetSceneGame().GetCamera(0);
    if (!camera)
        return;
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    prim3D.AddBasisLines(Vector3{}, IdentityMatrix3(), kDebugAxisLength, Color::Named(NamedColor::Red),
                         Color::Named(NamedColor::Green), Color::Named(NamedColor::Blue));
    // Both ends are made relative to the camera, matching the axes drawn at the origin above.
    prim3D.AddLine(StartPoint().GetOffsetTo(camera->position), spawn.destination.GetOffsetTo(camera->position),
                   Color::Named(NamedColor::Green), Color::Named(NamedColor::Red));
    prim3D.Stop();
}

} // namespace Tarv
