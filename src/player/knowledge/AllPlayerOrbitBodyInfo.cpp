/*
 * Keeps a list of per-player records for one orbit body in which a record's place equals its
 * player index. The queries find their record through GetPlayerInfo and fall back to null, false
 * or -1 when there is none. Arrivals, departures and rebuilds go to all the records, while a
 * detection touches one. Loading takes two steps: Read fills the records, then FinishLoad ties
 * them to the body and the player table and must run before their player pointers are relied on.
 */
#include "player/knowledge/AllPlayerOrbitBodyInfo.h"

#include "archive/CheckSumFields.h"
#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityUIDMap.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kCountLabel = u"orbitBodyInfoCount";
constexpr std::u16string_view kRecordLabel = u"orbitBodyInfo";

} // namespace

void AllPlayerOrbitBodyInfo::MakeRecords(int32_t count)
{
    // Clearing first makes the new records number from 0 again, and ends every pointer handed out
    // to the old ones.
    records_.clear();
    for (int32_t i = 0; i < count; ++i)
        AddRecord();
}

PlayerOrbitBodyInfo& AllPlayerOrbitBodyInfo::AddRecord()
{
    // Each record has its own allocation, so the returned reference stays good while the list
    // grows.
    auto& record = records_.emplace_back(std::make_unique<PlayerOrbitBodyInfo>());
    record->orbitBody = &orbitBody_;
    // The new record is already counted here: the third one sees a count of 3 and gets index 2.
    record->playerIndex = RecordCount() - 1;
    return *record;
}

void AllPlayerOrbitBodyInfo::SetPlayers()
{
    const EntityGalaxyCallback* galaxy = orbitBody_.galaxy;
    // In a table of 70 players the first 64 get records, and the queries treat the others as
    // unknown. Without a galaxy the count is 0, so the loop below never reaches the null pointer.
    MakeRecords(galaxy ? std::min(galaxy->GetPlayerCount(), kMaxRecords) : 0);
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        record->player = galaxy->GetPlayerEntity(record->playerIndex);
}

PlayerOrbitBodyInfo* AllPlayerOrbitBodyInfo::GetPlayerInfo(int32_t playerIndex)
{
    // With 10 records, 0 to 9 are found while -1 and 10 give null; the other queries rely on this
    // as their only range check.
    return playerIndex >= 0 && playerIndex < RecordCount() ? records_[static_cast<size_t>(playerIndex)].get()
                                                           : nullptr;
}

const PlayerOrbitBodyInfo* AllPlayerOrbitBodyInfo::GetPlayerInfo(int32_t playerIndex) const
{
    return playerIndex >= 0 && playerIndex < RecordCount() ? records_[static_cast<size_t>(playerIndex)].get()
                                                           : nullptr;
}

const EntityList* AllPlayerOrbitBodyInfo::GetAttackableEnemies(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    // The list belongs to the record, so the pointer is good only until SetPlayers or Read
    // replaces the records.
    return record ? &record->attackableEnemyChildren : nullptr;
}

void AllPlayerOrbitBodyInfo::AddEntity(Entity* entity)
{
    // No filter by owner is applied here; whatever choice is made lies in the record's own method.
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        record->AddOwnedEntity(entity);
}

void AllPlayerOrbitBodyInfo::RemoveEntity(Entity* entity)
{
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        record->RemoveOwnedEntity(entity);
}

void AllPlayerOrbitBodyInfo::RebuildAttackableLists()
{
    // All the lists are emptied before any entity is classified. Clearing inside the loop below
    // would wipe entries that an earlier owner's children had just added.
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        record->ClearAttackableLists();
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& owner : records_) {
        // Only entities in some record's ownedChildren are classified, each against all the
        // records: 200 children and 10 players make 2000 calls.
        for (Entity* entity : owner->ownedChildren) {
            for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
                record->ClassifyAttackable(entity);
        }
    }
}

bool AllPlayerOrbitBodyInfo::IsExploredBy(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record && record->isExplored;
}

bool AllPlayerOrbitBodyInfo::HasRecordFor(int32_t playerIndex) const
{
    return GetPlayerInfo(playerIndex) != nullptr;
}

bool AllPlayerOrbitBodyInfo::IsRevealedOnMapTo(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record && record->IsRevealedOnMap();
}

int32_t AllPlayerOrbitBodyInfo::GetLastDetectedFrame(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    // -1 cannot be mistaken for a detection in frame 0.
    return record ? record->sensorSystemLastDetectedFrame : -1;
}

int32_t AllPlayerOrbitBodyInfo::GetLastSeenOwnerIndex(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record ? record->lastDetectedPlayerOwnerIndex : -1;
}

const EntityList* AllPlayerOrbitBodyInfo::GetOwnedChildren(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record ? &record->ownedChildren : nullptr;
}

const EntityList* AllPlayerOrbitBodyInfo::GetAttackableChildren(int32_t playerIndex, bool enemies) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    if (!record)
        return nullptr;
    return enemies ? &record->attackableEnemyChildren : &record->attackableFriendlyChildren;
}

bool AllPlayerOrbitBodyInfo::KnowsHostileDamage(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record && record->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps();
}

bool AllPlayerOrbitBodyInfo::KnowsNoHostileDamage(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    // Not the plain opposite of KnowsHostileDamage: without a record both are false, since nothing
    // is known either way.
    return record && !record->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps();
}

bool AllPlayerOrbitBodyInfo::KnowsEnemyMines(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    return record && record->lastDetectedFleetInfoOfEnemyEntities.targetTypeWeight[FleetInfo::kMineTargetType] > 0.0f;
}

bool AllPlayerOrbitBodyInfo::RatesEnemyAtLeastOwn(int32_t playerIndex) const
{
    const PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    // Equal totals count as true, and so do two totals of 0.
    return record && record->lastDetectedFleetInfoOfEnemyEntities.GetTotalDps() >=
                         record->lastDetectedFleetInfoOfOwnedEntities.GetTotalDps();
}

void AllPlayerOrbitBodyInfo::RecordDetectionNow(int32_t playerIndex)
{
    PlayerOrbitBodyInfo* record = GetPlayerInfo(playerIndex);
    if (!record)
        return;
    // The frame is stamped first, so RecordDetection runs with the new frame in place.
    record->sensorSystemLastDetectedFrame = GetGameTick();
    record->RecordDetection();
}

int32_t AllPlayerOrbitBodyInfo::ComputeCheckSum() const
{
    CheckSumTotal total;
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        total.Add(record->ComputeCheckSum());
    return total.Value();
}

void AllPlayerOrbitBodyInfo::Read(Archive& archive)
{
    int32_t count = 0;
    archive.ReadInt(kCountLabel, count);
    // Too high a count is only reported and is not lowered, because the loop below must still read
    // past the surplus: of 70 records, 64 are kept and 6 are read and dropped.
    if (count > kMaxRecords)
        ReportError(u"AllPlayerOrbitBodyInfo: %d records exceed the maximum of %d; the rest are dropped\n", count,
                    kMaxRecords);
    // AddRecord numbers by list size, so the list must be empty for the first saved record to
    // become player 0.
    records_.clear();
    // Records past the bound are read to stay in step, their references
    // set aside.
    ReadListItems(archive, kCountLabel, count, [this, &archive](int32_t i) {
        // AddRecord runs before ReadObject, so the record already has its body and index when its
        // fields are read.
        if (i < kMaxRecords)
            return TakeBackIfAbsent(archive, records_, archive.ReadObject(kRecordLabel, AddRecord()));
        // Declared ahead of the dropped record, so it is in force while that record is made, read
        // and destroyed.
        const EntityUIDMapSetAside setAside;
        PlayerOrbitBodyInfo dropped;
        return archive.ReadObject(kRecordLabel, dropped);
    });
}

void AllPlayerOrbitBodyInfo::Write(Archive& archive)
{
    // Read takes this count as the number of objects that follow, so it must match the loop below,
    // and the list order must stay the player order.
    archive.WriteInt(kCountLabel, RecordCount());
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_)
        archive.WriteObject(kRecordLabel, *record);
}

void AllPlayerOrbitBodyInfo::FinishLoad()
{
    const EntityGalaxyCallback* galaxy = orbitBody_.galaxy;
    for (const std::unique_ptr<PlayerOrbitBodyInfo>& record : records_) {
        // The record's place names its player; a saved reference does not.
        record->orbitBody = &orbitBody_;
        // Outside a galaxy the player becomes null, which replaces whatever the record held.
        record->player = galaxy ? galaxy->GetPlayerEntity(record->playerIndex) : nullptr;
        // These two steps run once the record's body and player are set; keep them after the
        // assignments above.
        record->RestoreDebrisOwners();
        record->DropEntriesNotHeld();
    }
}

} // namespace Tarv
