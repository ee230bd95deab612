#pragma once
// The definition part of a frigate that may be a cargo ship: what it
// carries (Invalid for a frigate that is no cargo ship) and the value of
// one cargo.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class ICargoShipDef : public ArchivedRecord<ICargoShipDef> {
public:
    virtual ~ICargoShipDef() = default;

    CargoType cargoType = CargoType::Invalid;
    float maxCargoCapacity = 0.0f;

private:
    friend ArchivedRecord<ICargoShipDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"cargoType", cargoType);
        fields(u"maxCargoCapacity", maxCargoCapacity);
    }
};

} // namespace Tarv
