#pragma once
// A ship's engines as ribbons: behind each "Exhaust" point of the mesh (at
// most 4) a trail part records where the point has been, as a ring of
// segments that age out on game time, and draws them as a strip of quads
// that face the camera, fading in from the oldest end. The parts live in
// the effect system's trail pool; a part is made when the ship moves and
// freed once its ring has emptied.
//
// Trails are updated at most once per simulation frame (unless the
// real-time setting is on); each view collects the trails it draws in its
// trail list, at most 199 of one texture.
//
// How many segments a ring holds follows the "ExhaustTrailDetail" setting:
// its integer part of detail x 20, never more than 20; a change empties
// the ring.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedLoopVector.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"
#include "foundation/space/GalaxyPosition.h"
#include "particles/effects/EffectBases.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class FileTexture;
class ExhaustTrailEffect;

// The trails one view draws in a frame: one group, of one texture.
struct ExhaustTrailList {
    static constexpr int32_t kMaxTrails = 199;

    int32_t viewIndex = -1;
    // 0 or 1.
    int32_t groupCount = 0;
    FixedVector<ExhaustTrailEffect*, kMaxTrails> trails;

    void Clear()
    {
        groupCount = 0;
        trails.Clear();
    }
};

class ExhaustTrailEffect final : public ReferenceToEffect {
public:
    static constexpr int32_t kMaxSlots = 4;
    static constexpr int32_t kMaxSegments = 20;

    // Where the exhaust point was, and when (game seconds).
    struct Segment final : EmptyRecord<Archivable> {
        Segment() = default;
        Segment(const GalaxyPosition& where, float when) : position(where), time(when) {}

        GalaxyPosition position;
        float time = -1.0f;
    };

    class TrailEffect final : public EffectWithReference,
                              public EffectChild,
                              public EffectWithStartDelay,
                              public PooledEffectOf<TrailEffect> {
    public:
        // Null without a local view.
        static TrailEffect* Create(float startDelay, Entity* ship);

        TrailEffect() = default;

        void Start() override {}
        // Ages the segments out.
        void Advance(float elapsedSeconds) override;
        // Finished once the ring is empty.
        bool ProcessStarted() override { return segments.IsEmpty(); }
        bool IsTiedTo(const Entity& entity) const override { return &entity == ship; }

        // Sizes the ring by the detail setting, ages it and adds the point's
        // position; true when the ring holds a segment.
        bool Step(int32_t viewRow, float maxLength, float lifeTime, int32_t pointIndex);
        // Drops the segments older than lifeTime game seconds.
        void AgeSegments(float lifeTime);
        // Adds the point's position once the ship has moved maxLength from
        // the newest segment.
        void AddSegment(int32_t viewRow, float maxLength, int32_t pointIndex);
        // Queues the strip's quads for the view's camera.
        void Draw(int32_t viewIndex, const Color& trailColour, float width) const;

        int32_t MaxSize() const { return maxSize_; }

        Entity* ship = nullptr;
        FixedLoopVector<Segment, kMaxSegments> segments;

    private:
        int32_t maxSize_ = kMaxSegments;
    };

    explicit ExhaustTrailEffect(Entity& ship) : owner(&ship) {}
    // Gives the texture back and lets go of its parts, which empty and go.
    ~ExhaustTrailEffect() override;
    ExhaustTrailEffect(const ExhaustTrailEffect&) = delete;
    ExhaustTrailEffect& operator=(const ExhaustTrailEffect&) = delete;

    // Once, when the ship is built: the texture, the width, and a slot for
    // each "Exhaust" point of the current mesh.
    void Init(std::u16string_view textureName, float trailWidth);
    // The slots again, for the ship's current mesh: the parts of the old
    // ones are let go and empty on their own.
    void BindToMesh();
    // Every frame, for every view row.
    void Update(int32_t viewRow);
    void OnEffectDestroyed(EffectWithReference* part) override;

    struct Slot {
        int32_t pointIndex = -1;
        TrailEffect* part = nullptr;
    };

    Entity* owner;
    FileTexture* texture = nullptr;
    bool enabled = true;
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    float width = 0.0f;
    int32_t lastUpdateFrame = -1;
    bool hasSegments = false;
    FixedVector<Slot, kMaxSlots> slots;

private:
    void LetGoOfParts();
};

// Joins the view's list: the first trail opens its one group, later ones
// of the same texture join it while it has room; the rest are not drawn in
// this frame.
void AddToTrailList(ExhaustTrailList& list, ExhaustTrailEffect* trail);
// The group's trails in one batch of the group's texture.
void DrawExhaustTrails(const ExhaustTrailList& list);

} // namespace Tarv
