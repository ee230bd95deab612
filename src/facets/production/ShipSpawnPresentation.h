#pragma once
// What the local player's interface does with a ship built for it: the
// ship speaks its creation sound, and the empire window pins it when the
// player's settings ask for it. The interface installs itself here; while
// nothing is installed (the converter, a test without an interface) a new
// ship is neither heard nor pinned.

#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class Entity;

class ShipSpawnPresentation {
public:
    virtual ~ShipSpawnPresentation() = default;
    // The entity's unit sound of the event.
    virtual void PlayUnitSound(Entity& /*entity*/, OrderAcknowledgementType /*event*/) {}
    virtual void PinInEmpireWindow(Entity& /*entity*/) {}
};

ShipSpawnPresentation& GetShipSpawnPresentation();
// Null installs none; answers the previous one.
ShipSpawnPresentation* SetShipSpawnPresentation(ShipSpawnPresentation* presentation);

// The local player's new ship: its creation sound, and its pin when
// "AutoPinCapitalShips" (a capital ship) or "AutoPinFrigates" (a frigate
// that neither carries cargo, builds modules nor scouts) is on.
void PresentLocalShipSpawn(Entity& ship);

} // namespace Tarv
