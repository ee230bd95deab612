/*
 * Keeps ships in slots around a leader, and works out where each slot lies, how fast the group may
 * go and when it may jump. CreateFormation makes the entity, SetUp moves the ships over from their
 * old formations, and LayOut turns their present positions into offsets. Membership is held twice,
 * in ships_ and in each member's formation_, so AddMember and RemoveMember change both together.
 * Offsets stay in the formation's frame until GetFormationSlotOffset turns them into galaxy axes.
 */
#include "facets/orders/IFormation.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFormationMemberDefinition.h"
#include "facets/orders/IOrder.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "foundation/CheckSum.h"
#include "foundation/containers/Pool.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Tarv {

namespace {

constexpr float kSmallSpacing = 250.0f;
constexpr float kBigSpacing = 1000.0f;
// Negative because z points forward: rank 0 stands in front and rank 2 lies 3000 behind it.
constexpr float kRankDepth = -1500.0f;
constexpr float kSmallAspect = 2.0f;
constexpr float kBigAspect = 4.0f;
constexpr float kBigRowGap = 500.0f;
constexpr float kReadyShare = 0.9f;

// A member while the formation is laid out: where it stands in the
// formation's frame.
struct Imposter {
    // Not null and with a member facet, since LayOut filters the ships first; PlaceGrid and
    // LayOutRank dereference both without a test.
    Entity* entity = nullptr;
    Vector3 position;
};
using ImposterList = PooledList<Imposter, ListCapacity::kFormationImposters>;

IFormationMember* FormationMemberOf(Entity* entity)
{
    return entity ? entity->GetIFormationMember() : nullptr;
}

// Solves count = columns * columns * aspect, rounded down: 18 ships at aspect 2 give the root of
// 9, so 3 columns. The minimum of 1 keeps callers from dividing by zero on short lists.
int32_t ColumnsOf(int32_t count, float aspect)
{
    return std::max(1, FloorToInt(Sqrt(static_cast<float>(count) / aspect)));
}

int32_t RowsOf(int32_t count, int32_t columns)
{
    return std::max(1, count / columns);
}

// The grid of one list: by frame x, columns of the spacing, the rank's
// depth.
void PlaceGrid(ImposterList& list, float spacing, float aspect, int32_t rank)
{
    // Ships take slots in the order they already stand along x, rather than crossing over each
    // other. The sort also leaves the largest x offset at the back of the list, which LastX relies
    // on.
    list.Sort([](const Imposter& a, const Imposter& b) { return a.position.x < b.position.x; });
    const int32_t columns = ColumnsOf(list.Count(), aspect);
    int32_t i = 0;
    for (Imposter& entry : list) {
        IFormationMember& member = *FormationMemberOf(entry.entity);
        member.offset = {static_cast<float>(i / columns) * spacing, static_cast<float>(i % columns) * spacing,
                         kRankDepth * static_cast<float>(rank)};
        ++i;
    }
}

// Holds only after PlaceGrid has sorted the list; the shifts in LayOutRank grow with the row and
// keep that order.
float LastX(const ImposterList& list)
{
    return list.IsEmpty() ? 0.0f : FormationMemberOf(list.Back().entity)->offset.x;
}

void LayOutRank(int32_t rank, ImposterList& big, ImposterList& small)
{
    if (!small.IsEmpty())
        PlaceGrid(small, kSmallSpacing, kSmallAspect, rank);
    if (!big.IsEmpty())
        PlaceGrid(big, kBigSpacing, kBigAspect, rank);
    if (!small.IsEmpty() && !big.IsEmpty()) {
        // d is the frigate rows shared among bigRows + 1 blocks, rounded up. 18 frigates make 3
        // columns and 6 rows, 4 big ships 1 column and 4 rows, so d = (6 + 4) / 5 = 2. Frigate
        // rows end at x 0, 250, 1500, 1750, 3000 and 3250, big rows at 1000, 2500, 4000 and 5500.
        const int32_t smallColumns = ColumnsOf(small.Count(), kSmallAspect);
        const int32_t bigColumns = ColumnsOf(big.Count(), kBigAspect);
        const int32_t smallRows = RowsOf(small.Count(), smallColumns);
        const int32_t bigRows = RowsOf(big.Count(), bigColumns);
        // Capital rows stand between blocks of d frigate rows.
        const int32_t d = (smallRows + bigRows) / (bigRows + 1);
        int32_t i = 0;
        for (Imposter& entry : small) {
            if (d > 0)
                FormationMemberOf(entry.entity)->offset.x += static_cast<float>((i / smallColumns) / d) * kBigSpacing;
            ++i;
        }
        i = 0;
        for (Imposter& entry : big) {
            FormationMemberOf(entry.entity)->offset.x +=
                static_cast<float>((i / bigColumns + 1) * d) * kSmallSpacing + kBigRowGap;
            ++i;
        }
    }
    // The first row is at x 0, so taking off half the farthest x centres the rank; in the example
    // above that is 2750. Only x is centred.
    const float middle = std::max(LastX(small), LastX(big)) / 2.0f;
    for (ImposterList* list : {&small, &big}) {
        for (Imposter& entry : *list)
            FormationMemberOf(entry.entity)->offset.x -= middle;
    }
}

// The direction a segment's formation faces, or the entity's forward axis.
Vector3 FormationForwardOf(const Entity& entity)
{
    const IOrder* order = entity.GetIOrder();
    const OrderSegment* segment = order ? order->GetFirstTargetedSegment() : nullptr;
    // The bound is on the squared length, so a direction shorter than 0.1 counts as unset.
    if (segment && LengthSquared(segment->formationDirection) > 0.01f)
        return segment->formationDirection;
    return EntityForwardAxis(entity);
}

bool IsFrigateShip(const Entity& entity)
{
    return entity.GetIFrigate() != nullptr;
}

float TotalDamagePerSecond(const Entity& entity)
{
    const IWeaponOwner* weapons = entity.GetIWeaponOwner();
    return weapons ? weapons->GetTotalDamagePerSecond() : 0.0f;
}

} // namespace

// --- Leader ordering -----------------------------------------------------

bool GoesBeforeAsLeader(const Entity& a, const Entity& b)
{
    // The comparisons are strict: equal ships give false both ways. So does a capital ship against
    // another big ship that is no frigate.
    const ICapitalShip* capitalA = a.GetICapitalShip();
    const ICapitalShip* capitalB = b.GetICapitalShip();
    if (capitalA && capitalB)
        return capitalA->GetExperienceLevel() > capitalB->GetExperienceLevel();
    if (IsFrigateShip(a) && IsFrigateShip(b))
        return TotalDamagePerSecond(a) > TotalDamagePerSecond(b);
    return !IsFrigateShip(a) && IsFrigateShip(b);
}

void SortByLeaderOrdering(EntityList& ships)
{
    ships.Sort([](const Entity* a, const Entity* b) { return GoesBeforeAsLeader(*a, *b); });
}

Entity* ChooseFormationLeader(const EntityList& ships)
{
    Entity* best = nullptr;
    for (Entity* ship : ships) {
        if (ship && (!best || GoesBeforeAsLeader(*ship, *best)))
            best = ship;
    }
    return best;
}

// --- The formation ---------------------------------------------------------

void IFormation::AddMember(Entity* entity)
{
    // Does not take the ship out of another formation, so SetUp and SetFormation do that first.
    // The offset stays zero until LayOut runs, and leader_ is not touched.
    IFormationMember* member = FormationMemberOf(entity);
    if (!member || ships_.Contains(entity))
        return;
    ships_.PushBack(entity);
    member->offset = {};
    member->formation_ = &owner_;
}

void IFormation::RemoveMember(Entity* entity, bool removeWhenEmpty)
{
    if (!ships_.Contains(entity))
        return;
    // The ship leaves the list before a new leader is chosen, so it cannot be chosen again.
    ships_.RemoveValue(entity);
    if (IFormationMember* member = FormationMemberOf(entity)) {
        member->formation_ = nullptr;
        member->offset = {};
    }
    if (!ships_.IsEmpty() && leader_ == entity)
        leader_ = ChooseFormationLeader(ships_);
    if (ships_.IsEmpty()) {
        leader_ = nullptr;
        if (removeWhenEmpty && owner_.galaxy && !owner_.galaxy->IsEntityPendingRemoval(&owner_))
            owner_.galaxy->QueueEntityRemoval(&owner_);
    }
}

void IFormation::RemoveAllMembers(bool removeWhenEmpty)
{
    while (!ships_.IsEmpty())
        RemoveMember(ships_.Front(), removeWhenEmpty);
}

void IFormation::SetUp(Entity* leader, const EntityList& ships)
{
    if (ships.IsEmpty()) {
        RemoveAllMembers(true);
        return;
    }
    // False, because the entity is about to be refilled and must not be queued for removal. The
    // list passed in must not be this formation's own Ships(), which this call empties.
    RemoveAllMembers(false);
    for (Entity* ship : ships) {
        IFormationMember* member = FormationMemberOf(ship);
        if (!member)
            continue;
        if (IFormation* other = member->GetFormationFacet(); other && other != this)
            other->RemoveMember(ship, true);
        AddMember(ship);
    }
    leader_ = leader;
    LayOut();
}

void IFormation::LayOut()
{
    if (ships_.IsEmpty() || !leader_ || !leader_->GetISpatial())
        return;
    // The transpose of a rotation is its inverse, so this takes galaxy axes to the formation's
    // axes, where x can serve as the sort key.
    const Matrix3 inverse = TransposeMatrix3(FormationBasis(*leader_, FormationForwardOf(*leader_)));
    ImposterList big[IFormationMemberDefinition::kRankCount];
    ImposterList small[IFormationMemberDefinition::kRankCount];
    for (Entity* ship : ships_) {
        IFormationMember* member = FormationMemberOf(ship);
        if (!member || !ship->GetISpatial())
            continue;
        const Imposter imposter{ship, RotateVector3(GetEntityOffset(*leader_, *ship), inverse)};
        ImposterList& list = (IsFrigateShip(*ship) ? small : big)[member->GetRank()];
        if (ship == leader_)
            list.PushFront(imposter);
        else
            list.PushBack(imposter);
    }
    for (int32_t rank = 0; rank < IFormationMemberDefinition::kRankCount; ++rank)
        LayOutRank(rank, big[rank], small[rank]);
    const IFormationMember* lead = FormationMemberOf(leader_);
    // Copied before the loop, which zeroes the leader's own offset partway while later ships still
    // need the old value. A leader outside this formation gives zero, leaving the grid as centred.
    const Vector3 leaderOffset = lead && lead->GetFormation() == &owner_ ? lead->offset : Vector3{};
    for (Entity* ship : ships_) {
        if (IFormationMember* member = FormationMemberOf(ship))
            member->offset = member->offset - leaderOffset;
    }
}

void IFormation::DropMissingMembers()
{
    for (auto it = ships_.Begin(); it != ships_.End();) {
        // A ship stays only if its own facet names this formation, so that both sides agree again.
        IFormationMember* member = FormationMemberOf(*it);
        if (member && member->GetFormation() == &owner_)
            ++it;
        else
            it = ships_.Erase(it);
    }
    if (leader_ && !ships_.Contains(leader_))
        leader_ = ChooseFormationLeader(ships_);
}

// --- Members ------------------------------------------------------------------

void IFormationMember::LeaveFormation()
{
    if (IFormation* formation = GetFormationFacet())
        formation->RemoveMember(&owner_, true);
}

IFormation* IFormationMember::GetFormationFacet() const
{
    return formation_ ? formation_->GetIFormation() : nullptr;
}

Entity* IFormationMember::GetFormationLeader() const
{
    const IFormation* formation = GetFormationFacet();
    return formation ? formation->GetLeader() : nullptr;
}

int32_t IFormationMember::GetRank() const
{
    return definition_.GetLayoutRank();
}

GalaxyPosition IFormationMember::GetFormationSlotPosition() const
{
    const Entity* leader = GetFormationLeader();
    if (!leader || !leader->GetISpatial())
        return EntityPosition(owner_);
    return EntityPosition(*leader).Offset(GetFormationSlotOffset(owner_));
}

IFormation* GetMemberFormation(const Entity& member)
{
    const IFormationMember* facet = member.GetIFormationMember();
    return facet ? facet->GetFormationFacet() : nullptr;
}

Matrix3 FormationBasis(const Entity& leader, const Vector3& forward)
{
    // Taking up from the orbit body keeps a banking leader from tilting the grid.
    const Entity* body = GetEntityOrbitBody(&leader);
    const Vector3 up = body && body->GetISpatial() ? EntityUpAxis(*body) : EntityUpAxis(leader);
    return MakeBasisFromForwardUp(forward, up);
}

Vector3 GetFormationSlotOffset(const Entity& member)
{
    const IFormationMember* facet = member.GetIFormationMember();
    const Entity* leader = facet ? facet->GetFormationLeader() : nullptr;
    if (!leader || !leader->GetISpatial())
        return {};
    // The direction comes from the member's own order, while LayOut used the leader's, so
    // differing orders turn the slot around the leader.
    return RotateVector3(facet->offset, FormationBasis(*leader, FormationForwardOf(member)));
}

void SetFormation(Entity* formation, Entity& member)
{
    IFormationMember* facet = member.GetIFormationMember();
    if (!facet || facet->GetFormation() == formation)
        return;
    // Leaving comes first, since RemoveMember clears formation_ and would undo the join. A null
    // formation means the ship only leaves. Nothing is laid out here.
    if (IFormation* old = facet->GetFormationFacet())
        old->RemoveMember(&member, true);
    if (IFormation* joined = formation ? formation->GetIFormation() : nullptr)
        joined->AddMember(&member);
}

void PrepareFormationLists()
{
    IntList::PrepareNodes();
    ImposterList::PrepareNodes();
}

Entity* CreateFormation(const EntityList& ships, Entity* leader)
{
    // Tested before the leader, so a lone ship leaves its formation even when the leader is null.
    if (ships.Count() == 1) {
        if (IFormation* old = GetMemberFormation(*ships.Front()))
            old->RemoveMember(ships.Front(), true);
        return nullptr;
    }
    if (ships.IsEmpty() || !leader || !leader->galaxy)
        return nullptr;
    EntityDefName name(u"Formation");
    Entity* formation = leader->galaxy->CreateEntity(name);
    IFormation* facet = formation ? formation->GetIFormation() : nullptr;
    if (!facet)
        return nullptr;
    facet->SetUp(leader, ships);
    return formation;
}

void GroupShipsByOrbitBody(const EntityList& orbitBodies, const EntityList& ships, EntityList& grouped,
                           IntList& counts)
{
    // Both outputs are appended to, so they must come in empty. With 2 ships at the first body,
    // none at the second and 3 at the third, grouped gets 5 ships and counts gets 2 and 3. A body
    // listed twice yields its ships twice.
    for (Entity* body : orbitBodies) {
        int32_t count = 0;
        for (Entity* ship : ships) {
            if (ship && GetEntityOrbitBody(ship) == body) {
                grouped.PushBack(ship);
                ++count;
            }
        }
        if (count > 0)
            counts.PushBack(count);
    }
}

void CreateFormationsForGroups(EntityList& out, const EntityList& orbitBodies, const EntityList& ships)
{
    VisitShipGroupsByOrbitBody(orbitBodies, ships, [&out](const EntityList& group) {
        if (Entity* formation = CreateFormation(group, ChooseFormationLeader(group)))
            out.PushBackUnique(formation);
    });
}

bool IsFormationReady(const Entity& member, const IFormation& formation)
{
    const IFormationMember* facet = member.GetIFormationMember();
    if (facet && !facet->moveWithFormation)
        return true;
    const Entity* body = GetEntityOrbitBody(&member);
    if (!body)
        return false;
    float total = 0.0f;
    float ready = 0.0f;
    for (Entity* ship : formation.Ships()) {
        const IFormationMember* shipFacet = FormationMemberOf(ship);
        // Ships at other bodies or without a hyperspace facet enter neither sum, so they cannot
        // hold up the jump.
        if (!shipFacet || !ship->GetIHyperspace() || GetEntityOrbitBody(ship) != body)
            continue;
        const IMove* move = ship->GetIMove();
        if (move && move->IsFrontFollow() && ship != formation.GetLeader())
            continue;
        total += shipFacet->GetSlotCount();
        if ((move && move->IsFacingJumpExit()) || GetHyperspaceState(*ship) != IHyperspace::kNone)
            ready += shipFacet->GetSlotCount();
    }
    // Weighted by slots: 9 ready out of 10 passes, 8 out of 10 waits. With nothing counted the
    // answer is false, and the division is skipped.
    return total > 0.0f && ready / total >= kReadyShare;
}

float GetFormationSpeed(const IFormation& formation)
{
    float speed = std::numeric_limits<float>::max();
    for (Entity* ship : formation.Ships()) {
        const IShipPhysics* physics = ship ? ship->GetIShipPhysics() : nullptr;
        if (!physics)
            continue;
        const float top = physics->GetMaxSpeedLinear();
        // Zero is skipped, or one ship that cannot move would stop the whole formation: 500, 0 and
        // 300 give 300.
        if (top > 0.0f && top < speed)
            speed = top;
    }
    return speed;
}

int32_t IFormationMember::ComputeCheckSum() const
{
    // One field list serves reading, writing and summing, so it cannot be const; the cast holds
    // only while summing leaves the fields unchanged. A field added there enters the sum too.
    auto& self = const_cast<IFormationMember&>(*this);
    return SumOfFields([&self](SumFields& fields) { self.ArchiveFormationMember(fields); });
}

} // namespace Tarv
