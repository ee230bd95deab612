#include "galaxy/systems/NamedByIndex.h"

#include "entity/model/Entity.h"

#include <algorithm>

namespace Tarv {

namespace {

// An entity's first entries are not swept.
constexpr int32_t kFirstSweep = 8;

} // namespace

bool NamedByIndex::IsListed(const Entry& entry) const
{
    return holders_.Contains(entry.entity) && entry.entity->id == entry.id;
}

int32_t NamedByIndex::TakeEntry(const Entry& entry)
{
    if (firstFree_ < 0) {
        entries_.PushBack(entry);
        return entries_.Count() - 1;
    }
    const int32_t taken = firstFree_;
    firstFree_ = entries_[taken].next;
    entries_[taken] = entry;
    return taken;
}

void NamedByIndex::FreeChain(int32_t first)
{
    while (first >= 0) {
        const int32_t next = entries_[first].next;
        entries_[first].next = firstFree_;
        firstFree_ = first;
        first = next;
    }
}

void NamedByIndex::Note(Entity& holder, const Entity* named, int32_t firstUnjoinedId)
{
    if (!named)
        return;
    Named* entries = named_.Find(named);
    if (!entries) {
        named_.Insert(named, Named{-1, 0, kFirstSweep});
        entries = named_.Find(named);
    }
    // A holder naming again what it named last adds nothing.
    if (entries->first >= 0 && entries_[entries->first].entity == &holder &&
        entries_[entries->first].id == holder.id)
        return;
    entries->first = TakeEntry(Entry{&holder, holder.id, entries->first});
    if (++entries->count >= entries->sweepAt)
        Sweep(*entries, firstUnjoinedId);
}

void NamedByIndex::Sweep(Named& named, int32_t firstUnjoinedId)
{
    swept_.Clear();
    for (int32_t at = named.first; at >= 0; at = entries_[at].next) {
        if (IsListed(entries_[at]) || entries_[at].id >= firstUnjoinedId)
            swept_.PushBack(entries_[at]);
    }
    FreeChain(named.first);
    // Ids are unique among the live: one entry an id.
    Entry* first = swept_.Data();
    Entry* last = first + swept_.Count();
    std::sort(first, last, [](const Entry& a, const Entry& b) { return a.id < b.id; });
    last = std::unique(first, last, [](const Entry& a, const Entry& b) { return a.id == b.id; });
    named.first = -1;
    named.count = 0;
    for (const Entry* kept = first; kept != last; ++kept) {
        named.first = TakeEntry(Entry{kept->entity, kept->id, named.first});
        ++named.count;
    }
    named.sweepAt = std::max(kFirstSweep, named.count * 2);
}

void NamedByIndex::Drop(const Entity* named)
{
    const Named* entries = named_.Find(named);
    if (!entries)
        return;
    FreeChain(entries->first);
    named_.Erase(named);
}

void NamedByIndex::Clear()
{
    named_.Clear();
    entries_.Clear();
    firstFree_ = -1;
}

int32_t NamedByIndex::EntryCount(const Entity* named) const
{
    const Named* entries = named_.Find(named);
    return entries ? entries->count : 0;
}

int32_t NamedByIndex::BeginVisit(const Entity* named)
{
    if (depth_ == visits_.Count())
        visits_.PushBack(Visiting{});
    const int32_t at = depth_++;
    DynamicVector<Ordered>& holders = visits_[at].holders;
    holders.Clear();
    const Named* entries = named_.Find(named);
    for (int32_t entry = entries ? entries->first : -1; entry >= 0; entry = entries_[entry].next) {
        if (IsListed(entries_[entry]))
            holders.PushBack(Ordered{entries_[entry].entity, holders_.OrderOf(entries_[entry].entity)});
    }
    // Each holder once, in the order the list walk reaches it.
    Ordered* first = holders.Data();
    Ordered* last = first + holders.Count();
    std::sort(first, last, [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    const Ordered* end = std::unique(first, last, [](const Ordered& a, const Ordered& b) { return a.order == b.order; });
    while (holders.Count() > end - first)
        holders.PopBack();
    return at;
}

} // namespace Tarv
