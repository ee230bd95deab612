/*
 * Condenses one player's knowledge of stars and planets into a view of the other players. Update
 * rebuilds the planet counts and the star with the most ships from that player's
 * PlayerOrbitBodyInfo records, while the discovered flags are set separately by SetDiscovered and
 * survive each Update. ListDiscoveredOpponents combines those flags with the slot statuses and
 * victory statuses. SetPlayerCount or a load has to fill the records first, because indices
 * without a record are ignored.
 */
#include "player/knowledge/PlayerSensorInfo.h"

#include "archive/CheckSumFields.h"
#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/ErrorReport.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerSensorInfo)

namespace {

constexpr int32_t kHumanSlot = 2;
constexpr int32_t kComputerSlot = 3;
// Compared with a player's victory status, not with a lobby slot status, although it shares the
// value 2 with kHumanSlot.
constexpr int32_t kOutOfTheGame = 2;

// Gives null for a null body or one without the orbit body facet, so callers test the result
// instead of the body.
PlayerOrbitBodyInfo* RecordAt(Entity* body, int32_t playerIndex)
{
    IOrbitBody* facet = body ? body->GetIOrbitBody() : nullptr;
    return facet ? facet->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

} // namespace

void AllPlayerSensorInfo::SetPlayerCount(int32_t count)
{
    // Replaces every record, so earlier discoveries and counts are lost. The count is held to 0 to
    // 64: 70 makes 64 records, -3 makes none.
    records_.assign(static_cast<size_t>(std::clamp(count, 0, kMaxRecords)), PlayerSensorInfo());
}

void AllPlayerSensorInfo::SetDiscovered(int32_t playerIndex)
{
    if (playerIndex >= 0 && playerIndex < static_cast<int32_t>(records_.size()))
        records_[static_cast<size_t>(playerIndex)].isDiscovered = true;
}

const PlayerSensorInfo* AllPlayerSensorInfo::GetRecord(int32_t playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= static_cast<int32_t>(records_.size()))
        return nullptr;
    return &records_[static_cast<size_t>(playerIndex)];
}

void AllPlayerSensorInfo::Update(const EntityList& stars, const EntityList& planets)
{
    // Only the counts start again; isDiscovered has to outlast the refresh.
    for (PlayerSensorInfo& record : records_)
        record.ownedPlanetCount = 0;
    // The star counts live in the knowledge records and are added to below, so without this reset
    // each Update would pile onto the last.
    for (Entity* star : stars) {
        if (PlayerOrbitBodyInfo* known = RecordAt(star, playerIndex_))
            known->starShipCount = 0;
    }
    for (Entity* planet : planets) {
        const PlayerOrbitBodyInfo* known = RecordAt(planet, playerIndex_);
        if (!known)
            continue;
        // This is the owner last seen, which may no longer be the current one. It stays -1 until
        // one is recorded, and the range check skips that.
        const int32_t owner = known->lastDetectedPlayerOwnerIndex;
        if (owner >= 0 && owner < static_cast<int32_t>(records_.size()))
            ++records_[static_cast<size_t>(owner)].ownedPlanetCount;
        // Ships are summed from the planets to their star: planets holding 3 and 2 of the player's
        // capital ships and frigates give 5.
        if (PlayerOrbitBodyInfo* atStar = RecordAt(GetEntityStar(planet), playerIndex_))
            atStar->starShipCount += known->ownedCapitalShipsAndFrigates.Count();
    }
    starWithMostShips = nullptr;
    int32_t best = 0;
    for (Entity* star : stars) {
        const PlayerOrbitBodyInfo* known = RecordAt(star, playerIndex_);
        // Starting from 0 with a strict comparison, a star without ships is not chosen and the
        // earlier of equals stays: counts of 4, 7 and 7 pick the second star.
        if (known && known->starShipCount > best) {
            best = known->starShipCount;
            starWithMostShips = star;
        }
    }
}

void AllPlayerSensorInfo::ForgetStrayStar()
{
    if (starWithMostShips && !starWithMostShips->GetIStar())
        starWithMostShips = nullptr;
}

AllPlayerSensorInfo::DiscoveredOpponents AllPlayerSensorInfo::ListDiscoveredOpponents(const SlotStatuses& slots) const
{
    DiscoveredOpponents opponents;
    const EntityGalaxyCallback* galaxy = player_ ? player_->galaxy : nullptr;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        if (i == playerIndex_ || (slots[i] != kHumanSlot && slots[i] != kComputerSlot))
            continue;
        // Without a galaxy no opponent can be looked up, and the list comes back empty.
        const PlayerQueries* other = galaxy ? GetPlayerQueries(galaxy->GetPlayerEntity(i)) : nullptr;
        const PlayerSensorInfo* record = GetRecord(i);
        if (other && other->GetVictoryStatus() != kOutOfTheGame && record && record->isDiscovered)
            opponents.indices[opponents.count++] = i;
    }
    return opponents;
}

void AllPlayerSensorInfo::ReadRecords(Archive& archive)
{
    int32_t count = 0;
    archive.ReadInt(u"playerCount", count);
    if (count > kMaxRecords)
        ReportError(u"AllPlayerSensorInfo: %d records exceed the maximum of %d; the rest are dropped\n", count,
                    kMaxRecords);
    records_.clear();
    // Records past the maximum are still read, into a throwaway object, so that reading gets past
    // them to starWithMostShips.
    ReadListItems(archive, u"playerCount", count, [this, &archive](int32_t i) {
        if (i < kMaxRecords)
            return TakeBackIfAbsent(archive, records_,
                                    archive.ReadObject(u"playerSensorInfo", records_.emplace_back()));
        PlayerSensorInfo dropped;
        return archive.ReadObject(u"playerSensorInfo", dropped);
    });
}

void AllPlayerSensorInfo::WriteRecords(Archive& archive)
{
    archive.WriteInt(u"playerCount", static_cast<int32_t>(records_.size()));
    for (PlayerSensorInfo& record : records_)
        archive.WriteObject(u"playerSensorInfo", record);
}

template <class Fields>
void AllPlayerSensorInfo::ArchiveFields(Fields& fields)
{
    // All three modes take the count, then the records, then the star; a change to one order has
    // to be made in the others too.
    if constexpr (Fields::kSumming)
        fields(u"playerCount", u"playerSensorInfo", records_);
    else if constexpr (Fields::kReading)
        ReadRecords(fields.GetArchive());
    else
        WriteRecords(fields.GetArchive());
    ArchiveEntityReference(fields, u"starWithMostShips", starWithMostShips);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(AllPlayerSensorInfo)

} // namespace Tarv
