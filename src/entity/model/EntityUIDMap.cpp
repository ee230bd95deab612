#include "entity/model/EntityUIDMap.h"

#include <cstdint>
#include <memory>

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
    for (const FixupInfo& fixup : fixups_) {
        Entity* found = nullptr;
        for (const UIDInfo& info : registered_) {
            if (info.id == fixup.id) {
                found = info.entity;
                break;
            }
        }
        *fixup.slot = found;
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
