/*
 * Keeps a chain of holder entries for each named entity, linked by index through one shared store,
 * with the freed entries on a chain of their own in the same store. Noting only adds at the front
 * of a chain; stale and repeated entries are sorted out later, by a sweep or by the visit that
 * reads them. A visit works on a copy of the holders, one buffer for each depth of nesting, so its
 * callback may note more while the chains change.
 */
#include "galaxy/systems/NamedByIndex.h"

#include "entity/model/Entity.h"

#include <algorithm>

namespace Tarv {

namespace {

// An entity's first entries are not swept.
constexpr int32_t kFirstSweep = 8;
// Visits within visits reserved for.
constexpr size_t kReservedVisitDepth = 2;

} // namespace

bool NamedByIndex::IsListed(const Entry& entry) const
{
    // The list is asked first, so the entity's id is read only when the list holds that address.
    return holders_.Contains(entry.entity) && entry.entity->id == entry.id;
}

int32_t NamedByIndex::TakeEntry(const Entry& entry)
{
    if (firstFree_ < 0) {
        // Growing the store may move it, which is why chains link by index and not by pointer.
        entries_.push_back(entry);
        return static_cast<int32_t>(entries_.size()) - 1;
    }
    const int32_t taken = firstFree_;
    // The free chain must move on before the entry is overwritten, since both use the same next
    // field.
    firstFree_ = EntryAt(taken).next;
    EntryAt(taken) = entry;
    return taken;
}

void NamedByIndex::FreeChain(int32_t first)
{
    while (first >= 0) {
        const int32_t next = EntryAt(first).next;
        EntryAt(first).next = firstFree_;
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
        // Looked up again for the place the new row has in the table.
        entries = named_.Find(named);
    }
    // A holder naming again what it named last adds nothing.
    if (entries->first >= 0 && EntryAt(entries->first).entity == &holder && EntryAt(entries->first).id == holder.id)
        return;
    entries->first = TakeEntry(Entry{&holder, holder.id, entries->first});
    if (++entries->count >= entries->sweepAt)
        Sweep(*entries, firstUnjoinedId);
}

void NamedByIndex::Sweep(Named& named, int32_t firstUnjoinedId)
{
    swept_.clear();
    for (int32_t at = named.first; at >= 0; at = EntryAt(at).next) {
        // A holder not listed yet is kept if its id is new enough; dropping it would lose a holder
        // that is about to join.
        if (IsListed(EntryAt(at)) || EntryAt(at).id >= firstUnjoinedId)
            swept_.push_back(EntryAt(at));
    }
    // The survivors are already copied to swept_, so the old chain can go first and the loop below
    // reuses its entries without growing the store.
    FreeChain(named.first);
    // Ids are unique among the live: one entry an id.
    Entry* first = swept_.data();
    Entry* last = first + swept_.size();
    std::sort(first, last, [](const Entry& a, const Entry& b) { return a.id < b.id; });
    last = std::unique(first, last, [](const Entry& a, const Entry& b) { return a.id == b.id; });
    named.first = -1;
    named.count = 0;
    for (const Entry* kept = first; kept != last; ++kept) {
        named.first = TakeEntry(Entry{kept->entity, kept->id, named.first});
        ++named.count;
    }
    // With 6 kept the next sweep comes at 12 entries; with 3 kept it comes at 8, the least there
    // is.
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
    entries_.clear();
    // The old free index would point into the emptied store.
    firstFree_ = -1;
}

void NamedByIndex::Reserve(int32_t entities)
{
    named_.Reserve(entities);
    const auto room = static_cast<size_t>(entities);
    entries_.reserve(room);
    swept_.reserve(room);
    // A visit within a visit takes a buffer of its own.
    if (visits_.size() < kReservedVisitDepth)
        visits_.resize(kReservedVisitDepth);
    for (Visiting& visiting : visits_)
        visiting.holders.reserve(room);
}

int32_t NamedByIndex::EntryCount(const Entity* named) const
{
    const Named* entries = named_.Find(named);
    return entries ? entries->count : 0;
}

size_t NamedByIndex::BeginVisit(const Entity* named)
{
    if (depth_ == visits_.size())
        visits_.emplace_back();
    // The depth taken here is given back by ForEachHolder once its loop ends.
    const size_t at = depth_++;
    std::vector<Ordered>& holders = visits_[at].holders;
    holders.clear();
    const Named* entries = named_.Find(named);
    for (int32_t entry = entries ? entries->first : -1; entry >= 0; entry = EntryAt(entry).next) {
        if (IsListed(EntryAt(entry)))
            holders.push_back(Ordered{EntryAt(entry).entity, holders_.OrderOf(EntryAt(entry).entity)});
    }
    // Each holder once, in the order the list walk reaches it.
    Ordered* first = holders.data();
    Ordered* last = first + holders.size();
    std::sort(first, last, [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    // Entries of the same holder have the same order, so after the sort they are neighbours.
    const Ordered* end = std::unique(first, last, [](const Ordered& a, const Ordered& b) { return a.order == b.order; });
    holders.resize(static_cast<size_t>(end - first));
    return at;
}

} // namespace Tarv
