/*
 * Keeps what one player knows of one orbit body: lists of the player's own entities there and of
 * those it could attack or support, and a memory of the last detection. AddOwnedEntity and
 * RemoveOwnedEntity keep the lists in step with what comes and goes, and RecordDetection condenses
 * them into three fleet summaries and the remembered owner. The queries below it read that memory,
 * and ArchiveFields stores all of it. RestoreDebrisOwners and then DropEntriesNotHeld bring the
 * lists back in line with the children the body really holds.
 */
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include "archive/CheckSumFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntitySet.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/BuffCombatQueries.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/movement/IChild.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/spawned/IDebris.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/IFrigate.h"
#include "files/StringSystem.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "foundation/text/Format.h"
#include "player/knowledge/PlayerSensorInfo.h"

#include <algorithm>
#include <array>
#include <string>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerOrbitBodyInfo)

namespace {

// Turns game ticks into seconds: 250 ticks are 2.5 seconds.
constexpr float kSecondsPerTick = 0.01f;

// Captured and made invulnerable, the entity is nobody's target.
bool IsCapturedAndInvulnerable(const Entity& entity)
{
    return HasBuffFlag(entity, BuffEntityBoolModifierType::CanBeCaptured) && IsBuffUndamageable(entity);
}

// An entity's name for messages; entities have none until names are built.
std::u16string_view NameOf(const Entity*)
{
    return u"";
}

} // namespace

// The first call with a new frame number empties every list; further calls with the same number
// leave them filled. Cached results thus last for one frame, provided the cache is stamped before
// it is read.
void OrbitBodyFindPathCache::StampFrame(int32_t frame)
{
    if (frameStamp == frame)
        return;
    frameStamp = frame;
    for (ItemList& list : lists)
        list.Clear();
}

PlayerQueries* PlayerOrbitBodyInfo::Queries() const
{
    return GetPlayerQueries(player);
}

// --- Filing ----------------------------------------------------------------------

void PlayerOrbitBodyInfo::AddOwnedEntity(Entity* entity)
{
    // Entities of other players skip the owned lists and only go on to ClassifyAttackable.
    if (entity && entity->GetIPlayerOwned() && OwnerIndexOf(*entity) == playerIndex) {
        ownedChildren.PushBack(entity);
        // A capital ship stands in two lists and a frigate in one. RemoveOwnedEntity and
        // RemovalReaches repeat these same branches, so a change here has to be made in all three.
        if (entity->GetICapitalShip()) {
            ownedCapitalShips.PushBack(entity);
            ownedCapitalShipsAndFrigates.PushBack(entity);
        } else if (entity->GetIFrigate()) {
            ownedCapitalShipsAndFrigates.PushBack(entity);
        } else if (entity->GetIStarBase()) {
            ownedStarBases.PushBack(entity);
        }
        if (IsSpaceMineEntity(*entity))
            ++spaceMineCount;
    }
    ClassifyAttackable(entity);
}

// Files an entity as friend or enemy by the player's relation to it at this moment; one that is
// neither goes into no list. The relation is not looked at again later, so after it changes the
// entity has to be removed and classified anew.
void PlayerOrbitBodyInfo::ClassifyAttackable(Entity* entity)
{
    if (!entity || !(entity->GetIDamage() || entity->GetISquad()))
        return;
    if (IsCapturedAndInvulnerable(*entity) || !IsEntityAlive(*entity))
        return;
    const PlayerQueries* queries = Queries();
    if (!queries)
        return;
    // Friendly entities get this one list and no split by kind; capital, colony and siege ships
    // are listed apart only for enemies.
    if (queries->IsFriendlyToEntity(entity)) {
        attackableFriendlyChildren.PushBack(entity);
        return;
    }
    if (!queries->IsHostileToEntity(entity))
        return;
    // A structure whose construction has not begun is no target yet (its
    // construction re-files it as it begins).
    const IBuildOverTime* construction = entity->GetIBuildOverTime();
    if (!construction || !construction->IsConstructionUnstarted())
        attackableEnemyChildren.PushBack(entity);
    if (entity->GetICapitalShip())
        enemyCapitalShips.PushBack(entity);
    if (IsFrigateOfRoleType(entity, FrigateRoleType::Colony))
        attackableEnemyColonyShips.PushBack(entity);
    if (IsSiegeFrigate(entity))
        attackableEnemySiegeShips.PushBack(entity);
}

void PlayerOrbitBodyInfo::RemoveOwnedEntity(Entity* entity)
{
    // Goes by the list and not by the present owner, so an entity that has changed hands in the
    // meantime still leaves. It also keeps spaceMineCount from falling for a mine that was never
    // counted.
    if (entity && ownedChildren.Contains(entity)) {
        ownedChildren.EraseValue(entity);
        if (entity->GetICapitalShip()) {
            ownedCapitalShips.EraseValue(entity);
            ownedCapitalShipsAndFrigates.EraseValue(entity);
        } else if (entity->GetIFrigate()) {
            ownedCapitalShipsAndFrigates.EraseValue(entity);
        } else if (entity->GetIStarBase()) {
            ownedStarBases.EraseValue(entity);
        }
        if (IsSpaceMineEntity(*entity))
            --spaceMineCount;
    }
    RemoveAttackable(entity);
}

void PlayerOrbitBodyInfo::RemoveAttackable(Entity* entity)
{
    attackableFriendlyChildren.EraseValue(entity);
    // Like the owned lists, this goes by membership and does not ask about hostility, so an enemy
    // that has since become a friend is still taken out. The lists by kind are reached only
    // through this one.
    if (!attackableEnemyChildren.Contains(entity))
        return;
    attackableEnemyChildren.EraseValue(entity);
    if (entity && entity->GetICapitalShip())
        enemyCapitalShips.EraseValue(entity);
    if (IsFrigateOfRoleType(entity, FrigateRoleType::Colony))
        attackableEnemyColonyShips.EraseValue(entity);
    if (IsSiegeFrigate(entity))
        attackableEnemySiegeShips.EraseValue(entity);
}

// Leaves the owned lists and spaceMineCount alone, so the attackable side can be rebuilt through
// ClassifyAttackable without filing the owned children again.
void PlayerOrbitBodyInfo::ClearAttackableLists()
{
    enemyCapitalShips.Clear();
    attackableFriendlyChildren.Clear();
    attackableEnemyChildren.Clear();
    attackableEnemyColonyShips.Clear();
    attackableEnemySiegeShips.Clear();
}

// --- Exploring and detecting --------------------------------------------------------

void PlayerOrbitBodyInfo::MarkExplored()
{
    // The message and the explored count belong to the first visit only, so the flag has to be
    // read before it is set.
    if (!isExplored) {
        PostDiscoveryMessage();
        isExplored = true;
    }
    // Refreshed on every call, not just the first, so the record follows changes of owner as long
    // as the body is detected. It becomes -1 when the body has no owner.
    lastDetectedPlayerOwnerIndex = orbitBody ? OwnerIndexOf(*orbitBody) : -1;
    PlayerQueries* queries = Queries();
    AllPlayerSensorInfo* sensors = queries ? queries->GetSensorInfo() : nullptr;
    if (lastDetectedPlayerOwnerIndex != -1 && sensors)
        sensors->SetDiscovered(lastDetectedPlayerOwnerIndex);
}

void PlayerOrbitBodyInfo::PostDiscoveryMessage()
{
    PlayerQueries* queries = Queries();
    const IPlanet* planet = orbitBody ? orbitBody->GetIPlanet() : nullptr;
    // The home planet is neither counted nor announced.
    if (!planet || !queries || queries->GetHomePlanet() == orbitBody)
        return;
    // Counted for whichever player explores; only the message below is limited to the local
    // player.
    queries->AddPlanetExplored();
    const EntityGalaxyCallback* galaxy = orbitBody->galaxy;
    // The message also needs something of the player's own at the body and a planet that can be
    // colonized.
    if (!galaxy || galaxy->GetLocalPlayerIndex() != playerIndex || ownedChildren.IsEmpty() || !planet->IsColonizable())
        return;
    StringSystem& strings = GetStringSystem();
    const std::u16string_view titleId = OwnerIndexOf(*orbitBody) != -1 ? u"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED_ENEMY"
                                                                      : u"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED";
    // Formatted into the event's own texts: exploring happens in the tick,
    // which allocates nothing.
    GameEvent::Text title;
    FormatTextChecked(title.Buffer(), View(strings.GetString(titleId)), u"%s", NameOf(orbitBody));
    const std::u16string_view typeName = View(strings.GetString(planet->GetTypeNameStringID()));
    GameEvent::Text details;
    FormatTextChecked(details.Buffer(), View(strings.GetString(u"IDS_GAMEMESSAGE_NEWPLANETDISCOVEREDDETAILS")),
                      u"%s %s", typeName, NameOf(GetEntityStar(orbitBody)));
    PostGameEvent(GameEvent::ConstructWithTwoStrings(details.View(), GameEventType::NewPlanetDiscovered, title.View(),
                                                     orbitBody));
}

// Takes a fresh picture of the body from the current lists. Each summary is cleared and rebuilt in
// full, so nothing that has left or died since lingers in it, and between detections the last
// picture stays as it was. The lists have to be up to date before this is called.
void PlayerOrbitBodyInfo::RecordDetection()
{
    MarkExplored();
    // A planet's research-modified maximum population joins here once
    // planets' populations are built.
    lastDetectedMaxPopulation = 0.0f;
    lastDetectedFleetInfoOfOwnedEntities.Clear();
    for (const Entity* entity : ownedChildren) {
        if (entity)
            lastDetectedFleetInfoOfOwnedEntities.AddEntity(*entity, false, player, true);
    }
    lastDetectedFleetInfoOfAlliedEntities.Clear();
    for (const Entity* entity : attackableFriendlyChildren) {
        // The friendly list can hold the player's own entities too; those are already in the owned
        // summary and would otherwise be counted in both.
        if (entity && OwnerIndexOf(*entity) != playerIndex)
            lastDetectedFleetInfoOfAlliedEntities.AddEntity(*entity, false, player, true);
    }
    lastDetectedFleetInfoOfEnemyEntities.Clear();
    for (const Entity* entity : attackableEnemyChildren) {
        if (entity)
            lastDetectedFleetInfoOfEnemyEntities.AddEntity(*entity, false, player, true);
    }
    // The local player's grouped list of what stands there joins here once
    // entity groups are built.
}

float PlayerOrbitBodyInfo::GetSecondsSinceDetection() const
{
    const EntityGalaxyCallback* galaxy = orbitBody ? orbitBody->galaxy : nullptr;
    // Comes before the explored check, so a body detected in the current detection frame gives 0
    // even if it is not yet marked as explored.
    if (galaxy && sensorSystemLastDetectedFrame == galaxy->GetDetectionFrame())
        return 0.0f;
    if (!isExplored)
        return kLargestFloat;
    // Last detected at tick 1200 and asked at tick 1450, the result is 250 ticks, or 2.5 seconds.
    return static_cast<float>(GetGameTick() - sensorSystemLastDetectedFrame) * kSecondsPerTick;
}

// Returns the player remembered from the last detection, who need not own the body any more. Null
// when no owner was detected or the body has no galaxy to look the index up in.
Entity* PlayerOrbitBodyInfo::GetLastDetectedOwner() const
{
    const EntityGalaxyCallback* galaxy = orbitBody ? orbitBody->galaxy : nullptr;
    if (lastDetectedPlayerOwnerIndex == -1 || !galaxy)
        return nullptr;
    return galaxy->GetPlayerEntity(lastDetectedPlayerOwnerIndex);
}

bool PlayerOrbitBodyInfo::IsRevealedOnMap() const
{
    // Stars are shown from the start, and so is a record without a body.
    if (!orbitBody || orbitBody->GetIStar() || isExplored)
        return true;
    const IOrbitBody* body = orbitBody->GetIOrbitBody();
    if (!body)
        return false;
    // An unexplored body shows as soon as the player has explored a body at the other end of one
    // of its phase lanes. This reaches one lane far: two lanes from the nearest explored body it
    // stays hidden.
    for (const Entity* connection : body->PhaseLaneConnections()) {
        const Entity* other = connection ? GetConnectionOtherEnd(*connection, *orbitBody) : nullptr;
        const IOrbitBody* otherBody = other ? other->GetIOrbitBody() : nullptr;
        if (otherBody && otherBody->Knowledge().IsExploredBy(playerIndex))
            return true;
    }
    return false;
}

// --- Sums and saved state ----------------------------------------------------------

namespace {

// The order matters twice. It is the order in which ArchiveFields stores the lists, and
// DropEntriesNotHeld counts on the four owned lists coming first with ownedChildren ahead of the
// rest. A new owned list therefore also means a change to the 4 there.
template <class Record, class Visit>
void ForEachList(Record& record, Visit visit)
{
    visit(u"ownedChildren", record.ownedChildren);
    visit(u"ownedCapitalShips", record.ownedCapitalShips);
    visit(u"ownedCapitalShipsAndFrigates", record.ownedCapitalShipsAndFrigates);
    visit(u"ownedStarBases", record.ownedStarBases);
    visit(u"enemyCapitalShips", record.enemyCapitalShips);
    visit(u"attackableFriendlyChildren", record.attackableFriendlyChildren);
    visit(u"attackableEnemyChildren", record.attackableEnemyChildren);
    visit(u"attackableEnemyColonyShips", record.attackableEnemyColonyShips);
    visit(u"attackableEnemySiegeShips", record.attackableEnemySiegeShips);
}

} // namespace

template <class Fields>
void PlayerOrbitBodyInfo::ArchiveFields(Fields& fields)
{
    ArchiveNestedEntityReference(fields, u"orbitBody", orbitBody);
    ArchiveNestedEntityReference(fields, u"player", player);
    ForEachList(*this, [&fields](std::u16string_view label, EntityList& list) {
        // Reading starts from empty lists, so entries from before do not mix with those read.
        if constexpr (Fields::kReading)
            list.Clear();
        ArchiveEntityReferences(fields, label, list);
    });
    fields(u"isExplored", isExplored);
    fields(u"sensorSystemLastDetectedFrame", sensorSystemLastDetectedFrame);
    fields(u"lastDetectedPlayerOwnerIndex", lastDetectedPlayerOwnerIndex);
    fields(u"lastDetectedMaxPopulation", lastDetectedMaxPopulation);
    fields(u"lastDetectedFleetInfoOfOwnedEntities", lastDetectedFleetInfoOfOwnedEntities);
    fields(u"lastDetectedFleetInfoOfAlliedEntities", lastDetectedFleetInfoOfAlliedEntities);
    fields(u"lastDetectedFleetInfoOfEnemyEntities", lastDetectedFleetInfoOfEnemyEntities);
    // The local player's entity group has its place once groups are built;
    // an empty one is written, as in the sync-error dump.
    EmptyRecord<> entityGroup;
    fields.NotSummed(u"lastDetectedEntityGroup", entityGroup);
    // The two counts are stored as they stand and not worked out again from the lists.
    fields(u"starShipCount", starShipCount);
    fields(u"spaceMineCount", spaceMineCount);
}

template void PlayerOrbitBodyInfo::ArchiveFields<FieldReader>(FieldReader&);
template void PlayerOrbitBodyInfo::ArchiveFields<FieldWriter>(FieldWriter&);
template void PlayerOrbitBodyInfo::ArchiveFields<SumFields>(SumFields&);

// Both sides have to agree: the body's parent facet lists the entity, and the entity names the
// body as its parent. A null entity is not held, which lets callers use an entry once this has
// returned true.
bool PlayerOrbitBodyInfo::Holds(Entity* entity) const
{
    const IParent* parent = orbitBody ? orbitBody->GetIParent() : nullptr;
    if (!entity || !parent || !parent->Children().Contains(entity))
        return false;
    const IChild* child = entity->GetIChild();
    return child && child->GetParent() == orbitBody;
}

// Gives debris without an owner back to this player when it stands among the owned children and
// the body holds it. This has to run before DropEntriesNotHeld, which would otherwise drop such
// debris from ownedChildren because its owner index of -1 is not the player's.
void PlayerOrbitBodyInfo::RestoreDebrisOwners()
{
    for (Entity* entity : ownedChildren) {
        IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
        if (owned && entity->GetIDebris() && owned->GetPlayerIndex() == -1 && Holds(entity))
            owned->RestorePlayerIndex(playerIndex);
    }
}

// Tells whether RemoveOwnedEntity or RemoveAttackable would take the entity out of the given list,
// by repeating their conditions. An entry that fails would stay behind when its entity leaves.
// Lists are told apart by address, so the argument must be one of this record's own lists and not
// a copy.
bool PlayerOrbitBodyInfo::RemovalReaches(const EntityList& list, Entity& entity) const
{
    const bool capitalShip = entity.GetICapitalShip() != nullptr;
    const bool frigate = entity.GetIFrigate() != nullptr;
    if (&list == &ownedCapitalShips)
        return ownedChildren.Contains(&entity) && capitalShip;
    if (&list == &ownedCapitalShipsAndFrigates)
        return ownedChildren.Contains(&entity) && (capitalShip || frigate);
    if (&list == &ownedStarBases)
        return ownedChildren.Contains(&entity) && !capitalShip && !frigate && entity.GetIStarBase();
    if (&list == &enemyCapitalShips)
        return attackableEnemyChildren.Contains(&entity) && capitalShip;
    if (&list == &attackableEnemyColonyShips)
        return attackableEnemyChildren.Contains(&entity) && IsFrigateOfRoleType(&entity, FrigateRoleType::Colony);
    if (&list == &attackableEnemySiegeShips)
        return attackableEnemyChildren.Contains(&entity) && IsSiegeFrigate(&entity);
    // The three lists left over are erased from by value, with no condition on the kind of entity.
    return true;
}

void PlayerOrbitBodyInfo::DropEntriesNotHeld()
{
    // The owned children go first, so the lists that follow them are
    // checked against what stays there; an entry of the attackable enemies
    // stays whenever the entity is held, whatever their order.
    int32_t list = 0;
    EntitySet listed;
    ForEachList(*this, [&](std::u16string_view, EntityList& entries) {
        // The first four lists are the player's own.
        const bool owned = list++ < 4;
        // Started anew for each list, because an entity may rightly stand in several lists but
        // only once in each.
        listed.Clear();
        for (auto it = entries.Begin(); it != entries.End();) {
            // The order of the checks counts: Holds turns away null entries before the entry is
            // dereferenced, and Insert fails for an entity already met in this list. From A, A, B
            // with B no longer held, a single A remains.
            const bool keep = Holds(*it) && (!owned || OwnerIndexOf(**it) == playerIndex) && listed.Insert(*it) &&
                              RemovalReaches(entries, **it);
            // Erase returns the entry after the erased one, so the iterator moves on by itself
            // only when the entry is kept.
            it = keep ? std::next(it) : entries.Erase(it);
        }
    });
}

} // namespace Tarv
