/*
 * Goes from an entity's roster facet to its mission and compares the mission's type; an entity
 * lacking either gives false.
 */
#include "galaxy/MissionAnswers.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/orders/IMission.h"

namespace Tarv {

bool IsMemberOfBuildMinesMission(const Entity& entity)
{
    const IMissionRosterMember* member = entity.GetIMissionRosterMember();
    const IMission* mission = member ? member->GetMissionFacet() : nullptr;
    return mission && mission->GetMissionType() == MissionType::BuildMines;
}

} // namespace Tarv
