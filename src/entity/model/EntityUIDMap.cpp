#include "entity/model/EntityUIDMap.h"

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
