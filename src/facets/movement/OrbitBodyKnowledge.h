#pragma once
// What every player knows of one orbit body, as the facets below the
// players reach it: the orbit body holds it, its children are filed into it
// as they come and go, and movement asks it what a player has explored and
// seen there. The players' records implement it (player/
// AllPlayerOrbitBodyInfo.h); its saved state and checksum are the orbit
// body's "playerOrbitBodyInfo".

#include "archive/Archivable.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerOrbitBodyInfo;

class OrbitBodyKnowledgeCallback : public Archivable {
public:
    // Fresh records, one per entry of the galaxy's player table.
    virtual void SetPlayers() = 0;
    // The attackable lists of every record, after an alliance change.
    virtual void RebuildAttackableLists() = 0;
    // Once a load is resolved: the records made to agree with the players
    // and the body's children.
    virtual void FinishLoad() = 0;
    // The record of the player index; null for none.
    virtual PlayerOrbitBodyInfo* GetPlayerInfo(int32_t playerIndex) = 0;
    virtual const PlayerOrbitBodyInfo* GetPlayerInfo(int32_t playerIndex) const = 0;
    // Offered to every player's record as the entity arrives at or leaves
    // the body.
    virtual void AddEntity(Entity* entity) = 0;
    virtual void RemoveEntity(Entity* entity) = 0;
    // False when the player has no record.
    virtual bool IsExploredBy(int32_t playerIndex) const = 0;
    virtual bool HasRecordFor(int32_t playerIndex) const = 0;
    // Whether the player's map shows the body; false without a record.
    virtual bool IsRevealedOnMapTo(int32_t playerIndex) const = 0;
    // The frame the player's sensors last detected the body; -1 for never.
    virtual int32_t GetLastDetectedFrame(int32_t playerIndex) const = 0;
    // The owner the player last saw the body held by; -1 without a record.
    virtual int32_t GetLastSeenOwnerIndex(int32_t playerIndex) const = 0;
    // What the player owns at the body, as it was last filed; null without
    // a record.
    virtual const EntityList* GetOwnedChildren(int32_t playerIndex) const = 0;
    // What the player may attack there of its friends' (false) or its
    // enemies' (true); null without a record.
    virtual const EntityList* GetAttackableChildren(int32_t playerIndex, bool enemies) const = 0;
    // The enemy strength the player last detected there deals damage.
    virtual bool KnowsHostileDamage(int32_t playerIndex) const = 0;
    // HasRecordFor and not KnowsHostileDamage, in one look-up of the
    // record: every steering step of a ship asks it.
    virtual bool KnowsNoHostileDamage(int32_t playerIndex) const
    {
        return HasRecordFor(playerIndex) && !KnowsHostileDamage(playerIndex);
    }
    // The enemy strength the player last detected there counts mines.
    virtual bool KnowsEnemyMines(int32_t /*playerIndex*/) const { return false; }
    // The enemy strength the player last detected there deals at least the
    // damage per second its own there does.
    virtual bool RatesEnemyAtLeastOwn(int32_t /*playerIndex*/) const { return false; }
    // The hostile entities there the player may attack, kept current as
    // they come and go; null when the player has no record.
    virtual const EntityList* GetAttackableEnemies(int32_t playerIndex) const = 0;
    // The player detects the body now: the frame is stamped and the record
    // refreshed from what is there.
    virtual void RecordDetectionNow(int32_t playerIndex) = 0;
    virtual int32_t ComputeCheckSum() const = 0;

protected:
    ~OrbitBodyKnowledgeCallback() = default;
};

} // namespace Tarv
