#pragma once
// A computer player's mission: the routine a mission entity runs for its
// owning player, with the player it serves, its priority, its target and
// the roster of ships assigned to it. Ships point back at their mission
// through IMissionRosterMember; a ship belongs to at most one roster, and
// moving it always goes through the old roster's removal and the new one's
// addition. Each mission entity class gives its kind's update, start and
// stop.
//
// Saved as "isDone", "playerOwnerIndex", "sourcePlayerIndex", "priority",
// "target" and "roster".

#include "facets/EntityReferences.h"
#include "facets/FacetState.h"
#include "facets/orders/Routine.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;
class IMissionDefinition;
enum class MissionType : int32_t;

// The objectives of the attack-planet mission.
namespace AttackObjective {
constexpr int32_t kNone = -1;
constexpr int32_t kAttackPlanet = 0;
constexpr int32_t kDefendPlanet = 1;
constexpr int32_t kClearOrbit = 2;
constexpr int32_t kClearOrbitForCaptureResources = 3;
constexpr int32_t kClearOrbitForColonize = 4;
constexpr int32_t kAllyRequestAttackPlanet = 5;
constexpr int32_t kAllyRequestDefendPlanet = 6;
} // namespace AttackObjective

class IMission : public ListedRoutine<IMission> {
public:
    IMission(Entity& owner, const IMissionDefinition& definition) : ListedRoutine(owner), definition_(definition) {}
    ~IMission() override = default;

    void Update(float timeStep) override { UpdateKind(timeStep); }

    // Roster changes; each tells the mission its roster changed.
    void AddToRoster(Entity& ship);
    void RemoveFromRoster(Entity& ship);
    void RemoveAllFromRoster();
    // True when the roster is not empty; the attack mission keeps its own
    // flag.
    virtual bool IsRosterComplete() const { return !roster.IsEmpty(); }

    // After a load: entries that name nothing, name twice, are no ship with
    // a roster link, or name another mission are dropped.
    void DropMalformedRoster();
    // The entity leaves the game: off the roster, and no longer the target.
    void OnEntityRemoved(const Entity& entity);

    MissionType GetMissionType() const;
    Entity& Owner() const { return owner_; }
    const IMissionDefinition& Definition() const { return definition_; }

    // The mission's lines of the computer player's debug page.
    void DrawMissionDebugText(DebugTextRender::StringList& lines) const;

    int32_t playerOwnerIndex = -1;
    int32_t sourcePlayerIndex = -1;
    float priority = -1.0f;
    Entity* target = nullptr;
    EntityList roster;

protected:
    void OnStart() override { StartKind(); }
    void OnStop() override { StopKind(); }
    virtual void OnRosterChanged() {}

    // Each mission entity class's own.
    virtual void UpdateKind(float timeStep) = 0;
    virtual void StartKind() {}
    virtual void StopKind() {}
    // The second debug line; "     Roster Size: %d" unless a kind says more.
    virtual void DrawKindDebugText(DebugTextRender::StringList& lines) const;

private:
    friend ListedRoutine<IMission>;
    // A checksum adds done, the two player indices, the priority's float
    // term, the target's id and the roster's ids.
    template <class Fields>
    void ArchiveRoutine(Fields& fields);

    const IMissionDefinition& definition_;
};

// The mission record of a ship: the mission it serves (null when free) and
// whether that mission could spare it. Saved as "Mission" (nested) and
// "isNotNeededInCurrentRoster".
class IMissionRosterMember : public ArchivedFacetState<IMissionRosterMember> {
public:
    Entity* GetMission() const { return mission_; }
    IMission* GetMissionFacet() const;
    bool IsNotNeeded() const { return isNotNeededInCurrentRoster_; }
    void SetNotNeeded(bool notNeeded) { isNotNeededInCurrentRoster_ = notNeeded; }

    // After a load: a link to what is no mission, or to a mission whose
    // roster does not list the ship, is dropped.
    void DropLinkNotListed(const Entity& ship);

private:
    friend class IMission;
    friend ArchivedFacetState<IMissionRosterMember>;

    // A checksum adds the mission's id and the flag.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveNestedEntityReference(fields, u"Mission", mission_);
        fields(u"isNotNeededInCurrentRoster", isNotNeededInCurrentRoster_);
    }

    bool isNotNeededInCurrentRoster_ = false;
    Entity* mission_ = nullptr;
};

// The attack-planet mission's own record: its objective and whether its
// roster is complete. The attack mission answers which roles it still
// needs; by default every role is needed.
class IMissionAttackPlanet : public ArchivedFacetState<IMissionAttackPlanet> {
public:
    virtual ~IMissionAttackPlanet() = default;

    virtual bool NeedsSiegeShips() const { return true; }
    virtual bool NeedsScouts() const { return true; }
    virtual bool NeedsAntiModuleShips() const { return true; }
    virtual bool NeedsAntiMineShips() const { return true; }

    bool isRosterComplete = false;
    int32_t attackType = AttackObjective::kNone;

private:
    friend ArchivedFacetState<IMissionAttackPlanet>;
    // A missing or unknown objective reads as none.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        if constexpr (Fields::kReading)
            attackType = AttackObjective::kNone;
        fields(u"m_attackType", attackType);
        fields(u"isRosterComplete", isRosterComplete);
        if constexpr (Fields::kReading) {
            if (attackType < AttackObjective::kNone || attackType > AttackObjective::kAllyRequestDefendPlanet)
                attackType = AttackObjective::kNone;
        }
    }
};

// The mission facet of an entity's mission, when the entity is a mission.
IMission* GetMissionOf(Entity* entity);
const IMission* GetMissionOf(const Entity* entity);
// The objective of an attack-planet mission; none for any other mission.
int32_t GetAttackObjective(const Entity* mission);

// "Invalid" for -1, "AttackPlanet" to "Raid" for 0 to 6, null otherwise.
const char16_t* GetMissionTypeName(int32_t type);
// "Invalid" for -1, "Scout" to "MineLayer" for 0 to 16, null otherwise.
const char16_t* GetFrigateRoleName(int32_t role);
// The attack objective's name as the debug page prints it; "Invalid"
// outside 0 to 6.
const char16_t* GetAttackObjectiveName(int32_t objective);

// The ship leaves its mission, if it has one, and joins the mission.
void AssignToMission(Entity& ship, IMission& mission);
// Whether m comes before c.
bool MissionTakesPrecedence(const IMission& m, const IMission& c);
// Whether the mission may take the ship.
bool CanReassignShip(const Entity& ship, const IMission& mission);
bool CanReassignShipForRoles(const Entity& ship, const IMission& mission, bool forSiege, bool forScouts,
                             bool forAntiModule, bool forAntiMine);
// Alive, and free or held by a mission that yields it to this one.
bool IsAvailableForMission(const Entity& ship, const IMission& mission);
// Whether the planet suits the attack objective for the player.
bool IsValidMissionTargetPlanet(const Entity& planet, int32_t playerIndex, int32_t objective);

} // namespace Tarv
