/*
 * Keeps what one player offers the others, by alliance type, and works out from it who is
 * friendly, hostile or a trade partner. An offer is one-sided; an alliance stands when both
 * players' tables hold it, so the mutual queries read the other player's table too.
 * SetAllianceStatus changes an offer, then rebuilds the shared lists on both sides, tells the
 * callback and posts a message. Entity queries reduce the owner to a relation, which a memo can
 * carry over many entities. After a peace offer is withdrawn the other player still counts as
 * friendly for a cooldown, and CheckTreatyGraceExpiry reports its end.
 */
#include "player/PlayerAlliance.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/PendingValue.h"
#include "facets/TradeCombatQueries.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "facets/PerNormalPlayerArray.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <array>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerAlliance::AllianceStatus)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerAlliance::PerPlayerInfo)

namespace {

// A player that is in no galaxy counts as having unlocked teams.
bool AreTeamsLocked(const PlayerFacet& player)
{
    const EntityGalaxyCallback* galaxy = player.Self().galaxy;
    return galaxy && galaxy->GetGameOptions().areTeamsLocked;
}

bool IsTreatyKind(AllianceType type)
{
    return type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty;
}

} // namespace

// Null for a status that has no reason to show, such as Allowed.
const char16_t* GetCanChangeAllianceStatusStringID(CanChangeAllianceStatus status)
{
    switch (status) {
    case CanChangeAllianceStatus::DisabledByGameSettings: return u"IDSCanChangeAllianceDisabledByGameSettings";
    case CanChangeAllianceStatus::OneOrMorePlayersHasLost: return u"IDSIDSCanChangeAllianceOneOrMorePlayersHasLost";
    case CanChangeAllianceStatus::NeedCeaseFire: return u"IDSIDSCanChangeAllianceNeedCeaseFire";
    case CanChangeAllianceStatus::MustGoToWar: return u"IDSCanChangeAllianceMustGoToWar";
    default: return nullptr;
    }
}

// With pending changes asked for and shown, the newest one wins over the stored offer: a stored
// false with a pending true answers true. The switches are local, so the friendliness and
// hostility queries pass false and rest on the stored offer alone.
bool PlayerAlliance::AllianceStatus::IsOffering(bool includePending) const
{
    if (includePending && !pendingChanges.IsEmpty() && GetLocalReservationSwitches().AreShown())
        return pendingChanges.Back();
    return isAllied;
}

// Clears first so that the entries start fresh, whereas ExtendAllianceTable keeps the existing
// ones and only adds what is lacking.
void PlayerAlliance::ResetAllianceTable(int32_t playerCount)
{
    perPlayer_.Clear();
    ExtendAllianceTable(playerCount);
}

void PlayerAlliance::ExtendAllianceTable(int32_t playerCount)
{
    while (perPlayer_.Count() < playerCount)
        perPlayer_.PushBack(PerPlayerInfo());
    player_.OnFactsChanged();
}

// Reports the change before handing out the pointer, as the write itself cannot be seen from here.
// Ask for it only when about to write, and use StatusToward to read.
PlayerAlliance::AllianceStatus* PlayerAlliance::EditStatus(int32_t playerIndex, int32_t kind)
{
    if (playerIndex < 0 || playerIndex >= perPlayer_.Count() || kind < 0 || kind >= kAllianceTypeCount)
        return nullptr;
    player_.OnFactsChanged();
    return &perPlayer_[playerIndex].statuses[kind];
}

// Null for a player beyond the normal ones or the table's end, and for a type out of range;
// callers treat that as no offer.
const PlayerAlliance::AllianceStatus* PlayerAlliance::StatusToward(int32_t playerIndex, AllianceType type) const
{
    const auto kind = static_cast<int32_t>(type);
    if (!IsNormalPlayerIndex(playerIndex) || playerIndex >= perPlayer_.Count() || kind < 0 ||
        kind >= kAllianceTypeCount)
        return nullptr;
    return &perPlayer_[playerIndex].statuses[kind];
}

// --- Queries -------------------------------------------------------------------------

bool PlayerAlliance::IsOffering(int32_t playerIndex, AllianceType type, bool includePending) const
{
    const AllianceStatus* status = playerIndex == player_.index ? nullptr : StatusToward(playerIndex, type);
    return status && status->IsOffering(includePending);
}

// True when both sides offer the type. A player has no alliance with itself, and a player beyond
// the normal ones has none at all.
bool PlayerAlliance::HasMutualAlliance(int32_t playerIndex, AllianceType type, bool includePending) const
{
    if (playerIndex == player_.index || !IsNormalPlayerIndex(player_.index))
        return false;
    // The other player is looked up only behind an offer of mine: both are
    // pure queries, and most pairs (every pair at war) offer nothing.
    if (!IsOffering(playerIndex, type, includePending))
        return false;
    const PlayerFacet* other = player_.GetOtherPlayer(playerIndex);
    return other && other->alliance.IsOffering(player_.index, type, includePending);
}

// Locked teams answer false here even while mutual offers stand; friendliness does not ask this
// method and still counts them.
bool PlayerAlliance::HasTreatyWith(int32_t playerIndex) const
{
    return !AreTeamsLocked(player_) && (HasMutualAlliance(playerIndex, AllianceType::CeaseFire, false) ||
                                        HasMutualAlliance(playerIndex, AllianceType::PeaceTreaty, false));
}

// A negative time means the offer was never withdrawn. Withdrawn at 600 with a cooldown of 120, it
// cools until just before 720.
bool PlayerAlliance::IsTreatyBreakCooling(int32_t playerIndex) const
{
    const AllianceStatus* treaty = StatusToward(playerIndex, AllianceType::PeaceTreaty);
    if (!treaty || treaty->lastBrokenAllianceTime < 0.0f)
        return false;
    const float cooldown = GetGameplayConstants().timeForPeaceTreatyCooldown;
    return static_cast<float>(GetGameTime()) < treaty->lastBrokenAllianceTime + cooldown;
}

// A treaty in force ends the grace time even if the cooldown is still running, because
// friendliness then rests on the treaty.
bool PlayerAlliance::IsInTreatyGraceTime(int32_t playerIndex) const
{
    if (HasMutualAlliance(playerIndex, AllianceType::CeaseFire, false) ||
        HasMutualAlliance(playerIndex, AllianceType::PeaceTreaty, false))
        return false;
    return IsTreatyBreakCooling(playerIndex);
}

// The index -1 means no owner, which is neither friendly here nor hostile in
// IsHostileToPlayerIndex. For other indices the two are exact opposites.
bool PlayerAlliance::IsFriendlyToPlayerIndex(int32_t playerIndex) const
{
    if (playerIndex == -1)
        return false;
    if (playerIndex == player_.index)
        return true;
    // The grace time counts only without a treaty, which the first two ask.
    return HasMutualAlliance(playerIndex, AllianceType::CeaseFire, false) ||
           HasMutualAlliance(playerIndex, AllianceType::PeaceTreaty, false) || IsTreatyBreakCooling(playerIndex);
}

bool PlayerAlliance::IsHostileToPlayerIndex(int32_t playerIndex) const
{
    return playerIndex != -1 && !IsFriendlyToPlayerIndex(playerIndex);
}

// A player entity is judged by its own index and others by their owner. Null, or an entity with
// neither facet, is not friendly.
bool PlayerAlliance::IsFriendlyToEntity(const Entity* entity) const
{
    if (!entity)
        return false;
    if (const IPlayer* player = entity->GetIPlayer())
        return IsFriendlyToPlayerIndex(player->GetPlayerIndex());
    const IPlayerOwned* owned = entity->GetIPlayerOwned();
    return owned && IsFriendlyToOwned(*entity, *owned, nullptr);
}

// A shortcut that must agree with the full queries: a new reason to be friendly or a trade partner
// has to be tested here too, or RelationTo would skip it. The own index answers false because a
// player is friendly to itself.
bool PlayerAlliance::OffersNothingRelating(int32_t playerIndex) const
{
    if (playerIndex == player_.index)
        return false;
    if (!IsNormalPlayerIndex(playerIndex) || playerIndex >= perPlayer_.Count())
        return true;
    const FixedArray<AllianceStatus, kAllianceTypeCount>& statuses = perPlayer_[playerIndex].statuses;
    const auto status = [&statuses](AllianceType type) -> const AllianceStatus& {
        return statuses[static_cast<int32_t>(type)];
    };
    // The time test keeps the grace time alive: after a withdrawn peace offer the flags may all be
    // false while the other player still counts as friendly.
    return !status(AllianceType::CeaseFire).isAllied && !status(AllianceType::PeaceTreaty).isAllied &&
           !status(AllianceType::Trade).isAllied && status(AllianceType::PeaceTreaty).lastBrokenAllianceTime < 0.0f;
}

OwnerRelation PlayerAlliance::RelationTo(int32_t playerIndex) const
{
    // Most pairs (every pair at war) settle here, the other player unasked.
    if (OffersNothingRelating(playerIndex))
        return {};
    // Trade is asked only where friendliness does not settle it.
    const bool friendly = IsFriendlyToPlayerIndex(playerIndex);
    // For a friendly player tradePartner is false because trade was not asked, so it must not be
    // read as having no trade.
    return {friendly, !friendly && HasMutualAlliance(playerIndex, AllianceType::Trade, false)};
}

// The memo is keyed by the other player's index alone, so one memo serves one asking player, and
// only while no relation changes; a kept answer is not checked again.
OwnerRelation PlayerAlliance::RelationOnce(int32_t playerIndex, OwnerRelationMemo& memo) const
{
    OwnerRelation relation;
    if (!memo.Find(playerIndex, relation)) {
        relation = RelationTo(playerIndex);
        memo.Keep(playerIndex, relation);
    }
    return relation;
}

bool PlayerAlliance::IsFriendlyToOwned(const Entity& entity, const IPlayerOwned& owned, OwnerRelationMemo* memo) const
{
    // The owner is the one this player sees, which may differ from the real owner that
    // IsHostileToOwnedNonPlayer tests for -1.
    const int32_t owner = owned.GetPlayerIndexForViewer(player_.index);
    const OwnerRelation relation = memo ? RelationOnce(owner, *memo) : RelationTo(owner);
    // A trade partner's cargo ships are welcome without a treaty.
    return relation.friendly || (relation.tradePartner && IsCargoShip(entity));
}

bool PlayerAlliance::IsHostileToEntity(const Entity* entity) const
{
    return IsHostileToEntityWith(entity, nullptr);
}

bool PlayerAlliance::IsHostileToEntity(const Entity* entity, OwnerRelationMemo& memo) const
{
    return IsHostileToEntityWith(entity, &memo);
}

// For callers that already hold the owner facet. A player entity still goes the general way, where
// its own index decides.
bool PlayerAlliance::IsHostileToOwned(const Entity& entity, const IPlayerOwned& owned, OwnerRelationMemo& memo) const
{
    return entity.GetIPlayer() ? IsHostileToEntityWith(&entity, &memo) : IsHostileToOwnedNonPlayer(entity, owned, &memo);
}

bool PlayerAlliance::IsHostileToEntityWith(const Entity* entity, OwnerRelationMemo* memo) const
{
    if (!entity)
        return false;
    if (const IPlayer* player = entity->GetIPlayer())
        return IsHostileToPlayerIndex(player->GetPlayerIndex());
    // No player, as asked above: its owner facet is not looked up again.
    const IPlayerOwned* owned = entity->GetIPlayerOwned();
    return owned && IsHostileToOwnedNonPlayer(*entity, *owned, memo);
}

// An entity without an owner is not hostile, though IsFriendlyToOwned would not call it friendly
// either.
bool PlayerAlliance::IsHostileToOwnedNonPlayer(const Entity& entity, const IPlayerOwned& owned,
                                               OwnerRelationMemo* memo) const
{
    return owned.GetPlayerIndex() != -1 && !IsFriendlyToOwned(entity, owned, memo);
}

bool PlayerAlliance::IsSelfOrTradePartner(int32_t playerIndex) const
{
    return playerIndex == player_.index || HasMutualAlliance(playerIndex, AllianceType::Trade, false);
}

// The first obstacle found is the one reported, so the order of the tests decides which reason the
// player sees.
CanChangeAllianceStatus PlayerAlliance::GetCanChangeAllianceStatus(int32_t playerIndex, AllianceType type,
                                                                   bool includePending) const
{
    using enum CanChangeAllianceStatus;
    if (AreTeamsLocked(player_))
        return DisabledByGameSettings;
    // A player the game does not have is as good as out of it.
    const PlayerFacet* other = IsNormalPlayerIndex(playerIndex) ? player_.GetOtherPlayer(playerIndex) : nullptr;
    if (player_.IsOutOfGame() || !other || other->IsOutOfGame())
        return OneOrMorePlayersHasLost;
    const bool ceaseFire = HasMutualAlliance(playerIndex, AllianceType::CeaseFire, includePending);
    if (type == AllianceType::PeaceTreaty) {
        // A peace offer needs a mutual cease fire first, but an offer already made can be changed
        // without one. With a cease fire and only one side offering peace the answer is Allowed;
        // once both offer it, the answer is MustGoToWar.
        if (!IsOffering(playerIndex, AllianceType::PeaceTreaty, includePending) && !ceaseFire)
            return NeedCeaseFire;
        return HasMutualAlliance(playerIndex, AllianceType::PeaceTreaty, includePending) ? MustGoToWar : Allowed;
    }
    if (type == AllianceType::CeaseFire)
        return ceaseFire ? MustGoToWar : Allowed;
    return Allowed;
}

// --- Changes -------------------------------------------------------------------------

EntityList* PlayerAlliance::SharedList(AllianceType type)
{
    switch (type) {
    case AllianceType::Trade: return &tradePartnerPlayers;
    case AllianceType::ExternalVision: return &shareExternalVisionPlayers;
    case AllianceType::InternalVision: return &shareInternalVisionPlayers;
    default: return nullptr;
    }
}

// Treaty types have no list and end at the test below. The list is built anew from the galaxy's
// players, so its order follows theirs and not the order in which alliances were made.
void PlayerAlliance::RebuildSharedList(AllianceType type)
{
    EntityList* list = SharedList(type);
    const EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (!list || !galaxy)
        return;
    list->Clear();
    for (Entity* entity : galaxy->EntitiesOfType(EntityType::Player)) {
        const PlayerFacet* other = GetPlayerFacet(entity);
        if (other && HasMutualAlliance(other->index, type, false))
            list->PushBack(entity);
    }
}

void PlayerAlliance::SetAllianceStatus(int32_t playerIndex, AllianceType type, bool offer)
{
    const AllianceStatus* current = StatusToward(playerIndex, type);
    // An unchanged offer stops here, so repeating a call neither restarts the cooldown nor posts a
    // second message.
    if (!current || current->isAllied == offer)
        return;
    AllianceStatus* status = EditStatus(playerIndex, static_cast<int32_t>(type));
    status->isAllied = offer;
    // The time is stamped for whichever type is withdrawn, even if the other side never offered
    // it; the grace queries read the peace treaty's.
    if (!offer) {
        status->forceHandleAllianceChangedWhenTimeExpired = true;
        status->lastBrokenAllianceTime = static_cast<float>(GetGameTime());
    }
    // This must follow the edit, since the rebuild reads the new offer. One offer can make or end
    // the mutual alliance for both players, so both lists are rebuilt.
    RebuildSharedList(type);
    if (PlayerFacet* other = player_.GetOtherPlayer(playerIndex))
        other->alliance.RebuildSharedList(type);
    if (PlayerSystem* system = player_.System())
        system->Callback().OnPlayerRelationsChanged();
    PostChangeMessage(playerIndex, type);
}

// Posts only where the player at the other end is the local one, so the player who made the change
// gets no message from it.
void PlayerAlliance::PostChangeMessage(int32_t playerIndex, AllianceType type) const
{
    const PlayerSystem* system = player_.System();
    const PlayerFacet* local = player_.GetOtherPlayer(playerIndex);
    if (!system || !local || system->localPlayerIndex != playerIndex)
        return;
    const bool mine = IsOffering(playerIndex, type, false);
    const bool theirs = local->alliance.IsOffering(player_.index, type, false);
    // Withdrawing an offer that the other side never matched leaves nothing on either side and
    // passes in silence.
    if (!mine && !theirs)
        return;
    struct Message {
        const char16_t* stringId;
        GameEventType treaty;
        GameEventType other;
    };
    static constexpr std::array<Message, 3> kMessages = {
        {{u"IDS_GAMEMESSAGE_ALLIANCEFORMED", GameEventType::AllianceCeaseFireFormed, GameEventType::AllianceOtherFormed},
         {u"IDS_GAMEMESSAGE_ALLIANCEOFFERED", GameEventType::AllianceCeaseFireOffered,
          GameEventType::AllianceOtherOffered},
         {u"IDS_GAMEMESSAGE_ALLIANCEBROKEN", GameEventType::AllianceCeaseFireBroken,
          GameEventType::AllianceOtherBroken}}};
    // Both offers standing means formed, mine alone means offered, and theirs alone means that
    // mine was just withdrawn, so index 2, broken.
    const Message& message = kMessages[mine && theirs ? 0 : (mine ? 1 : 2)];
    const std::u16string_view kindName = View(GetStringSystem().GetString(View(GetAllianceTypeStringID(type))));
    PostGameEvent(GameEvent::ConstructWithFocusAction(
        IsTreatyKind(type) ? message.treaty : message.other,
        FormatGameMessage(message.stringId, player_.name, kindName).View(), GameEventFocusActionType::OpenPlayerWindow,
        player_.index, ResearchField::Invalid));
}

// Withdraws both directions of each type; offers that do not stand are passed over by
// SetAllianceStatus. For a mutual alliance the first withdrawal can post the broken message, and
// at the second neither side offers any more, so no other follows.
void PlayerAlliance::BreakAllAlliancesWith(int32_t playerIndex)
{
    PlayerFacet* other = player_.GetOtherPlayer(playerIndex);
    for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind) {
        const auto type = static_cast<AllianceType>(kind);
        SetAllianceStatus(playerIndex, type, false);
        if (other)
            other->alliance.SetAllianceStatus(player_.index, type, false);
    }
}

// Friendliness that lapses by time changes no offer, so nothing else here would report it. The
// flag set on withdrawal makes the report happen once, after which it is cleared. It is also
// cleared if a treaty is in force again, as that ends the grace time.
void PlayerAlliance::CheckTreatyGraceExpiry()
{
    const auto peace = static_cast<int32_t>(AllianceType::PeaceTreaty);
    for (int32_t i = 0; i < perPlayer_.Count(); ++i) {
        if (i == player_.index || !perPlayer_[i].statuses[peace].forceHandleAllianceChangedWhenTimeExpired ||
            IsInTreatyGraceTime(i))
            continue;
        EditStatus(i, peace)->forceHandleAllianceChangedWhenTimeExpired = false;
        if (PlayerSystem* system = player_.System())
            system->Callback().OnPlayerRelationsChanged();
    }
}

// --- Saved state -------------------------------------------------------------------------

template <class Fields>
void PlayerAlliance::ArchiveFields(Fields& fields)
{
    fields(u"playerCount", u"player", perPlayer_);
    for (auto [label, list] : {std::pair{u"tradePartnerPlayers", &tradePartnerPlayers},
                               std::pair{u"shareExternalVisionPlayers", &shareExternalVisionPlayers},
                               std::pair{u"shareInternalVisionPlayers", &shareInternalVisionPlayers}}) {
        // Only a read empties the list first; the other passes share this code and must leave the
        // lists as they are.
        if constexpr (Fields::kReading)
            list->Clear();
        ArchiveEntityReferences(fields, label, *list);
    }
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlayerAlliance)

} // namespace Tarv
