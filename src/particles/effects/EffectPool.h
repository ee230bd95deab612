#pragma once
// One effect kind's pool: N blocks for its effects and the live list, in
// creation order (oldest first), whose nodes come from a node pool of the
// same size (the tag keeps each kind's nodes apart). The object pool, the
// nodes and the live count share one capacity: a pool that is full makes
// room by destroying its oldest effect, so the kind never outgrows it.
//
// A pool holds one kind of effect; its owner gives the blocks that kind's
// size, and they are allocated when the first effect is made. The passes visit the live effects oldest first
// and may destroy the effect they are at; an effect made or destroyed by
// what a visit calls (a start that creates, a holder told) leaves the pass
// walking the right nodes.

#include "foundation/ErrorReport.h"
#include "foundation/containers/List.h"
#include "foundation/containers/Pool.h"
#include "particles/effects/EffectBases.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tarv {

template <int32_t N, class Tag>
class EffectPool {
public:
    static constexpr int32_t kCapacity = N;
    static constexpr int32_t kBlockAlignment = alignof(std::max_align_t);
    using LiveList = PooledList<PooledEffect*, N, Tag, 0>;

    // The name the pool's statistics line shows and the size of the kind
    // it holds.
    EffectPool(std::u16string_view name, size_t kindSize)
        : name_(name), blockSize_(static_cast<int32_t>((kindSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment))
    {
    }
    ~EffectPool() { DestroyAll(); }
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // A new effect at the end of the live list, the oldest destroyed first
    // when N live (counted in `deleted`). Null, reported, for a kind larger
    // than the pool's blocks.
    template <class T>
    T* Create()
    {
        static_assert(std::is_base_of_v<PooledEffect, T>);
        static_assert(alignof(T) <= kBlockAlignment);
        if (static_cast<int32_t>(sizeof(T)) > blockSize_) {
            ReportError(u"An effect of %d bytes does not fit the pool's blocks of %d bytes.\n",
                        static_cast<int32_t>(sizeof(T)), blockSize_);
            return nullptr;
        }
        if (!blocks_)
            blocks_.emplace(blockSize_, N, kBlockAlignment);
        if (live_.Count() >= N) {
            Destroy(live_.Begin());
            ++deleted;
        }
        T* effect = new (blocks_->Allocate()) T();
        live_.PushBack(effect);
        if (live_.Count() > max)
            max = live_.Count();
        return effect;
    }

    // Visits the live effects oldest first; a visit answering false has its
    // effect destroyed (not counted in `deleted`). A visit may make and
    // destroy effects of this pool; VisitedGone then tells whether the one
    // it visits is still there.
    template <class Visit>
    void ForEachLive(Visit visit)
    {
        Pass frame{nullptr, nullptr, false, pass_};
        pass_ = &frame;
        ListLinks* const end = live_.End().NodeLinks();
        for (ListLinks* node = end->next; node != end; node = frame.next) {
            frame.current = node;
            frame.next = node->next;
            frame.currentGone = false;
            const bool keep = visit(*static_cast<typename LiveList::Node*>(node)->value);
            if (!keep && !frame.currentGone)
                Destroy(typename LiveList::Iterator(node));
        }
        pass_ = frame.outer;
    }
    bool VisitedGone() const { return pass_ && pass_->currentGone; }

    // Destroys the effect and gives its block and node back; effects not
    // in the list are left alone.
    void Destroy(PooledEffect* effect)
    {
        const auto it = live_.FindValue(effect);
        if (it != live_.End())
            Destroy(it);
    }
    // Every live effect, oldest first, until none is left.
    void DestroyAll()
    {
        while (!live_.IsEmpty())
            Destroy(live_.Begin());
    }

    int32_t LiveCount() const { return live_.Count(); }
    const LiveList& Live() const { return live_; }
    int32_t BlockSize() const { return blockSize_; }
    // The blocks and the pool's own record.
    uint32_t MemoryBytes() const
    {
        return static_cast<uint32_t>(BlockSize()) * static_cast<uint32_t>(N) + static_cast<uint32_t>(sizeof(*this));
    }
    std::u16string_view Name() const { return name_; }

    int32_t deleted = 0;
    int32_t max = 0;

private:
    // Where a pass stands: the node it visits and the one it goes on to,
    // kept right when what the visit calls destroys either. Passes may
    // nest (a visit that removes an entity's effects), so each one keeps
    // the pass it runs inside.
    struct Pass {
        ListLinks* current;
        ListLinks* next;
        bool currentGone;
        Pass* outer;
    };

    // The node leaves the list before the effect is destroyed, so whatever
    // the destruction calls sees the list without it.
    void Destroy(typename LiveList::Iterator it)
    {
        ListLinks* node = it.NodeLinks();
        for (Pass* pass = pass_; pass; pass = pass->outer) {
            if (node == pass->next)
                pass->next = node->next;
            if (node == pass->current)
                pass->currentGone = true;
        }
        PooledEffect* effect = *it;
        live_.Erase(it);
        void* block = dynamic_cast<void*>(effect);
        effect->~PooledEffect();
        blocks_->Free(block);
    }

    std::u16string_view name_;
    int32_t blockSize_;
    std::optional<Pool> blocks_;
    LiveList live_;
    Pass* pass_ = nullptr;
};

} // namespace Tarv
