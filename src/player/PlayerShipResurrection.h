#pragma once
// For each capital ship type the player has lost, the highest level a
// destroyed ship of that type had reached: the resurrect action brings a
// new ship of the type back up to it and clears the level. At most nine
// types are remembered, in the order they were first lost; a tenth is not.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerFacet;

class PlayerShipResurrection final : public ArchivedRecord<PlayerShipResurrection> {
public:
    static constexpr int32_t kCapacity = 9;

    class DeadShipLevelInfo final : public ArchivedRecord<DeadShipLevelInfo> {
    public:
        EntityDefName shipType;
        int32_t level = 0;

    private:
        friend ArchivedRecord<DeadShipLevelInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"shipType", shipType);
            fields(u"level", level);
        }
    };

    explicit PlayerShipResurrection(PlayerFacet& player) : player_(player) {}

    // Notes a destroyed capital ship of this player.
    void OnEntityDestroyed(const Entity& entity);
    // Raises the record of the type to the level, making the record while
    // there is room.
    void RecordLostShip(const EntityDefName& shipType, int32_t level);
    DeadShipLevelInfo* FindDeadShipLevelInfo(const EntityDefName& shipType);

    FixedVector<DeadShipLevelInfo, kCapacity> deadShipLevels;

private:
    friend ArchivedRecord<PlayerShipResurrection>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"deadShipLevelInfoCount", u"deadShipLevelInfo", deadShipLevels);
    }

    PlayerFacet& player_;
};
// Read and Write are made in PlayerShipResurrection.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerShipResurrection::DeadShipLevelInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerShipResurrection)

} // namespace Tarv
