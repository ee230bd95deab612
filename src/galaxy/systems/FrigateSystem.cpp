#include "galaxy/systems/FrigateSystem.h"

#include "entity/model/Entity.h"
#include "facets/IScuttle.h"
#include "facets/presentation/IChangeMesh.h"

namespace Tarv {

void FrigateSystem::Update(const EntityList& frigates)
{
    for (Entity* frigate : frigates) {
        frigate->GetIScuttle()->Update();
        frigate->GetFrigateChangeMesh()->UpdateMesh();
    }
}

} // namespace Tarv
