/*
 * Stores view records by entity id, where For inserts and Find only looks.
 */
#include "galaxy/view/ViewRecords.h"

#include "entity/model/Entity.h"

namespace Tarv {

ViewRecord& ViewRecords::For(const Entity& entity)
{
    // The reference survives later insertions, but not Clear.
    return records_[entity.id];
}

const ViewRecord* ViewRecords::Find(const Entity& entity) const
{
    const auto found = records_.find(entity.id);
    return found == records_.end() ? nullptr : &found->second;
}

} // namespace Tarv
