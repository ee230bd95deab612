#pragma once
// What the mission entities share: the entity carrying the mission facet,
// its saved state and checksum, and the steps several kinds take with their
// roster: judging threats along a route, recruiting the nearest fitting
// ship, holding when the route is not safe, clearing the route through the
// player's attack missions, moving to the target and letting the roster go.
// Every test of an orbit body reads what the owning player knows of it.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/orders/IMission.h"

#include <cstdint>

namespace Tarv {

class MissionDef;
class PlayerFacet;
class PlayerOrbitBodyInfo;

class MissionEntity : public Entity, public IArchive, public ICheckSum, public IMission {
public:
    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IMission, GetIMission)

    void LoadState(Archive& archive) override;
    void SaveState(Archive& archive) override;
    int32_t ComputeSum() override;
    // The kind's line with the checksum.
    void PrintSums(OpenedFile* file) override;

protected:
    MissionEntity(EntityDef& definition, const char16_t* printFormat);
    ~MissionEntity() override = default;

    virtual void ReadKind(Archive& /*archive*/) {}
    virtual void WriteKind(Archive& /*archive*/) {}
    virtual int32_t KindSum() const { return 0; }

    // The owner's knowledge of the body; null without one.
    const PlayerOrbitBodyInfo* Knows(const Entity* body) const;
    bool IsExploredByOwner(const Entity* body) const;
    PlayerFacet* OwnerPlayer() const;
    // A body that is not a star where the owner last saw enemies deal
    // damage (or, unless dpsOnly, lay mines); the target counts only when
    // targetCounts.
    bool HasThreatAt(const Entity* body, bool targetCounts, bool dpsOnly = false) const;
    // The bodies from the ship's to the target's; empty when there is no
    // route.
    void FindRoute(const Entity& ship, bool alternative, EntityList& route) const;
    bool RouteCrossesThreat(const Entity* ship, bool alternative, bool targetCounts) const;

    // The route to the target is safe for the ship; true for kinds
    // without routes.
    bool IsRouteSafeFor(const Entity* ship) const;
    // The nearest candidate of the owner's frigates of the role (and, for
    // colonising, its colony capital ships) joins the roster; one ship at
    // most per update.
    void Recruit(FrigateRoleType role, bool colonyCapitalShips);
    // The first member retreats from a threat where its order leads, or
    // stops when its order leads elsewhere; a capital ship is then let go
    // with the whole roster when releaseCapitalShips.
    void HoldFirstMember(bool dpsOnly, bool releaseCapitalShips);
    // Along the first member's route, the bodies to be cleared for the
    // objective; false when the mission stopped.
    bool ClearRoute(int32_t objective);
    // The member moves to the target unless it is there or going there.
    void MoveToTarget(Entity& member);
    // The first member stops and leaves its formation; the roster is let go.
    void StopFirstAndRelease();
    Entity* FirstMember() const { return roster.IsEmpty() ? nullptr : roster.Front(); }
    // An orbit body itself; anything else the body it counts at.
    static Entity* OrbitBodyOf(const Entity* entity);
    bool IsAtTargetBody(const Entity& member) const;

private:
    bool ClearBody(Entity& body, int32_t objective);
    bool IsCandidate(Entity& ship, bool capitalShip) const;

    const char16_t* printFormat_;
};

class IMissionRoute;

// The route facet of a colonise, capture, star-base or mine mission.
const IMissionRoute* RouteOf(const Entity& mission);
// The slot of the ship's ability for colonising, star bases or mines: the
// first of the entity system's list of the kind that the ship holds; -1
// without one.
int32_t FindMissionAbility(Entity& ship, MissionType type);
// The level of the ship's colonise ability; -1 without one.
int32_t ColonizeAbilityLevel(Entity& ship);
// An entity's definition as a mission definition.
const MissionDef& MissionDefOf(EntityDef& definition);

} // namespace Tarv
