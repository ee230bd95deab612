#include "galaxy/systems/RenderBases.h"

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IRender.h"

namespace Tarv {

void InitEntityRenderBasis(Entity& entity)
{
    IRender* render = entity.GetIRender();
    const ISpatial* spatial = entity.GetISpatial();
    if (render && spatial)
        render->InitRenderBasis(spatial->GetBasis());
}

void RenderBases::Add(Entity& entity)
{
    const IRender* render = entity.GetIRender();
    if (!render || !entity.GetISpatial())
        return;
    const int32_t period = render->UpdatePeriod();
    for (const auto& group : groups_) {
        if (group->period == period) {
            group->entities.PushBack(&entity);
            return;
        }
    }
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->period = period;
    groups_.back()->entities.PushBack(&entity);
}

void RenderBases::Remove(const Entity& entity)
{
    for (const auto& group : groups_) {
        if (group->entities.Erase(&entity))
            return;
    }
}

void RenderBases::Update(int32_t frame)
{
    for (const auto& group : groups_) {
        if (frame % group->period != 0)
            continue;
        for (Entity* entity : group->entities)
            entity->GetIRender()->UpdateRenderBasis(frame, entity->GetISpatial()->GetBasis());
    }
}

} // namespace Tarv
