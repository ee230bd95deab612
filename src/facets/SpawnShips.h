#pragma once
// A group of ships to create at once: ship types that must appear, each
// with a count range, and types drawn at random by weight, all paid from a
// budget of fleet points. This is the list as definitions store it; the
// galaxy chooses and places the ships.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class SpawnShipsRequiredEntity final : public ArchivedRecord<SpawnShipsRequiredEntity> {
public:
    EntityDefName type;
    int32_t minCount = 0;
    int32_t maxCount = 0;

private:
    friend ArchivedRecord<SpawnShipsRequiredEntity>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"type", type);
        fields(u"minCount", minCount);
        fields(u"maxCount", maxCount);
    }
};
// Read and Write are made in SpawnShips.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SpawnShipsRequiredEntity)

class SpawnShipsRandomEntity final : public ArchivedRecord<SpawnShipsRandomEntity> {
public:
    EntityDefName type;
    int32_t weight = 0;

private:
    friend ArchivedRecord<SpawnShipsRandomEntity>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"type", type);
        fields(u"weight", weight);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SpawnShipsRandomEntity)

class SpawnShips : public ArchivedRecord<SpawnShips> {
public:
    static constexpr int32_t kRequiredCapacity = 2;
    static constexpr int32_t kRandomCapacity = 5;

    virtual ~SpawnShips() = default;

    FixedVector<SpawnShipsRequiredEntity, kRequiredCapacity> requiredEntities;
    FixedVector<SpawnShipsRandomEntity, kRandomCapacity> randomEntities;

protected:
    friend ArchivedRecord<SpawnShips>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"requiredShipCount", u"requiredShip", requiredEntities);
        fields(u"randomShipCount", u"randomShip", randomEntities);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SpawnShips)

// A list with its own budget range.
class SpawnShipsWithInternalFleetPoints final
    : public ArchivedRecord<SpawnShipsWithInternalFleetPoints, SpawnShips> {
public:
    float minFleetPoints = 0.0f;
    float maxFleetPoints = 0.0f;

private:
    friend ArchivedRecord<SpawnShipsWithInternalFleetPoints, SpawnShips>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minFleetPoints", minFleetPoints);
        fields(u"maxFleetPoints", maxFleetPoints);
        SpawnShips::ArchiveFields(fields);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SpawnShipsWithInternalFleetPoints, SpawnShips)

} // namespace Tarv
