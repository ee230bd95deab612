#pragma once
// A ring buffer of N elements held in place, archived oldest first. It keeps
// N + 1 slots, and slot arithmetic runs modulo N + 1, because the stored
// "beginIndex" is a slot number in that layout: reading a ring back puts its
// elements into the very slots they were written from.
//
// Reading checks what the file says before using it: a begin index outside
// the slots starts the ring at slot 0, a negative size reads nothing, and a
// size above the capacity keeps the newest N values (all of them are read,
// so the archive stays in step, until one cannot be read). The stored
// "maxSize" is informational; the ring keeps its own capacity.

#include "archive/Archivable.h"
#include "archive/ArchiveValue.h"
#include "archive/CountedArrayField.h"
#include "foundation/ErrorReport.h"

#include <cassert>
#include <cstdint>

namespace Tarv {

template <class T, int32_t N>
class FixedLoopVector : public Archivable {
    static_assert(N > 0);

public:
    static constexpr int32_t kCapacity = N;

    FixedLoopVector() = default;
    FixedLoopVector(const FixedLoopVector&) = default;
    FixedLoopVector& operator=(const FixedLoopVector&) = default;

    int32_t Count() const { return currentSize_; }
    static constexpr int32_t Capacity() { return N; }
    bool IsEmpty() const { return currentSize_ == 0; }
    bool IsFull() const { return currentSize_ == N; }
    int32_t BeginIndex() const { return beginIndex_; }
    void Clear()
    {
        beginIndex_ = 0;
        currentSize_ = 0;
    }

    // Appends value as the newest element; true when the ring was full and
    // its oldest element was dropped.
    bool PushBack(const T& value)
    {
        T& slot = slots_[Wrap(beginIndex_ + currentSize_)];
        slot = value;
        return Commit();
    }

    // Drops the oldest element, if any.
    void PopFront()
    {
        if (currentSize_ == 0)
            return;
        beginIndex_ = Wrap(beginIndex_ + 1);
        --currentSize_;
    }

    // Element k counted from the oldest; k must be below Count().
    T& At(int32_t k)
    {
        assert(k >= 0 && k < currentSize_);
        return slots_[Wrap(beginIndex_ + k)];
    }
    const T& At(int32_t k) const
    {
        assert(k >= 0 && k < currentSize_);
        return slots_[Wrap(beginIndex_ + k)];
    }
    // Element k, or a zero value when the ring holds no element k.
    T AtOrZero(int32_t k) const { return k >= 0 && k < currentSize_ ? At(k) : T{}; }
    // The mean of the stored values, oldest to newest; 0 when empty.
    T Average() const
    {
        if (currentSize_ == 0)
            return T{};
        T sum{};
        for (int32_t k = 0; k < currentSize_; ++k)
            sum += At(k);
        return sum / static_cast<T>(currentSize_);
    }
    T& Back() { return At(currentSize_ - 1); }
    const T& Back() const { return At(currentSize_ - 1); }

    void Read(Archive& archive) override
    {
        int32_t beginIndex = beginIndex_;
        int32_t currentSize = currentSize_;
        int32_t maxSize = N;
        archive.ReadInt(u"beginIndex", beginIndex);
        archive.ReadInt(u"currentSize", currentSize);
        archive.ReadInt(u"maxSize", maxSize);
        beginIndex_ = CheckedBeginIndex(beginIndex);
        currentSize_ = 0;
        const int32_t stored = CheckArchivedCount(archive, u"currentSize", currentSize, N);
        ReadListItems(archive, u"currentSize", stored, [this, &archive](int32_t) {
            if (!ReadValue(archive, u"value", slots_[Wrap(beginIndex_ + currentSize_)]))
                return false;
            Commit();
            return true;
        });
    }

    void Write(Archive& archive) override
    {
        int32_t maxSize = N;
        archive.WriteInt(u"beginIndex", beginIndex_);
        archive.WriteInt(u"currentSize", currentSize_);
        archive.WriteInt(u"maxSize", maxSize);
        for (int32_t k = 0; k < currentSize_; ++k)
            WriteValue(archive, u"value", At(k));
    }

private:
    static constexpr int32_t kSlotCount = N + 1;

    // Callers pass indices within one lap of the slots either way.
    static int32_t Wrap(int32_t i)
    {
        while (i > N)
            i -= kSlotCount;
        while (i < 0)
            i += kSlotCount;
        return i;
    }

    static int32_t CheckedBeginIndex(int32_t beginIndex)
    {
        if (beginIndex >= 0 && beginIndex <= N)
            return beginIndex;
        PrintMessage(u"beginIndex %d lies outside the slots 0 to %d; the ring starts at slot 0.\n", beginIndex, N);
        return 0;
    }

    // The slot after the newest now holds a new element: take it into the
    // ring, dropping the oldest when full.
    bool Commit()
    {
        if (currentSize_ == N) {
            beginIndex_ = Wrap(beginIndex_ + 1);
            return true;
        }
        ++currentSize_;
        return false;
    }

    int32_t beginIndex_ = 0;
    int32_t currentSize_ = 0;
    T slots_[kSlotCount] = {};
};

} // namespace Tarv
