#include "entity/model/EntityUIDMap.h"

#include "archive/DroppedItemScope.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tarv {

namespace {

std::unique_ptr<EntityUIDMap> g_map;
// The last map destroyed, for the next to reuse.
std::unique_ptr<EntityUIDMap> g_spare;

// An item read only to be dropped queues no slot: its slots go with it
// before the read is resolved.
class DroppedItemsSetAside final : public DroppedItemCallback {
public:
    void BeginDroppedItem() override
    {
        if (depth_++ == 0)
            held_ = std::move(g_map);
    }
    void EndDroppedItem() override
    {
        if (--depth_ == 0)
            g_map = std::move(held_);
    }

private:
    int32_t depth_ = 0;
    std::unique_ptr<EntityUIDMap> held_;
};

DroppedItemsSetAside g_droppedItems;

} // namespace

EntityUIDMap::EntityUIDMap()
{
    Register(nullptr, -1);
}

void EntityUIDMap::Register(Entity* entity, int32_t id)
{
    registered_.PushBack({entity, id});
}

void EntityUIDMap::QueueFixUp(Entity** slot, int32_t id)
{
    fixups_.PushBack({slot, id});
}

void EntityUIDMap::ResolveFixups()
{
    if (!ResolveByTable())
        ResolveBySearch();
}

bool EntityUIDMap::ResolveByTable()
{
    // A galaxy's ids run from 0 with few gaps: each slot's entity is then
    // one look-up in a table by id (shifted by one for -1) instead of a
    // binary search. Ids below -1, or spread far beyond the count (a
    // damaged save's), take the search.
    const int64_t count = registered_.Count();
    int32_t lowest = -1;
    int32_t highest = -1;
    for (const UIDInfo& info : registered_) {
        lowest = std::min(lowest, info.id);
        highest = std::max(highest, info.id);
    }
    if (lowest < -1 || highest > 2 * count + 1024)
        return false;
    // Filled from the last registered back, so each id keeps its first
    // entity; the slot past the ids stays null for every id outside them.
    const uint32_t past = static_cast<uint32_t>(highest) + 2;
    firstById_.assign(past + 1, nullptr);
    for (int32_t i = registered_.Count() - 1; i >= 0; --i)
        firstById_[static_cast<uint32_t>(registered_[i].id) + 1] = registered_[i].entity;
    // An id below -1 wraps past the table too: one test a slot.
    for (const FixupInfo& fixup : fixups_) {
        const uint32_t at = static_cast<uint32_t>(fixup.id) + 1;
        *fixup.slot = firstById_[at < past ? at : past];
    }
    return true;
}

void EntityUIDMap::ResolveBySearch()
{
    // The ids sorted with their registration order, so that the first entity
    // of an id is found by a binary search instead of a scan for every slot:
    // a large galaxy queues tens of thousands of slots.
    byId_.clear();
    byId_.reserve(static_cast<size_t>(registered_.Count()));
    for (int32_t i = 0; i < registered_.Count(); ++i)
        byId_.emplace_back(registered_[i].id, i);
    std::sort(byId_.begin(), byId_.end());
    for (const FixupInfo& fixup : fixups_) {
        const auto first = std::lower_bound(byId_.begin(), byId_.end(), std::pair{fixup.id, int32_t{0}},
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        *fixup.slot = first != byId_.end() && first->first == fixup.id ? registered_[first->second].entity : nullptr;
    }
}

void EntityUIDMap::Clear()
{
    registered_.Clear();
    fixups_.Clear();
    Register(nullptr, -1);
}

void EntityUIDMap::MoveFixUps(const void* from, size_t bytes, const void* to)
{
    // As addresses: the old storage has gone.
    const auto begin = reinterpret_cast<uintptr_t>(from);
    const auto target = reinterpret_cast<uintptr_t>(to);
    for (FixupInfo& fixup : fixups_) {
        const auto at = reinterpret_cast<uintptr_t>(fixup.slot);
        if (at >= begin && at - begin < bytes)
            fixup.slot = reinterpret_cast<Entity**>(target + (at - begin));
    }
}

EntityUIDMap& CreateEntityUIDMap()
{
    std::unique_ptr<EntityUIDMap> fresh = g_spare ? std::move(g_spare) : std::make_unique<EntityUIDMap>();
    fresh->Clear();
    SetDroppedItemCallback(&g_droppedItems);
    g_map = std::move(fresh);
    return *g_map;
}

void DestroyEntityUIDMap()
{
    if (g_map)
        g_spare = std::move(g_map);
}

EntityUIDMap* GetEntityUIDMap()
{
    return g_map.get();
}

EntityUIDMapSetAside::EntityUIDMapSetAside() : held_(std::move(g_map)) {}

EntityUIDMapSetAside::~EntityUIDMapSetAside()
{
    g_map = std::move(held_);
}

} // namespace Tarv
