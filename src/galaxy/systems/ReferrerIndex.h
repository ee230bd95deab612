#pragma once
// Which holders named each entity of a batch of removals when the index
// was built, so that a removal reaches only the holders that may name what
// leaves instead of walking every holder: removing n entities then costs
// O(n), not O(n^2). Each entity's holders come in the holders' list order,
// the order the full walk reaches them in. Its storage stays once grown,
// so a warm tick allocates nothing.

#include "entity/model/IndexedEntityList.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class ReferrerIndex {
public:
    // Walks the holders in their order; names(holder, note) calls note(entity)
    // for each entity the holder names. Only the entities of the batch are
    // kept, by their order in it.
    template <class Names>
    void Build(const IndexedEntityList& batch, const EntityList& holders, Names names)
    {
        found_.Clear();
        for (Entity* holder : holders) {
            names(*holder, [&](const Entity* named) {
                // Most of what a holder names is nothing, which no batch holds.
                if (!named)
                    return;
                const int64_t at = batch.OrderOf(named);
                if (at >= 0)
                    found_.PushBack(Pair{static_cast<int32_t>(at), holder});
            });
        }
        SortByEntity(batch.Count());
        built_ = true;
    }
    void Reset() { built_ = false; }
    bool IsBuilt() const { return built_; }
    // The holders that named the batch's entity at that place in it, each
    // once, in the holders' order.
    template <class Visit>
    void ForEachReferrer(int64_t place, Visit visit) const
    {
        if (place < 0 || place + 1 >= starts_.Count())
            return;
        const auto first = starts_[static_cast<int32_t>(place)];
        const auto last = starts_[static_cast<int32_t>(place) + 1];
        for (int32_t i = first; i < last; ++i)
            visit(*sorted_[i]);
    }

private:
    struct Pair {
        int32_t entity = 0;
        Entity* holder = nullptr;
    };
    // A stable counting sort of what was found by the named entity's place,
    // a holder that names one entity twice kept once.
    void SortByEntity(int32_t count);

    DynamicVector<Pair> found_;
    DynamicVector<Entity*> sorted_;
    DynamicVector<int32_t> starts_;
    DynamicVector<int32_t> cursors_;
    bool built_ = false;
};

// Calls forget(holder) for each listed holder that may name the entity,
// in the holders' order: those the index finds when the entity is of the
// batch (the index built on the first call), else every holder.
template <class Names, class Forget>
void ForEachHolderNaming(ReferrerIndex& index, const IndexedEntityList* batch, const IndexedEntityList& holders,
                         const Entity* entity, Names names, Forget forget)
{
    const int64_t place = batch ? batch->OrderOf(entity) : -1;
    if (place < 0) {
        for (Entity* holder : holders)
            forget(*holder);
        return;
    }
    if (!index.IsBuilt())
        index.Build(*batch, holders, names);
    index.ForEachReferrer(place, [&](Entity& holder) {
        if (holders.Contains(&holder))
            forget(holder);
    });
}

// After a batch of removals for good: what a listed holder came to name
// of the batch meanwhile is forgotten too, forget(holder, named) entity by
// entity of the batch, so nothing names an entity given back.
template <class Names, class Forget>
void ForgetBatchInHolders(ReferrerIndex& index, const IndexedEntityList& batch, const IndexedEntityList& holders,
                          Names names, Forget forget)
{
    index.Build(batch, holders, names);
    int64_t place = 0;
    for (Entity* named : batch)
        index.ForEachReferrer(place++, [&](Entity& holder) { forget(holder, *named); });
    index.Reset();
}

} // namespace Tarv
