/*
 * Builds a piece of debris from its definition, which must be a DebrisDef, and settles when it is
 * drawn: a setting picks its mesh kind, the camera distance its visibility in a view.
 */
#include "entitytypes/Debris.h"

#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/DebrisDef.h"
#include "facets/constants/GameplayConstants.h"
#include "files/Settings.h"

namespace Tarv {

Debris::Debris(EntityDef& definition)
    : Entity(definition), IChild(static_cast<Entity&>(*this)),
      IDebris(static_cast<DebrisDef&>(definition).debrisDefinition), OwnedByPlayer(static_cast<Entity&>(*this)),
      IRender(static_cast<Entity&>(*this), &static_cast<DebrisDef&>(definition).renderDefinition, 50)
{
}

int32_t Debris::GetMeshKind() const
{
    // Read on each call, so a changed setting also reaches debris already there.
    return GetSettings().GetBool(kSettingShowDebris) ? kMeshKindShip : kMeshKindNone;
}

bool Debris::IsMeshVisibleInView(int32_t view)
{
    // The limit grows with the piece: a radius of 20 and a multiplier of 50 give 1000.
    return TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.debrisRadiusMultiplier);
}

} // namespace Tarv
