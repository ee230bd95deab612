#pragma once
// The player's agreements with the other players: its own offer of each of
// the five kinds toward every player of the game (an agreement is in force
// while both offer it), when each offer was last withdrawn, and the lists
// of the players it shares trade, outer vision and inner vision with. The
// relation queries here (friendly, hostile, mutual) decide targeting,
// visibility, trade and the computer players' diplomacy.
//
// Offers toward computer-only players (indices 10 and above) are kept in
// step with the player table but every query refuses them: such players are
// never friendly.

#include "archive/ArchiveFields.h"
#include "facets/AllianceType.h"
#include "facets/OwnerRelationMemo.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IPlayerOwned;
class PlayerFacet;

// Why an offer may not change; Allowed when it may.
enum class CanChangeAllianceStatus : int32_t {
    Allowed = 0,
    DisabledByGameSettings = 1,
    OneOrMorePlayersHasLost = 2,
    NeedCeaseFire = 3,
    MustGoToWar = 4,
};

// The string identifier of a refusal; null for Allowed.
const char16_t* GetCanChangeAllianceStatusStringID(CanChangeAllianceStatus status);

class PlayerAlliance final : public Archivable {
public:
    // One offer of one kind toward one other player.
    class AllianceStatus final : public ArchivedRecord<AllianceStatus> {
    public:
        // The last offer of an unexecuted command when asked and shown.
        bool IsOffering(bool includePending) const;

        bool isAllied = false;
        DynamicVector<bool> pendingChanges;
        bool forceHandleAllianceChangedWhenTimeExpired = false;
        // Game seconds.
        float lastBrokenAllianceTime = -1.0f;

    private:
        friend ArchivedRecord<AllianceStatus>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"isAllied", isAllied);
            fields(u"lastBrokenAllianceTime", lastBrokenAllianceTime);
            fields(u"forceHandleAllianceChangedWhenTimeExpired", forceHandleAllianceChangedWhenTimeExpired);
        }
    };

    // The five offers toward one other player, by kind.
    class PerPlayerInfo final : public ArchivedRecord<PerPlayerInfo> {
    public:
        FixedArray<AllianceStatus, kAllianceTypeCount> statuses;

    private:
        friend ArchivedRecord<PerPlayerInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
                fields(EnumNamesOf<AllianceType>()[static_cast<size_t>(kind)], statuses[kind]);
        }
    };

    explicit PlayerAlliance(PlayerFacet& player) : player_(player) {}

    // Every offer off, one entry per player of the game.
    void ResetAllianceTable(int32_t playerCount);
    // Entries with every offer off added up to the count of players.
    void ExtendAllianceTable(int32_t playerCount);
    // The offers toward each player, by player index. Every write goes
    // through EditStatus, so that what caches the relations hears of it.
    const DynamicVector<PerPlayerInfo>& PerPlayer() const { return perPlayer_; }
    // The offer of the kind toward the player index, to be written now;
    // null outside the table or the kinds.
    AllianceStatus* EditStatus(int32_t playerIndex, int32_t kind);

    // My offer toward a normal player other than me.
    bool IsOffering(int32_t playerIndex, AllianceType type, bool includePending) const;
    bool HasMutualAlliance(int32_t playerIndex, AllianceType type, bool includePending) const;
    // A mutual cease-fire or peace treaty, unless the game locks its teams.
    bool HasTreatyWith(int32_t playerIndex) const;
    // No treaty in force, but my peace treaty toward the player was
    // withdrawn less than the gameplay constants' cooldown ago.
    bool IsInTreatyGraceTime(int32_t playerIndex) const;
    bool IsFriendlyToPlayerIndex(int32_t playerIndex) const;
    bool IsHostileToPlayerIndex(int32_t playerIndex) const;
    bool IsFriendlyToEntity(const Entity* entity) const;
    bool IsHostileToEntity(const Entity* entity) const;
    // The same within one pass over many entities: the relation to each
    // owner is asked once and kept in the pass's memo.
    bool IsHostileToEntity(const Entity* entity, OwnerRelationMemo& memo) const;
    // The same, with the entity's owner facet found already.
    bool IsHostileToOwned(const Entity& entity, const IPlayerOwned& owned, OwnerRelationMemo& memo) const;
    bool IsSelfOrTradePartner(int32_t playerIndex) const;
    CanChangeAllianceStatus GetCanChangeAllianceStatus(int32_t playerIndex, AllianceType type,
                                                       bool includePending) const;
    // Sets my offer; the shared lists, targeting and the players' knowledge
    // follow, and the local player hears of it.
    void SetAllianceStatus(int32_t playerIndex, AllianceType type, bool offer);
    // Both players withdraw every offer toward each other.
    void BreakAllAlliancesWith(int32_t playerIndex);
    // Once a second: a withdrawn peace treaty's grace time ran out.
    void CheckTreatyGraceExpiry();

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // From the field list.
    int32_t ComputeCheckSum() const;

    EntityList tradePartnerPlayers;
    EntityList shareExternalVisionPlayers;
    EntityList shareInternalVisionPlayers;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    const AllianceStatus* StatusToward(int32_t playerIndex, AllianceType type) const;
    // Whether a peace treaty with the player broke within the cooldown.
    bool IsTreatyBreakCooling(int32_t playerIndex) const;
    // An owned entity that is no player: by its owner as I see it, or as a
    // trade partner's cargo ship; the relation to that owner from the memo
    // when one is given.
    bool IsFriendlyToOwned(const Entity& entity, const IPlayerOwned& owned, OwnerRelationMemo* memo) const;
    bool IsHostileToEntityWith(const Entity* entity, OwnerRelationMemo* memo) const;
    bool IsHostileToOwnedNonPlayer(const Entity& entity, const IPlayerOwned& owned, OwnerRelationMemo* memo) const;
    // Friendliness, and a trade agreement with a player that is not
    // friendly (a friendly one welcomes every entity); the memo's once a
    // pass.
    OwnerRelation RelationTo(int32_t playerIndex) const;
    // Whether the relation to the player is neither friendly nor trade by
    // my own offers alone: another player, to whom I offer no cease-fire,
    // treaty or trade, and with whom no treaty ever broke (no cooldown).
    bool OffersNothingRelating(int32_t playerIndex) const;
    OwnerRelation RelationOnce(int32_t playerIndex, OwnerRelationMemo& memo) const;
    EntityList* SharedList(AllianceType type);
    void RebuildSharedList(AllianceType type);
    void PostChangeMessage(int32_t playerIndex, AllianceType type) const;

    PlayerFacet& player_;
    DynamicVector<PerPlayerInfo> perPlayer_;
};
// Read and Write are made in PlayerAlliance.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAlliance::AllianceStatus)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAlliance::PerPlayerInfo)

} // namespace Tarv
