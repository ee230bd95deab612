#pragma once
// A small state machine that carries out one kind of order for its entity:
// started when the order it serves reaches the front of the queue, updated
// by the fast order step while the order lasts, and done when it stops
// itself (or is stopped by a clear). A routine never started counts as
// done.
//
// Saved as "isDone" followed by what a kind adds, flat at its place in the
// order facet's state.

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class Routine {
public:
    explicit Routine(Entity& owner) : owner_(owner) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    virtual ~Routine() = default;

    // Clears done, then the kind's start.
    void Start();
    // When not done: done, then the kind's stop; otherwise nothing.
    void Stop();
    virtual void Read(Archive& archive);
    virtual void Write(Archive& archive);
    // 1 when done, plus what a kind adds.
    virtual int32_t CheckSum() const;
    virtual void Update(float /*timeStep*/) {}

    bool IsDone() const { return isDone_; }

protected:
    virtual void OnStart() {}
    virtual void OnStop() {}

    Entity& owner_;

private:
    bool isDone_ = true;
};

} // namespace Tarv
