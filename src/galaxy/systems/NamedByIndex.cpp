#include "galaxy/systems/NamedByIndex.h"

#include "entity/model/Entity.h"

#include <algorithm>

namespace Tarv {

namespace {

// An entity's first entries are not swept.
constexpr int32_t kFirstSweep = 8;

} // namespace

bool NamedByIndex::IsListed(const Holder& holder) const
{
    return holders_.Contains(holder.entity) && holder.entity->id == holder.id;
}

void NamedByIndex::Note(Entity& holder, const Entity* named, int32_t firstUnjoinedId)
{
    if (!named)
        return;
    int32_t* slot = slotOf_.Find(named);
    if (!slot) {
        int32_t fresh = slots_.Count();
        if (freeSlots_.IsEmpty()) {
            slots_.PushBack(Named{});
        } else {
            fresh = freeSlots_.Back();
            freeSlots_.PopBack();
        }
        slotOf_.Insert(named, fresh);
        slot = slotOf_.Find(named);
        slots_[fresh].sweepAt = kFirstSweep;
    }
    Named& entries = slots_[*slot];
    // A holder naming again what it named last adds nothing.
    if (!entries.holders.IsEmpty() && entries.holders.Back().entity == &holder &&
        entries.holders.Back().id == holder.id)
        return;
    entries.holders.PushBack(Holder{&holder, holder.id});
    if (entries.holders.Count() >= entries.sweepAt)
        Sweep(entries, firstUnjoinedId);
}

void NamedByIndex::Sweep(Named& named, int32_t firstUnjoinedId)
{
    DynamicVector<Holder>& holders = named.holders;
    int32_t kept = 0;
    for (int32_t i = 0; i < holders.Count(); ++i) {
        if (IsListed(holders[i]) || holders[i].id >= firstUnjoinedId)
            holders[kept++] = holders[i];
    }
    while (holders.Count() > kept)
        holders.PopBack();
    // Ids are unique among the live: one entry an id.
    std::sort(holders.Data(), holders.Data() + holders.Count(),
              [](const Holder& a, const Holder& b) { return a.id < b.id; });
    kept = 0;
    for (int32_t i = 0; i < holders.Count(); ++i) {
        if (kept == 0 || holders[kept - 1].id != holders[i].id)
            holders[kept++] = holders[i];
    }
    while (holders.Count() > kept)
        holders.PopBack();
    named.sweepAt = std::max(kFirstSweep, kept * 2);
}

void NamedByIndex::Drop(const Entity* named)
{
    const int32_t* slot = slotOf_.Find(named);
    if (!slot)
        return;
    const int32_t freed = *slot;
    slots_[freed].holders.Clear();
    freeSlots_.PushBack(freed);
    slotOf_.Erase(named);
}

void NamedByIndex::Clear()
{
    slotOf_.Clear();
    freeSlots_.Clear();
    for (int32_t i = slots_.Count() - 1; i >= 0; --i) {
        slots_[i].holders.Clear();
        freeSlots_.PushBack(i);
    }
}

int32_t NamedByIndex::EntryCount(const Entity* named) const
{
    const int32_t* slot = slotOf_.Find(named);
    return slot ? slots_[*slot].holders.Count() : 0;
}

int32_t NamedByIndex::BeginVisit(const Entity* named)
{
    if (depth_ == visits_.Count())
        visits_.PushBack(Visiting{});
    const int32_t at = depth_++;
    Visiting& visiting = visits_[at];
    visiting.holders.Clear();
    const int32_t* slot = slotOf_.Find(named);
    if (!slot)
        return at;
    const DynamicVector<Holder>& entries = slots_[*slot].holders;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const Holder& holder = entries[i];
        if (IsListed(holder))
            visiting.holders.PushBack(Ordered{holder.entity, holders_.OrderOf(holder.entity)});
    }
    // Each holder once, in the order the list walk reaches it.
    Ordered* first = visiting.holders.Data();
    Ordered* last = first + visiting.holders.Count();
    std::sort(first, last, [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    const Ordered* end = std::unique(first, last, [](const Ordered& a, const Ordered& b) { return a.order == b.order; });
    while (visiting.holders.Count() > end - first)
        visiting.holders.PopBack();
    return at;
}

} // namespace Tarv
