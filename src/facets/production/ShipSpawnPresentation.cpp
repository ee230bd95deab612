/*
 * Plays a new ship's creation sound and decides from the settings whether it is pinned, passing
 * both to the installed presentation.
 */
#include "facets/production/ShipSpawnPresentation.h"

#include "entity/model/Entity.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IModuleConstructor.h"
#include "files/Settings.h"
#include "foundation/InstalledCallback.h"

#include <algorithm>

namespace Tarv {

namespace {

bool IsPinnedOnSpawn(const Entity& ship)
{
    // Capital ships are settled here by their own setting and never reach the frigate tests.
    if (ship.GetICapitalShip())
        return GetSettings().GetBool(kSettingAutoPinCapitalShips);
    const IFrigate* frigate = ship.GetIFrigate();
    if (!frigate || !GetSettings().GetBool(kSettingAutoPinFrigates) || IsCargoOrConstructorShip(&ship))
        return false;
    const auto roles = frigate->GetRoleTypes();
    // Having the scout role among several is enough to keep a frigate from being pinned.
    return std::find(roles.begin(), roles.end(), FrigateRoleType::Scout) == roles.end();
}

} // namespace

ShipSpawnPresentation& GetShipSpawnPresentation()
{
    return InstalledCallback<ShipSpawnPresentation>::Get();
}

ShipSpawnPresentation* SetShipSpawnPresentation(ShipSpawnPresentation* presentation)
{
    return InstalledCallback<ShipSpawnPresentation>::Set(presentation);
}

void PresentLocalShipSpawn(Entity& ship)
{
    ShipSpawnPresentation& presentation = GetShipSpawnPresentation();
    // The sound is asked for whatever the settings say; they govern only the pin.
    presentation.PlayUnitSound(ship, OrderAcknowledgementType::ONCREATION);
    if (IsPinnedOnSpawn(ship))
        presentation.PinInEmpireWindow(ship);
}

} // namespace Tarv
