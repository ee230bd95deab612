/*
 * Records where a ship's exhaust points have been and turns those records into camera-facing
 * ribbons. Update runs per view row: it makes missing parts while the ship moves, steps the rings,
 * and lists the trail for the view if a ring held a segment; DrawExhaustTrails then draws the
 * listed trails in one batch. The parts live in the effect system's pool, so a slot and its part's
 * holder point at each other and must be cleared when either side goes: LetGoOfParts handles the
 * trail leaving first, OnEffectDestroyed the part. Segments stay ordered oldest first, which
 * ageing and fading both rely on.
 */
#include "particles/effects/ExhaustTrailEffect.h"

#include "files/Settings.h"
#include "foundation/GameClock.h"
#include "media/mesh/Mesh.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExhaustTrailDef.h"
#include "particles/effects/StripAxes.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr TextureLoadOptions kTrailTextureOptions{false, -1, 3};
// At or below this speed a ship leaves no trail.
constexpr float kTrailSpeed = 1.0f;
constexpr std::u16string_view kTrailPointName = u"Exhaust";

bool IsMoving(const Entity& ship)
{
    // The comparison is strict, so a ship at exactly 1.0 counts as still. The same test decides
    // whether parts are made and whether segments are added.
    return Vector3Length(GetEffectScene().GetLinearVelocity(ship)) > kTrailSpeed;
}

float GameSeconds()
{
    return static_cast<float>(GetGameTime());
}

// The ring size the detail setting asks for, within the ring. Bounded
// before the conversion, so that no setting value (huge, NaN) converts out
// of range.
int32_t WantedSegments()
{
    const float wanted = GetSettings().GetFloat(kSettingExhaustTrailDetail) *
                         static_cast<float>(ExhaustTrailEffect::kMaxSegments);
    // Written as a negated test so that NaN also gives 0.
    if (!(wanted > 0.0f))
        return 0;
    if (wanted >= static_cast<float>(ExhaustTrailEffect::kMaxSegments))
        return ExhaustTrailEffect::kMaxSegments;
    // The fraction is dropped: a detail of 0.33 wants 6.6 and gives 6, and 0.04 wants 0.8 and
    // gives 0, which leaves the ring empty although the setting is above 0.
    return static_cast<int32_t>(wanted);
}

} // namespace

ExhaustTrailEffect::TrailEffect* ExhaustTrailEffect::TrailEffect::Create(float startDelay, Entity* ship)
{
    EffectSystem& system = GetEffectSystem();
    TrailEffect* part = system.Create<TrailEffect>(system.trails, EffectVisibility::AnyView());
    // Without a part the caller's slot stays null, and Update tries again on a later call.
    if (part) {
        part->startDelay = startDelay;
        part->ship = ship;
    }
    return part;
}

void ExhaustTrailEffect::TrailEffect::Advance(float)
{
    // Ageing here as well as in Step lets a part empty, and so finish, after its trail has let go
    // of it or stopped stepping it. It uses only the ring, not the ship.
    AgeSegments(GetExhaustTrailDef().segmentLifeTime);
}

void ExhaustTrailEffect::TrailEffect::AgeSegments(float lifeTime)
{
    const float now = GameSeconds();
    // Stops at the first segment still young enough, which is enough because times rise from front
    // to back. With a life of 2, a segment from time 10 is kept at 12 and dropped just after.
    while (!segments.IsEmpty() && now > segments.At(0).time + lifeTime)
        segments.PopFront();
}

void ExhaustTrailEffect::TrailEffect::AddSegment(int32_t viewRow, float maxLength, int32_t pointIndex)
{
    const SceneEntityCallback& entities = GetSceneEntities();
    const Mesh* mesh = ship ? entities.GetMesh(*ship) : nullptr;
    if (!mesh || !mesh->data.loaded || !IsMoving(*ship))
        return;
    const Mesh::Point& point = mesh->data.PointOrDefault(pointIndex);
    // The stored position is in galaxy space, not relative to the ship, so the segment stays
    // behind as the ship flies on.
    const GalaxyBasis basis = entities.GetBasisForCamera(*ship, GetEffectScene().GetViewIndex(viewRow));
    const GalaxyPosition where = basis.position.Offset(RotateVector3(point.position, basis.orientation));
    // The distance is taken from the newest segment, not from the last step, so small moves add
    // up: with a maxLength of 5 and 2 units a step in a straight line, the third step, at 6, adds
    // one.
    if (!segments.IsEmpty() && !(Vector3Length(where.GetOffsetTo(segments.Back().position)) > maxLength))
        return;
    // The ring holds no more than the detail setting allows.
    while (segments.Count() >= maxSize_)
        segments.PopFront();
    segments.PushBack(Segment(where, GameSeconds()));
}

bool ExhaustTrailEffect::TrailEffect::Step(int32_t viewRow, float maxLength, float lifeTime, int32_t pointIndex)
{
    const int32_t wanted = WantedSegments();
    // The new size must be set before AddSegment runs, whose trimming loop needs a size above 0 to
    // end; the check below keeps a size of 0 away from it.
    if (wanted != maxSize_) {
        segments.Clear();
        maxSize_ = wanted;
    }
    if (maxSize_ > 0) {
        AgeSegments(lifeTime);
        AddSegment(viewRow, maxLength, pointIndex);
    }
    return !segments.IsEmpty();
}

void ExhaustTrailEffect::TrailEffect::Draw(int32_t viewIndex, const Color& trailColour, float width) const
{
    const SceneCamera* camera = GetSceneGame().GetCamera(viewIndex);
    const int32_t n = segments.Count();
    // A strip needs two segments to span a quad.
    if (!camera || n < 2)
        return;
    Prim3D::Quad quad;
    bool joined = false;
    float lastFactor = 0.0f;
    for (int32_t k = 0; k + 1 < n; ++k) {
        const Vector3 older = segments.At(k).position.GetOffsetTo(camera->position);
        const Vector3 newer = segments.At(k + 1).position.GetOffsetTo(camera->position);
        const Vector3 along = newer - older;
        const float length = Vector3Length(along);
        // Two segments at the same place give no direction and would divide by zero. The strip's
        // joined state is left alone, so the next quad still continues from the last one queued.
        if (length == 0.0f)
            continue;
        const Vector3 centre = older + along * 0.5f;
        const Vector3 across = StripAxesFacingCamera(along * (1.0f / length), centre).right * (width * 0.5f);
        // The older end takes the previous quad's far corners, so the strip
        // has no gaps.
        if (!joined) {
            quad.corners[0] = older - across;
            quad.corners[1] = older + across;
        } else {
            // Corners run around the quad, so the previous newer edge is swapped here: corner 3
            // becomes 0 and corner 2 becomes 1.
            quad.corners[0] = quad.corners[3];
            quad.corners[1] = quad.corners[2];
        }
        quad.corners[2] = newer + across;
        quad.corners[3] = newer - across;
        // With 4 segments the three quads get factors 0, 0.25 and 0.5. Each starts at the alpha
        // the previous one ended on, so the fade has no steps: 0 to 0, 0 to 0.25, 0.25 to 0.5.
        const float factor = std::min(static_cast<float>(k) / static_cast<float>(n), 1.0f);
        quad.colourA = trailColour;
        quad.colourA.alpha *= joined ? lastFactor : 0.0f;
        quad.colourB = trailColour;
        quad.colourB.alpha *= factor;
        GetPrim3D().QueueQuad(quad);
        joined = true;
        lastFactor = factor;
    }
}

ExhaustTrailEffect::~ExhaustTrailEffect()
{
    GetTextureSystem().ReleaseFileTexture(texture);
    LetGoOfParts();
}

void ExhaustTrailEffect::LetGoOfParts()
{
    // The holder is cleared first because the part may outlive this trail and must not keep a
    // pointer to it. Parts let go are no longer drawn, as drawing goes through the slots.
    for (Slot& slot : slots) {
        if (slot.part)
            slot.part->holder = nullptr;
        slot.part = nullptr;
    }
}

void ExhaustTrailEffect::Init(std::u16string_view textureName, float trailWidth)
{
    FileTexture* previous = texture;
    // The new texture is acquired before the old one is released, so naming the same texture again
    // does not give up its hold in between.
    texture = GetTextureSystem().AcquireFileTexture(textureName, kTrailTextureOptions);
    GetTextureSystem().ReleaseFileTexture(previous);
    width = trailWidth;
    BindToMesh();
}

void ExhaustTrailEffect::BindToMesh()
{
    // Must come before the slots are cleared, since they hold the only pointers through which the
    // parts' holders can be reset.
    LetGoOfParts();
    slots.Clear();
    const Mesh* mesh = GetSceneEntities().GetMesh(*owner);
    if (!mesh)
        return;
    const auto& points = mesh->data.points;
    for (int32_t i = 0; i < points.Count() && !slots.IsFull(); ++i) {
        if (points[i].dataString.View() == kTrailPointName)
            slots.PushBack(Slot{i, nullptr});
    }
}

void ExhaustTrailEffect::Update(int32_t viewRow)
{
    if (!(GetSettings().GetFloat(kSettingExhaustTrailDetail) > 0.0f))
        return;
    // Parts are made before the stepping below so that a new one can take its first segment in the
    // same call; a part with an empty ring counts as finished. A stopped ship keeps its existing
    // parts.
    for (Slot& slot : slots) {
        if (slot.part || !IsMoving(*owner))
            continue;
        slot.part = TrailEffect::Create(0.0f, owner);
        if (slot.part)
            slot.part->holder = this;
    }
    bool updating = GetSettings().GetBool(kSettingKxExhaustTrailUpdateInRealTime);
    const int32_t frame = GetSceneGame().GetSimulationTick();
    // With two view rows in one tick, the first call steps the rings and the second skips that,
    // but still lists the trail for its own view from the remembered hasSegments.
    if (!updating && frame != lastUpdateFrame) {
        lastUpdateFrame = frame;
        updating = true;
    }
    if (updating) {
        const ExhaustTrailDef& def = GetExhaustTrailDef();
        hasSegments = false;
        for (Slot& slot : slots) {
            // Each part has to be stepped, even after one has reported a segment, or the remaining
            // rings would not grow.
            if (slot.part && slot.part->Step(viewRow, def.segmentMaxLength, def.segmentLifeTime, slot.pointIndex))
                hasSegments = true;
        }
    }
    if (!hasSegments)
        return;
    EffectSceneCallback& scene = GetEffectScene();
    if (ExhaustTrailList* list = scene.GetTrailList(scene.GetViewIndex(viewRow)))
        AddToTrailList(*list, this);
}

void ExhaustTrailEffect::OnEffectDestroyed(EffectWithReference* part)
{
    for (Slot& slot : slots) {
        // The part has several bases, so it is converted to the same base as the argument before
        // the addresses are compared. The emptied slot lets Update make a new part.
        if (slot.part && static_cast<EffectWithReference*>(slot.part) == part) {
            slot.part = nullptr;
            return;
        }
    }
}

void AddToTrailList(ExhaustTrailList& list, ExhaustTrailEffect* trail)
{
    // Either sign of an empty list restarts it, dropping trails left over behind a group count of
    // 0.
    if (list.groupCount == 0 || list.trails.IsEmpty()) {
        list.groupCount = 1;
        list.trails.Clear();
        list.trails.PushBack(trail);
        return;
    }
    if (list.trails[0]->texture == trail->texture && !list.trails.IsFull())
        list.trails.PushBack(trail);
}

void DrawExhaustTrails(const ExhaustTrailList& list)
{
    if (list.groupCount == 0 || list.trails.IsEmpty())
        return;
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectParticleAdditive, Prim3D::kBatchTriangles, list.trails[0]->texture);
    for (const ExhaustTrailEffect* trail : list.trails) {
        // A disabled trail is still updated and listed; only its drawing is skipped, so its ring
        // is current when it is enabled again.
        if (!trail->enabled || trail->slots.IsEmpty())
            continue;
        for (const ExhaustTrailEffect::Slot& slot : trail->slots) {
            if (slot.part)
                slot.part->Draw(list.viewIndex, trail->colour, trail->width);
        }
    }
    prim3D.Stop();
}

} // namespace Tarv
