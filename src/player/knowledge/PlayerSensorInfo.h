#pragma once
// The computer player's view of the other players: which it has
// discovered, how many planets it last saw each one own, and the star
// around which it has the most ships of its own. The player's computer
// player holds it and refreshes it; exploring a body owned by another
// player marks that player discovered.

#include "archive/Archivable.h"
#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class Entity;

class PlayerSensorInfo final : public ArchivedRecord<PlayerSensorInfo> {
public:
    int32_t ownedPlanetCount = 0;
    bool isDiscovered = false;

private:
    friend ArchivedRecord<PlayerSensorInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"ownedPlanetCount", ownedPlanetCount);
        fields(u"isDiscovered", isDiscovered);
    }
};
// Read and Write are made in PlayerSensorInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerSensorInfo)

class AllPlayerSensorInfo final : public Archivable {
public:
    static constexpr int32_t kNormalPlayerCount = 10;
    // More records than this in saved state are reported and dropped.
    static constexpr int32_t kMaxRecords = 64;

    struct DiscoveredOpponents {
        int32_t count = 0;
        int32_t indices[kNormalPlayerCount] = {};
    };
    // Lobby slot statuses by player index: 2 a human, 3 a computer.
    using SlotStatuses = FixedArray<int32_t, kNormalPlayerCount>;

    // player: the player entity the view belongs to, of the index given.
    AllPlayerSensorInfo(Entity* player, int32_t playerIndex) : player_(player), playerIndex_(playerIndex) {}
    AllPlayerSensorInfo(const AllPlayerSensorInfo&) = delete;
    AllPlayerSensorInfo& operator=(const AllPlayerSensorInfo&) = delete;
    virtual ~AllPlayerSensorInfo() = default;

    // The player the view belongs to, of the index given.
    void Bind(Entity* player, int32_t playerIndex)
    {
        player_ = player;
        playerIndex_ = playerIndex;
    }
    // Fresh records, one per player index.
    void SetPlayerCount(int32_t count);
    void SetDiscovered(int32_t playerIndex);
    // From the player's knowledge of the galaxy's stars and planets, in
    // their list order.
    void Update(const EntityList& stars, const EntityList& planets);
    // After a load: a saved star with the most ships that is no star names
    // nothing, as stars never leave and nothing would forget another kind.
    void ForgetStrayStar();
    DiscoveredOpponents ListDiscoveredOpponents(const SlotStatuses& slots) const;
    int32_t ComputeCheckSum() const;

    // "playerCount", the records, "starWithMostShips".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    const PlayerSensorInfo* GetRecord(int32_t playerIndex) const;
    int32_t RecordCount() const { return static_cast<int32_t>(records_.size()); }
    Entity* starWithMostShips = nullptr;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    // The records, as outside data: a count past kMaxRecords is reported.
    void ReadRecords(Archive& archive);
    void WriteRecords(Archive& archive);

    Entity* player_;
    int32_t playerIndex_;
    std::vector<PlayerSensorInfo> records_;
};

} // namespace Tarv
