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

void UpdateRenderBases(const EntityList& spatialEntities, int32_t frame)
{
    for (Entity* entity : spatialEntities) {
        if (IRender* render = entity->GetIRender())
            render->UpdateRenderBasis(frame, entity->GetISpatial()->GetBasis());
    }
}

} // namespace Tarv
