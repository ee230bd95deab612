#pragma once
// The order queue of an entity that can be told what to do: one segment
// per order, front first. The front is the order being carried out; its
// start hands the target to the facet that does the work (the move queue,
// the attacker, the bomber, the abilities) and the order AI's routine for
// its kind runs it and reports when it is done, when the front is popped
// and the next order starts.
//
// Every order comes in through PushNewOrder and its queue mode (0 replace
// the queue and leave the formation, 1 replace it, 2 keep it). While the
// owner is in a hyperspace state the front order survives clears and pops,
// aimed at the jump's destination: a jump that has begun cannot be called
// off. The facet also remembers where the owner returns after an automatic
// action, and the direction its formation faces while it travels.
//
// Saved as the order AI's routines, "orderSegmentCount" and the segments,
// "preAutoActionTarget", "preAutoActionOffset" and
// "lastKnownFormationDirection".

#include "facets/FacetState.h"
#include "facets/orders/OrderAI.h"
#include "facets/orders/OrderSegment.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"

#include <cstdint>
#include <optional>

namespace Tarv {

class Archive;
class Entity;
class IAbility;
class MoveSegment;

class IOrder : public ArchivedFacetState<IOrder> {
public:
    using SegmentList = PooledList<OrderSegment, ListCapacity::kOrderSegments>;

    // The queue modes.
    static constexpr int32_t kReplaceAndLeaveFormation = 0;
    static constexpr int32_t kReplace = 1;
    static constexpr int32_t kKeep = 2;

    // Whether the owner may act on its own: an entity built over time
    // answers from its operational status (structures/StructureOrders.h);
    // every other entity always may.
    enum class Readiness : int32_t { Ready, DisabledByBuffs, NotReady };

    explicit IOrder(Entity& owner);
    IOrder(const IOrder&) = delete;
    IOrder& operator=(const IOrder&) = delete;
    virtual ~IOrder();

    virtual Readiness GetReadiness() const { return Readiness::Ready; }

    // Queue and state.
    void PushNewOrder(const OrderSegment& segment, bool pushAtBack, int32_t mode);
    void ClearOrderQueue(bool remember);
    void ApplyQueueMode(int32_t mode, bool remember);
    void StopAndLeaveFormation();
    // Kind -1: any kind.
    void RemoveOrdersOnTarget(const Entity* target, int32_t kind);
    // The fast order step.
    void UpdateOrders(float elapsed);
    // The front's routine is done: the front goes and the next starts.
    void PopFrontOrder();
    bool CanAcceptOrders() const;

    // Queries.
    const OrderSegment* GetCurrentSegment() const;
    // NONE for an empty queue.
    int32_t GetCurrentOrderKind() const;
    bool HasCurrentOrder() const;
    bool IsCurrentOrderAutomatic() const;
    const OrderSegment* GetFirstTargetedSegment() const;
    const OrderSegment* GetLastTargetedSegment() const;
    Entity* GetFinalTarget() const;
    // The last known direction, or the owner's forward axis when that is
    // (nearly) zero.
    Vector3 GetFormationDirection() const;
    // The ability of the owner's slot that the segment names; null without.
    IAbility* GetSegmentAbility(const OrderSegment* segment) const;
    // False while the front order uses an ability that may not touch its
    // target.
    bool CanCollideWithOrderTarget() const;
    const SegmentList& Segments() const { return queue_; }
    OrderAI& GetOrderAI() { return orderAI_; }

    // Where the owner returns after an automatic action.
    void RememberPreAutoActionPosition();
    void SetPreAutoActionPosition(Entity* target, const GalaxyPositionOffset& offset);
    GalaxyPosition GetPreAutoActionPosition() const;
    Entity* GetPreAutoActionTarget() const { return preAutoActionTarget_; }
    // After a load: each order is its owner's, and forgets (reported) a
    // target or a return target that is no place and a gravity-well exit
    // target that is no orbit body. Only a place's leaving reaches the
    // queues, and only through the target; what else they named would be
    // named after it had gone.
    void ForgetStrayNames();
    const GalaxyPositionOffset& GetPreAutoActionOffset() const { return preAutoActionOffset_; }
    const Vector3& GetLastKnownFormationDirection() const { return lastKnownFormationDirection_; }

    // Issuing, one operation per kind.
    void IssueAttackOrder(Entity* target, int32_t mode);
    void IssueAutoAttackOrder(Entity* target, int32_t mode, bool pushAtBack);
    void AutoAttackIfAllowed(Entity* target, int32_t mode = kReplaceAndLeaveFormation, bool pushAtBack = true);
    void IssueBombOrder(Entity* planet, int32_t mode);
    void IssueAutoBombOrder(Entity* planet, int32_t mode, bool pushAtBack);
    void AutoBombIfAllowed(Entity* planet, int32_t mode = kReplaceAndLeaveFormation, bool pushAtBack = true);
    void IssueExploreOrder();
    void IssueMoveToleranceOrder(Entity* target, float tolerance, int32_t mode);
    void IssueMoveArbitraryOrder(Entity* target, const Vector3& offset, int32_t mode);
    void IssueAutoMoveArbitraryOrder(Entity* target, const Vector3& offset, int32_t mode);
    // The ability is found by name in the owner's slots (-1 without the
    // abilities).
    void IssueUseTargetAbilityOrder(const Vector3& offset, int32_t abilityIndex, Entity* target, bool pushAtBack,
                                    int32_t mode);
    void IssueAutoUseTargetAbilityOrder(const Vector3& offset, int32_t abilityIndex, Entity* target, int32_t mode);
    void IssueDockOrder(int32_t mode);
    void IssueAutoDockOrder();
    void IssueLaunchOrder(int32_t mode);
    void IssueForceHyperspaceOrder(Entity* target);
    void IssueExitGravityWellOrder(Entity* target, Entity* exitTarget);
    void IssueRetreatOrder(Entity* destination);
    // The running retreat, or a new one to the retreat destination; null
    // when there is neither.
    const OrderSegment* Retreat();
    Entity* FindRetreatDestination() const;
    // The move segment an order makes toward the target in the current
    // gravity well.
    MoveSegment MakeMoveSegment(const OrderSegment& segment, Entity* target) const;
    // Route-line style of the main view: 0 none, 1 a move, 2 a jump, 3 an
    // attack or a bombing.
    int32_t GetRouteLineStyle(const OrderSegment& segment, const Entity* from, const Entity* to) const;

    // "Order: %s" per segment, then what the facets built so far add.
    void DrawOrderDebugText(DebugTextRender::StringList& lines) const;

private:
    friend ArchivedFacetState<IOrder>;
    // The order AI, the queue, the target and offset before an automatic
    // action and the last formation direction.
    template <class Fields>
    void ArchiveState(Fields& fields);
    void ReadQueue(Archive& archive);
    void WriteQueue(Archive& archive);
    bool ShouldRemember(bool asked) const;
    // The copy of the front that a clear or a pop keeps while in hyperspace.
    std::optional<OrderSegment> KeptFront() const;
    // Steps 1 to 5 of a clear: remember, stop the routines, reset.
    std::optional<OrderSegment> PrepareClear(bool remember);
    void ResetActivity();
    void StartFront();
    void StartSegment(OrderSegment& segment);
    // An automatic attack takes its target as the attacker's own choice.
    void StartAutoAttack(Entity* target);
    // Hands the order's target to the ability it names.
    void StartAbility(const OrderSegment& segment);
    void StartBombing(const OrderSegment& segment);
    void ComputeFormationDirection(OrderSegment& segment, const OrderSegment* previous) const;
    void ChainFreeMoves();
    void Push(int32_t kind, Entity* target, bool pushAtBack, int32_t mode);
    bool IsAutomaticAttackAllowed() const;

    Entity& owner_;
    OrderAI orderAI_;
    SegmentList queue_;
    Entity* preAutoActionTarget_ = nullptr;
    GalaxyPositionOffset preAutoActionOffset_{GalaxyPositionOffset::kLocalSpace, {}};
    Vector3 lastKnownFormationDirection_;
};

// The entity's order queue is aimed at the target (any kind).
void RemoveOrdersOnTargetFromAll(const EntityList& ordered, const Entity* target);

} // namespace Tarv
