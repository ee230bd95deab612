#pragma once
// The mission that attacks, defends or clears one planet: it recruits the
// player's fighting ships into its roster (again every 10 s), gathers each
// group at a safe staging body on its way, launches once the roster is
// strong enough or the situation forces it, attacks and bombs the target,
// and ends when the target no longer suits its objective, when pirates sit
// at the player's own target, or, run on an ally's request, once nothing
// is left to fight. Every judgement reads what the player knows, and every
// update gives its orders afresh: nothing but the roster and the fields
// below survives from one update to the next.
//
// Saved after the mission facet as "State", "m_attackType",
// "isRosterComplete", "attackStartTime" and "nextTimeToAssignAttackFleet";
// the launch reason is not saved.

#include "entitytypes/missions/MissionEntity.h"
#include "facets/combat/IAttacker.h"
#include "facets/orders/AttackCapableShip.h"

#include <cstdint>

namespace Tarv {

class FleetInfo;
enum class TauntType : int32_t;

class Mission_AttackPlanet final : public MissionEntity, public IMissionAttackPlanet {
public:
    enum State : int32_t { kNoState = -1, kAssembleForLaunch = 0, kLaunching = 1, kAttack = 2, kRetreat = 3 };
    enum LaunchReason : int32_t {
        kNoReason = -1,
        kHomePlanetBomb = 0,
        kLastPlanetBomb = 1,
        kRosterReady = 2,
        kWillDefeat = 3,
        kWaitForShipTooLong = 4,
        kSiegeCanTakeOutPlanet = 5,
    };
    // Seconds between roster assignments; seconds an ally-request attack
    // waits on a quiet target.
    static constexpr float kAssignPeriod = 10.0f;
    static constexpr float kQuietTargetSeconds = 180.0f;

    explicit Mission_AttackPlanet(EntityDef& definition)
        : MissionEntity(definition, u"Mission_AttackPlanet:%d\n")
    {
    }
    ~Mission_AttackPlanet() override = default;

    TARV_ENTITY_ANSWERS(IMissionAttackPlanet, GetIMissionAttackPlanet)

    bool IsRosterComplete() const override { return isRosterComplete; }
    bool NeedsSiegeShips() const override { return IsSiegeAllowed(); }
    bool NeedsScouts() const override { return IsScoutAllowed(); }
    bool NeedsAntiModuleShips() const override { return IsAntiModuleAllowed(); }
    bool NeedsAntiMineShips() const override { return IsAntiMineAllowed(); }

    // Null for a value without a name.
    const char16_t* GetStateName() const;
    const char16_t* GetLaunchReasonName() const;
    bool IsTargetHostile() const;
    bool IsSiegeAllowed() const;
    bool IsScoutAllowed() const;
    bool IsAntiModuleAllowed() const;
    bool IsAntiMineAllowed() const;
    // The first scout frigate of the roster; null for none.
    Entity* GetDesignatedScout() const;
    bool IsLaunchingOrAttacking() const { return state == kLaunching || state == kAttack; }
    bool IsAllyRequest() const;

    // -1 without a player, for the target and for stars; else 0 where the
    // player knows no enemy damage or outmatches it by ten, 1 up to being
    // outmatched by four, 2 beyond.
    static int32_t GetOrbitBodyDangerRating(int32_t playerIndex, const Entity* body, const Entity* target);

    int32_t state = kNoState;
    float attackStartTime = 0.0f;
    float nextTimeToAssignAttackFleet = 0.0f;
    int32_t launchReason = kNoReason;

protected:
    void UpdateKind(float timeStep) override;
    void StartKind() override;
    void StopKind() override;
    void ReadKind(Archive& archive) override;
    void WriteKind(Archive& archive) override;
    int32_t KindSum() const override;
    void DrawKindDebugText(DebugTextRender::StringList& lines) const override;

private:
    // The kind's fields after the mission's; a checksum adds the state, the
    // objective's record and the two times' float terms.
    template <class Fields>
    void ArchiveKind(Fields& fields);

    AttackAllowances Allowances() const;
    // The owner's summaries at a body; empty without a record.
    const FleetInfo& EnemyAt(const Entity* body) const;
    const FleetInfo& AlliedAt(const Entity* body) const;
    const FleetInfo& OwnedAt(const Entity* body) const;

    // Recruiting and strength.
    void AssignRoster(bool considerStrength);
    void UpdateRosterNeed(Entity& ship);
    void AddShipToRosterStrength(Entity& ship, const FleetInfo& enemy, FleetInfo& roster);
    bool CanRecruitShip(Entity& ship) const;
    void SendAllyHelpRequest(TauntType kind);
    void SendRequestFinishedTaunt();

    // Launching and attacking.
    bool ShouldRetreatFromPirates() const;
    bool IsPlanetThreatened(const Entity* planet) const;
    bool IsHomePlanetThreatened() const;
    bool IsLastPlanetThreatened() const;
    bool CanLaunch(const EntityList& staging) const;
    bool IsReadyToLaunch(const FleetInfo& staged, int32_t count, float margin);
    bool IsWaitingForShip() const;
    bool IsSupplyBlocked() const;
    bool ShouldAttack();
    bool CanSiegeShipsTakeOutPlanet(EntityList& out, const FleetInfo& force, Entity& planet) const;
    void SplitSiegeShipsAtBody(EntityList& siege, EntityList* other, const Entity* body) const;

    // The orders (Mission_AttackPlanetOrders.cpp).
    int32_t UpdateStaging(EntityList& staging, FleetInfo& staged, bool orderToStaging);
    Entity* FindStagingBodyOnPath(const EntityList& path) const;
    void FindPathToTarget(Entity& from, EntityList& path) const;
    bool AreStagingBodiesSafe(const EntityList& staging) const;
    void GatherAtStaging(const EntityList& staging);
    void GatherGroupAtBody(Entity& body, EntityList& group);
    Entity* SendProbe(const EntityList& group);
    void OrderRosterToTarget(const EntityList& list, Entity* destination, bool keepFormation);
    void OrderShipToTarget(Entity& ship, Entity* destination, bool keepFormation);
    bool MayShipLeave(const Entity& ship) const;
    void IssueAttackOrders();
    void RetreatRoster();
    void KeepRosterInFleets(const EntityList& list);
    void DetachAntiMineFrigates();
    void SetRosterAutoAttackRange(const EntityList& list, const Entity* body, AutoAttackRangeType range,
                                  bool forced);
    // The roster ships at (not only bound for) the body.
    void CollectRosterAt(const Entity* body, EntityList& out) const;
};

} // namespace Tarv
