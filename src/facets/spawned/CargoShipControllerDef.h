#pragma once
// The cargo ships a trade port or refinery keeps: the frigate it spawns,
// how many at most, and the seconds between two spawns. It is the whole
// definition part of trade ports and refineries.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"

#include <cstdint>

namespace Tarv {

class CargoShipControllerDef : public ArchivedRecord<CargoShipControllerDef> {
public:
    virtual ~CargoShipControllerDef() = default;

    EntityDefName cargoShipType;
    int32_t maxCargoShipCount = 0;
    float cargoShipRespawnTime = 0.0f;

private:
    friend ArchivedRecord<CargoShipControllerDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"cargoShipType", cargoShipType);
        fields(u"maxCargoShipCount", maxCargoShipCount);
        fields(u"cargoShipRespawnTime", cargoShipRespawnTime);
    }
};

} // namespace Tarv
