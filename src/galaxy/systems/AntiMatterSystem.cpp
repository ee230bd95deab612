/*
 * Steps each listed pool by the seconds of a full 50-frame period, so kPeriod has to match how
 * often the pass runs.
 */
#include "galaxy/systems/AntiMatterSystem.h"

#include "entity/model/Entity.h"
#include "facets/EntityLife.h"
#include "facets/buffs/IAntiMatterPool.h"

namespace Tarv {

void AntiMatterSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    // No null or life test is needed: joining checked both, and any removal, full or not, drops
    // the entity.
    for (Entity* entity : pools_)
        entity->GetIAntiMatterPool()->Update(PassSeconds(kPeriod));
}

void AntiMatterSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetIAntiMatterPool() && IsEntityAlive(entity))
        pools_.PushBack(&entity);
}

void AntiMatterSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool /*fullRemoval*/)
{
    pools_.Erase(&entity);
}

} // namespace Tarv
