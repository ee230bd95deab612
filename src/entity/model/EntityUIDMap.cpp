#include "entity/model/EntityUIDMap.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tarv {

namespace {

std::unique_ptr<EntityUIDMap> g_map;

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
    // The ids sorted with their registration order, so that the first entity
    // of an id is found by a binary search instead of a scan for every slot:
    // a large galaxy queues tens of thousands of slots.
    std::vector<std::pair<int32_t, int32_t>> byId;
    byId.reserve(static_cast<size_t>(registered_.Count()));
    for (int32_t i = 0; i < registered_.Count(); ++i)
        byId.emplace_back(registered_[i].id, i);
    std::sort(byId.begin(), byId.end());
    for (const FixupInfo& fixup : fixups_) {
        const auto first = std::lower_bound(byId.begin(), byId.end(), std::pair{fixup.id, int32_t{0}},
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        *fixup.slot = first != byId.end() && first->first == fixup.id ? registered_[first->second].entity : nullptr;
    }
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
    g_map = std::make_unique<EntityUIDMap>();
    return *g_map;
}

void DestroyEntityUIDMap()
{
    g_map.reset();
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
