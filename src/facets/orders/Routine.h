#pragma once
// A small state machine that carries out one kind of order for its entity:
// started when the order it serves reaches the front of the queue, updated
// by the fast order step while the order lasts, and done when it stops
// itself (or is stopped by a clear). A routine never started counts as
// done.
//
// Saved as "isDone" followed by what a kind adds, flat at its place in the
// order facet's state. A kind with fields of its own lists them once, after
// its base's, in ArchiveRoutine and derives through ListedRoutine, which
// reads, writes and sums that list.

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"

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

    template <class Fields>
    void ArchiveRoutine(Fields& fields)
    {
        fields(u"isDone", isDone_);
    }

    Entity& owner_;

private:
    bool isDone_ = true;
};

// A kind's Read, Write and CheckSum from its ArchiveRoutine (which lists
// Base's first); the kind befriends this helper.
template <class Self, class Base = Routine>
class ListedRoutine : public Base {
public:
    using Base::Base;

    void Read(Archive& archive) override
    {
        FieldReader fields(archive);
        static_cast<Self*>(this)->ArchiveRoutine(fields);
    }
    void Write(Archive& archive) override
    {
        FieldWriter fields(archive);
        static_cast<Self*>(this)->ArchiveRoutine(fields);
    }
    int32_t CheckSum() const override
    {
        // Summing runs the list without changing what it lists.
        auto& self = const_cast<Self&>(static_cast<const Self&>(*this));
        return SumOfFields([&self](SumFields& fields) { self.ArchiveRoutine(fields); });
    }
};

} // namespace Tarv
