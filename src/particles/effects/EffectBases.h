#pragma once
// The parts every pooled effect is built from. An effect class derives from
// the parts it needs (multiple inheritance) and from PooledEffect, through
// which the effect system's pools drive it:
// - EffectWithStartDelay: the time until it starts; a new effect never
//   starts until its creator sets the delay, and the delay keeps counting
//   down after the start, so its negation is the effect's age.
// - EffectChild / EffectParent: a hit effect carried by a missile waits,
//   as a child, until its parent is gone, then counts its own delay.
// - EffectWithReference / ReferenceToEffect: the weak reference. Whoever
//   keeps a pointer to an effect writes itself into the effect's holder;
//   the effect may be destroyed at any moment (finished, evicted from a full
//   pool, removed with its entity, destroyed wholesale), and the holder then
//   hears of it and forgets the pointer.
//
// Destroying an effect runs every part's destructor: the holder is told,
// children are released to start on their own, and the effect leaves its
// parent.

#include <cstdint>

namespace Tarv {

class Entity;
class EffectParent;
class EffectWithReference;

class EffectWithStartDelay {
public:
    static constexpr float kNeverStart = 3.4028235e38f;

    EffectWithStartDelay() = default;
    EffectWithStartDelay(const EffectWithStartDelay&) = delete;
    EffectWithStartDelay& operator=(const EffectWithStartDelay&) = delete;
    virtual ~EffectWithStartDelay() = default;

    // Called once, when the delay has run out.
    virtual void Start() = 0;

    // Seconds since the start.
    float Age() const { return -startDelay; }

    float startDelay = kNeverStart;
    bool started = false;
    // Switched off by an owner; an effect stopped before it started never
    // starts.
    bool stopped = false;
};

class EffectChild {
public:
    EffectChild() = default;
    EffectChild(const EffectChild&) = delete;
    EffectChild& operator=(const EffectChild&) = delete;
    // Leaves the parent's list.
    virtual ~EffectChild();

    EffectParent* parent = nullptr;
};

class EffectParent {
public:
    static constexpr int32_t kMaxChildren = 4;

    EffectParent() = default;
    EffectParent(const EffectParent&) = delete;
    EffectParent& operator=(const EffectParent&) = delete;
    // Releases every child, first to last.
    virtual ~EffectParent();

    // The child waits for this parent. A parent holds four children; a
    // fifth is refused and keeps no parent, so it counts its own delay.
    bool AddChild(EffectChild& child);
    // Later children move down one place.
    void RemoveChild(EffectChild& child);

    int32_t childCount = 0;
    EffectChild* children[kMaxChildren] = {};
};

// Keeps a pointer to a live effect.
class ReferenceToEffect {
public:
    virtual ~ReferenceToEffect() = default;
    // The effect whose reference part this is is being destroyed: forget
    // it. The effect must not be touched.
    virtual void OnEffectDestroyed(EffectWithReference* part) = 0;
};

class EffectWithReference {
public:
    EffectWithReference() = default;
    EffectWithReference(const EffectWithReference&) = delete;
    EffectWithReference& operator=(const EffectWithReference&) = delete;
    // Tells the holder.
    virtual ~EffectWithReference();

    ReferenceToEffect* holder = nullptr;
};

// What the effect system's pools ask of an effect of any kind.
class PooledEffect {
public:
    virtual ~PooledEffect() = default;

    virtual EffectWithStartDelay& StartDelayPart() = 0;
    virtual EffectChild& ChildPart() = 0;
    // A started effect moves on by the game time that passed.
    virtual void Advance(float /*elapsedSeconds*/) {}
    // A started effect's share of the draw step: true when it has finished
    // (it is then destroyed); otherwise it draws, if it draws at all.
    virtual bool ProcessStarted() = 0;
    // Whether the effect belongs to the entity (its owner, shooter, target,
    // ship), so that it goes when the entity leaves the galaxy.
    virtual bool IsTiedTo(const Entity& entity) const = 0;
};

// PooledEffect's part accessors for a class that derives from the parts.
template <class Self>
class PooledEffectOf : public PooledEffect {
public:
    EffectWithStartDelay& StartDelayPart() override { return static_cast<Self&>(*this); }
    EffectChild& ChildPart() override { return static_cast<Self&>(*this); }
};

} // namespace Tarv
