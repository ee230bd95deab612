#pragma once
// The orders of the selected units at a chosen target: attack, move, use an
// ability on a target or at a place, place a planet module, set a rally
// point, ping. The main view calls them when the player clicks a target,
// and first in test mode (a result given) to learn whether the target is
// valid: test mode only evaluates, posting no message and sending nothing.
//
// Each order goes out as the commands of the command layer, naming
// entities by id (-1 for none); an order replaces the units' orders unless
// the modifier key queues it. The target checks post the one reason an
// order is refused as a game event.

#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"
#include "input/actions/ActionContext.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;

class UnitOrders {
public:
    explicit UnitOrders(ActionContext& context) : context_(context) {}

    void OrderAttackTarget(bool* result, Entity* target);
    // The drag box's or a group's targets.
    void OrderAttackTargets(const EntityList& targets);
    void OrderMoveToTarget(bool* result, Entity* target);
    // A click in space: the place as an offset from the orbit body.
    void OrderMoveToPosition(Entity* orbitBody, const Vector3& offset);
    // The ability's button: used at once, or its targeting mode begins.
    void UseAbility(int32_t index);
    void UseAbilityOnTarget(int32_t index, Entity* target, bool* result, Entity* caster);
    void UseAbilityAtPosition(const Vector3& offset, Entity* target, Entity* caster, int32_t index);
    void PlaceModuleAtTarget(Entity* planet, Entity* target, bool* result, const EntityDefName& moduleType);
    // A click in the plane: sent only when the planet accepts the module
    // at that point.
    void PlaceModuleAtPosition(Entity* planet, const EntityDefName& moduleType, const GalaxyPosition& position);
    // Null: the rally point is cleared.
    void SetRallyPointToTarget(Entity* target);
    void SetRallyPointAtPosition(const Vector3& offset, Entity* orbitBody);
    // Request types 0 attack, 1 defend, 2 stop.
    void PingAlly(Entity* target, bool* result, int32_t requestType);
    void Ping(Entity* target);

private:
    void AcknowledgeAttack(const EntityList& attackers) const;
    void SendRallyPoint(Entity* builder, Entity* target, bool useOffset, const Vector3& offset);
    // Takes the constructors that can build the module out of the movers
    // and orders them to build it; true when the leader was one of them.
    bool OrderConstructorsToHelpBuild(EntityList& movers, Entity* module, const Entity* leader);

    ActionContext& context_;
};

// --- Target validity ---
bool CanAttackTarget(Entity* target, const Entity& attacker, bool sameOrbitRequired, bool report);
bool CanAnyAttackTarget(const EntityList& attackers, Entity* target, bool sameOrbitRequired, bool report);
bool CheckMoveTarget(const EntityList& movers, Entity* target, bool report);
bool CanUseAbilityOnTarget(const Entity& caster, Entity* target, int32_t index, bool report);
bool CanUseAbilityAtPosition(const Entity& caster, Entity* orbitBody, const Vector3& offset, int32_t index);
// Posts the game event of a refused attack's status (1 to 11).
void ReportAttackTargetInvalid(int32_t status);

} // namespace Tarv
