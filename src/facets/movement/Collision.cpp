#include "facets/movement/Collision.h"

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/OrientedBox.h"
#include "foundation/math/Sphere.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarv {

namespace {

bool IsPlanetOrStar(const Entity& entity)
{
    return entity.GetIPlanet() || entity.GetIStar();
}

Vector3 LinearVelocityOf(const Entity& entity)
{
    const IRigidBody* body = entity.GetIRigidBody();
    return body ? body->LinearVelocity() : Vector3{};
}

// The offset between two boxes, each placed at its entity's offset from
// a's entity plus its own centre.
Vector3 PlacedOffset(const CollisionBox& a, const Vector3& aOffset, const CollisionBox& b, const Vector3& bOffset)
{
    return (aOffset + a.centre) - (bOffset + b.centre);
}

// The boxes' test with each entity's offset from a's entity given; it
// draws from the stream given, the simulation's.
bool PlacedBoxesIntersect(const CollisionBox& a, const Vector3& aOffset, const CollisionBox& b, const Vector3& bOffset,
                          RandomStream& stream, Vector3& direction, float& depth)
{
    return BoxesIntersectAt(PlacedOffset(a, aOffset, b, bOffset), a.Shape(), a.OwnRadii(), b.Shape(), b.OwnRadii(),
                            stream, direction, depth);
}

// A mover's leave to collide (ICollidable::CanCollideWith), which answers
// alike for every other entity, asked once: for the obstacles of one
// look-ahead, between which nothing changes, and for the pairs of one
// member in the separation, between which a response moves the two,
// swerves them and may start a jump's charge, none of which touches an
// order queue (a move is queued only out of hyperspace, and only the
// physics step carries a ship into it, and so to an arrival that may
// give an order).
class LeaveToCollide {
public:
    explicit LeaveToCollide(const ICollidable* collidable) : collidable_(collidable) {}
    // Without shapes the leave is given.
    bool With(const Entity& other)
    {
        if (!collidable_)
            return true;
        if (answer_ < 0)
            answer_ = collidable_->CanCollideWith(other) ? 1 : 0;
        return answer_ == 1;
    }
    // The mover's shapes, null for none.
    const ICollidable* Shapes() const { return collidable_; }

private:
    const ICollidable* collidable_;
    // -1 until asked.
    int8_t answer_ = -1;
};

// What the course test finds before the boxes' test, the only step that
// may draw: the obstacle off the course, on it, or the boxes to be asked.
enum class CourseStep : uint8_t { Misses, Meets, AskBoxes };

// The course test of IsOnCollisionCourse up to the boxes' test, with the
// mover's and the obstacle's places and the obstacle's radius given; other
// is the obstacle's shapes when the boxes are to be asked, mayCollide()
// the mover's leave to collide with it. The path's sphere, the commonest
// answer, is asked before that leave: both are pure queries.
template <class MayCollide>
CourseStep CourseBeforeBoxes(const ICollidable& collidable, const GalaxyPosition& origin, const Entity& obstacle,
                             const GalaxyPosition& obstaclePosition, float obstacleRadius, MayCollide mayCollide,
                             const ICollidable*& other)
{
    const float reach = collidable.pathSphereRadius + obstacleRadius;
    if (LengthSquared(obstaclePosition.GetOffsetTo(collidable.pathSphereCentre)) > reach * reach || !mayCollide())
        return CourseStep::Misses;
    if (IsPlanetOrStar(obstacle)) {
        const Capsule capsule{collidable.pathCapsuleStart, collidable.pathCapsuleEnd, collidable.pathCapsuleRadius};
        return CapsuleIntersectsSphere(capsule, Sphere(obstaclePosition.GetOffsetTo(origin), obstacleRadius))
                   ? CourseStep::Meets
                   : CourseStep::Misses;
    }
    other = obstacle.GetICollidable();
    return other ? CourseStep::AskBoxes : CourseStep::Misses;
}

// The course test's boxes: the mover's path box at origin against the
// obstacle's mesh box.
struct CourseBoxes {
    const CollisionBox& path;
    Vector3 pathOffset;
    const CollisionBox& obstacle;
    Vector3 obstacleOffset;

    CourseBoxes(const ICollidable& collidable, const GalaxyPosition& origin, const ICollidable& other,
                const GalaxyPosition& obstaclePosition)
        : path(collidable.pathBox), pathOffset(origin.GetOffsetTo(origin)), obstacle(other.meshBox),
          obstacleOffset(obstaclePosition.GetOffsetTo(origin))
    {
    }
    bool ShareCentre() const { return BoxesShareCentre(PlacedOffset(path, pathOffset, obstacle, obstacleOffset)); }
    bool Intersect() const
    {
        Vector3 direction;
        float depth = 0.0f;
        return PlacedBoxesIntersect(path, pathOffset, obstacle, obstacleOffset, GetCore().SynchronisedRandom(),
                                    direction, depth);
    }
};

// IsOnCollisionCourse with the mover's and the obstacle's places and the
// obstacle's radius given.
bool CourseMeets(const ICollidable& collidable, const GalaxyPosition& origin, const Entity& obstacle,
                 const GalaxyPosition& obstaclePosition, float obstacleRadius)
{
    const ICollidable* other = nullptr;
    const auto mayCollide = [&collidable, &obstacle] { return collidable.CanCollideWith(obstacle); };
    const CourseStep step =
        CourseBeforeBoxes(collidable, origin, obstacle, obstaclePosition, obstacleRadius, mayCollide, other);
    return step == CourseStep::Meets ||
           (step == CourseStep::AskBoxes && CourseBoxes(collidable, origin, *other, obstaclePosition).Intersect());
}

// The mesh boxes' test of IntersectMeshBoxes with each entity's offset
// from a's entity and the simulation's stream given.
bool MeshBoxesIntersect(const ICollidable& a, const Vector3& aOffset, const ICollidable& b, const Vector3& bOffset,
                        RandomStream& stream, Vector3& correction, float& depth)
{
    Vector3 direction;
    if (!PlacedBoxesIntersect(a.meshBox, aOffset, b.meshBox, bOffset, stream, direction, depth))
        return false;
    // The box test moves a out of b; the correction moves b out of a.
    correction = -direction;
    return true;
}

// The collision test of TestCollision once a's and b's spheres are found
// to touch: offset runs from a to b, distance is its length and overlap
// the spheres' (not above 0). bBoxes(correction, depth) is b's mesh box
// against a's (IntersectMeshBoxes(b, a, ...)).
template <class MeshBoxes>
bool TestTouchingSpheres(Entity& a, LeaveToCollide& bLeave, const Vector3& offset, float distance, float overlap,
                         MeshBoxes bBoxes, Vector3& normal, Vector3& correction)
{
    if (!bLeave.With(a))
        return false;
    normal = distance > 0.01f ? Vector3{offset.x / distance, offset.y / distance, offset.z / distance}
                              : -EntityBasis(a).orientation.Row(2);
    const Vector3 sphereCorrection = -normal * AbsFloat(overlap);
    if (IsPlanetOrStar(a)) {
        correction = sphereCorrection;
        return true;
    }
    Vector3 boxCorrection;
    float depth = 0.0f;
    if (!bBoxes(boxCorrection, depth))
        return false;
    correction = depth <= AbsFloat(overlap) ? boxCorrection : sphereCorrection;
    return true;
}

// A quarter turn's cosine and sine are worked out once, as every detour
// turns by it.
Matrix3 QuarterTurnAbout(const Vector3& axis)
{
    static const float cosine = Cos(kHalfPi);
    static const float sine = Sin(kHalfPi);
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, axis, cosine, sine);
    return turn;
}

// A pair's spheres as the collision test finds them: the offset from the
// first to the second, its length and the spheres' overlap, once read.
struct PairSpheres {
    Vector3 offset;
    float distance = 0.0f;
    float overlap = 0.0f;
    bool read = false;
};

// Members with a radius above this (bodies) are not binned: every query
// meets them.
constexpr float kLargestBinnedRadius = 1500.0f;
constexpr float kLeastMemberCell = 64.0f;
// A bubble with fewer members than this is not binned: each query walks
// them all, which costs less than the grid does.
constexpr size_t kGriddedMembers = 48;
// How far a mover may be pushed before the members near it are found anew.
constexpr float kFarthestPush = 100.0f;

// A bubble's members binned by position about its centre, so that a query
// meets only those that may lie within its reach, in member order.
class MemberGrid {
public:
    MemberGrid(const CollisionBubble& bubble, CollisionScratch& scratch) : origin_(bubble.centre), scratch_(scratch)
    {
        scratch_.members.clear();
        scratch_.large.clear();
        for (Entity* entity : bubble.entities)
            scratch_.members.push_back(entity);
        const size_t count = scratch_.members.size();
        // The per-member lists grow with the members' list, by doubling:
        // assigned alone they would grow by each larger bubble met.
        scratch_.erased.reserve(scratch_.members.capacity());
        scratch_.entries.reserve(scratch_.members.capacity());
        scratch_.spheres.reserve(scratch_.members.capacity());
        scratch_.erased.resize(count);
        scratch_.spheres.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // A place without an entity is never in the working list.
            scratch_.erased[i] = scratch_.members[i] ? 0 : 1;
            TakeSphere(static_cast<int32_t>(i));
        }
        gridded_ = count >= kGriddedMembers;
        if (!gridded_)
            return;
        scratch_.entries.assign(count, -1);
        for (size_t i = 0; i < count; ++i) {
            const float radius = RadiusOf(static_cast<int32_t>(i));
            if (radius <= kLargestBinnedRadius)
                largestBinned_ = std::max(largestBinned_, radius);
        }
        scratch_.grid.Reset(std::max(2.0f * largestBinned_, kLeastMemberCell));
        for (size_t i = 0; i < count; ++i) {
            const auto member = static_cast<int32_t>(i);
            // Not "> largest": a radius that is not a number is met by all.
            if (!(RadiusOf(member) <= kLargestBinnedRadius) || !scratch_.members[i])
                scratch_.large.push_back(member);
            else
                scratch_.entries[i] = scratch_.grid.AddPoint(member, OffsetOf(EntityBasis(*scratch_.members[i]).position));
        }
    }

    int32_t Count() const { return static_cast<int32_t>(scratch_.members.size()); }
    bool IsGridded() const { return gridded_; }
    Entity* Member(int32_t member) const { return scratch_.members[static_cast<size_t>(member)]; }
    // The member left the separation's working list.
    void Erase(int32_t member) { scratch_.erased[static_cast<size_t>(member)] = 1; }
    // The member has an entity and has not left the working list.
    bool InWorkingList(int32_t member) const { return scratch_.erased[static_cast<size_t>(member)] == 0; }
    const CollisionScratch::MemberSphere& Sphere(int32_t member) const
    {
        return scratch_.spheres[static_cast<size_t>(member)];
    }
    // The member moved: its sphere is taken and it is binned anew.
    void Refresh(int32_t member)
    {
        TakeSphere(member);
        if (!gridded_)
            return;
        if (const int32_t entry = scratch_.entries[static_cast<size_t>(member)]; entry >= 0)
            scratch_.grid.MovePoint(entry, OffsetOf(EntityBasis(*Member(member)).position));
    }
    // The pair's spheres where both have a place in one sector: the same
    // sums on the same values as TestCollision(other, entity, ...), with
    // the offset GetOffsetTo gives within a sector; unread otherwise.
    static PairSpheres ReadSpheres(const CollisionScratch::MemberSphere& a, const CollisionScratch::MemberSphere& b)
    {
        const bool oneSector = (a.inHome && b.inHome) || (a.placed && b.placed && a.sectorX == b.sectorX &&
                                                          a.sectorY == b.sectorY && a.sectorZ == b.sectorZ);
        if (!oneSector)
            return {};
        PairSpheres pair;
        pair.offset = b.local - a.local;
        pair.distance = Vector3Length(pair.offset);
        pair.overlap = pair.distance - (b.radius + a.radius);
        pair.read = true;
        return pair;
    }
    // TestCollision(other, entity, ...) for a pair not found apart, from
    // the spheres read where they were.
    bool Test(int32_t other, int32_t entity, const PairSpheres& pair, LeaveToCollide& entityLeave, Vector3& normal,
              Vector3& correction) const
    {
        if (!pair.read)
            return TestCollision(*Member(other), *Member(entity), normal, correction);
        Entity& aEntity = *Member(other);
        const ICollidable* bCollidable = entityLeave.Shapes();
        const Vector3& aLocal = Sphere(other).local;
        const Vector3& bLocal = Sphere(entity).local;
        const auto bBoxes = [this, &aEntity, bCollidable, &aLocal, &bLocal](Vector3& boxCorrection, float& depth) {
            const ICollidable* aCollidable = aEntity.GetICollidable();
            return bCollidable && aCollidable &&
                   MeshBoxesIntersect(*bCollidable, bLocal - bLocal, *aCollidable, aLocal - bLocal, Stream(),
                                      boxCorrection, depth);
        };
        return TestTouchingSpheres(aEntity, entityLeave, pair.offset, pair.distance, pair.overlap, bBoxes, normal,
                                   correction);
    }

    // Meets the obstacle on the mover's way, from its sphere where it has a
    // place.
    template <class Course>
    void MeetOnCourse(Course& course, int32_t mover, int32_t obstacle) const
    {
        const CollisionScratch::MemberSphere& to = Sphere(obstacle);
        if (!to.placed)
            course.MeetAnswered(*Member(obstacle), IsOnCollisionCourse(*Member(mover), *Member(obstacle)));
        else
            course.Meet(*Member(obstacle), PositionOf(to), to.radius);
    }

    // The members, after the one given, that keep may accept and that may
    // lie within reach of a sphere of the radius at the position, in
    // member order.
    template <class Keep>
    const std::vector<int32_t>& Near(const GalaxyPosition& position, float radius, int32_t after, Keep keep)
    {
        if (!gridded_) {
            scratch_.found.clear();
            for (int32_t member = after + 1; member < Count(); ++member) {
                if (keep(member))
                    scratch_.found.push_back(member);
            }
            return scratch_.found;
        }
        const Vector3 offset = OffsetOf(position);
        const float reach = radius + largestBinned_ + 2.0f * CollisionGrid::MarginAt(offset);
        scratch_.BeginQuery(scratch_.members.size());
        const auto note = [this, after, &keep](int32_t member) {
            if (member > after && keep(member))
                scratch_.Note(member);
        };
        scratch_.grid.ForEachNear(offset, reach, note);
        for (const int32_t member : scratch_.large)
            note(member);
        return scratch_.SortedFound();
    }

private:
    void TakeSphere(int32_t member)
    {
        const Entity* entity = Member(member);
        const ISpatial* spatial = entity ? entity->GetISpatial() : nullptr;
        // Without a place, the pair's test asks the entities.
        if (!spatial) {
            scratch_.spheres[static_cast<size_t>(member)] = {};
            return;
        }
        const GalaxyPosition& position = spatial->GetBasis().position;
        scratch_.spheres[static_cast<size_t>(member)] = {position.sectorX, position.sectorY, position.sectorZ,
                                                         position.local, spatial->GetRadius(), true,
                                                         position.SameSector(origin_)};
    }
    static GalaxyPosition PositionOf(const CollisionScratch::MemberSphere& sphere)
    {
        return GalaxyPosition(sphere.sectorX, sphere.sectorY, sphere.sectorZ, sphere.local);
    }
    float RadiusOf(int32_t member) const
    {
        const Entity* entity = Member(member);
        return entity ? EntityRadius(*entity) : 0.0f;
    }
    Vector3 OffsetOf(const GalaxyPosition& position) const { return position.GetOffsetTo(origin_); }
    // The simulation's stream, taken at the bubble's first box test rather
    // than at every one; most bubbles have none.
    RandomStream& Stream() const
    {
        if (!stream_)
            stream_ = &GetCore().SynchronisedRandom();
        return *stream_;
    }

    const GalaxyPosition origin_;
    CollisionScratch& scratch_;
    mutable RandomStream* stream_ = nullptr;
    float largestBinned_ = 0.0f;
    bool gridded_ = false;
};

} // namespace

bool IsImmovableAgainst(const Entity& a, const Entity& b)
{
    if (!a.GetIMove() || !CanEntityMove(a) || IsInHyperspaceState(a))
        return true;
    // Look-ups without side effects: a star base, the rarer, is asked
    // first, and b's frigate facet once. A star base is fixed against
    // frigates and capital ships, a capital ship against frigates.
    if (a.GetIStarBase())
        return b.GetIFrigate() || b.GetICapitalShip();
    return a.GetICapitalShip() && b.GetIFrigate();
}

bool IntersectMeshBoxes(const Entity& a, const Entity& b, Vector3& correction, float& depth)
{
    const ICollidable* first = a.GetICollidable();
    const ICollidable* second = b.GetICollidable();
    if (!first || !second)
        return false;
    const GalaxyPosition& origin = EntityBasis(a).position;
    return MeshBoxesIntersect(*first, origin.GetOffsetTo(origin), *second, EntityBasis(b).position.GetOffsetTo(origin),
                              GetCore().SynchronisedRandom(), correction, depth);
}

bool TestCollision(Entity& a, Entity& b, Vector3& normal, Vector3& correction)
{
    // Spheres apart, the commonest answer among neighbours, is asked
    // first: every test before the box test is a pure query.
    const Vector3 offset = GetEntityOffset(a, b);
    const float distance = Vector3Length(offset);
    const float overlap = distance - (EntityRadius(b) + EntityRadius(a));
    if (overlap > 0.0f)
        return false;
    const auto bBoxes = [&a, &b](Vector3& boxCorrection, float& depth) {
        return IntersectMeshBoxes(b, a, boxCorrection, depth);
    };
    LeaveToCollide bLeave(b.GetICollidable());
    return TestTouchingSpheres(a, bLeave, offset, distance, overlap, bBoxes, normal, correction);
}

void DisplaceEntity(Entity& entity, const Vector3& displacement)
{
    if (ISpatialModification* spatial = entity.GetISpatialModification())
        spatial->GetModifiableBasis().position.Add(displacement);
}

void RespondToCollision(Entity& a, const Vector3& correction, Entity& b, const Vector3& normal)
{
    // Whether b is fixed decides only where a may be moved: a pure query,
    // asked only there.
    if (IsImmovableAgainst(a, b)) {
        DisplaceEntity(b, -correction);
        AvoidObstacle(b, a, normal);
        return;
    }
    if (IsImmovableAgainst(b, a)) {
        DisplaceEntity(a, correction);
        AvoidObstacle(a, b, -normal);
        return;
    }
    DisplaceEntity(b, -correction * 0.5f);
    AvoidObstacle(b, a, normal);
    DisplaceEntity(a, correction * 0.5f);
    AvoidObstacle(a, b, -normal);
}

bool IsOnCollisionCourse(const Entity& mover, const Entity& obstacle)
{
    const ICollidable* collidable = mover.GetICollidable();
    return collidable && CourseMeets(*collidable, EntityBasis(mover).position, obstacle, EntityBasis(obstacle).position,
                                     EntityRadius(obstacle));
}

void AvoidObstacle(Entity& mover, Entity& obstacle, const Vector3& normal)
{
    IMove* move = mover.GetIMove();
    ICollidable* collidable = mover.GetICollidable();
    IShipPhysics* physics = mover.GetIShipPhysics();
    if (!move || move->IsEmpty() || !collidable || !physics)
        return;
    const IOrbitBody* body = obstacle.GetIOrbitBody();
    if (body && body->GetWormholeConnection() && move->GetFrontSegment()->target == &obstacle)
        return;
    collidable->avoidanceActive = true;
    IShipPhysics::State& request = physics->GetPhysicsState();
    const GalaxyPosition destination = request.destination.position;
    // Both have a place (their bases are read below): each is looked up
    // once, as nothing here moves either before the detour is queued.
    const ISpatial& moverSpatial = *mover.GetISpatial();
    const ISpatial& obstacleSpatial = *obstacle.GetISpatial();
    const float moverRadius = moverSpatial.GetRadius();
    const float obstacleRadius = obstacleSpatial.GetRadius();
    const float reach = moverRadius + obstacleRadius;
    const GalaxyBasis& moverBasis = moverSpatial.GetBasis();
    const GalaxyPosition& obstaclePosition = obstacleSpatial.GetBasis().position;
    const Vector3 toDestinationOffset = destination.GetOffsetTo(moverBasis.position);
    const float toDestinationLength = Vector3Length(toDestinationOffset);
    if (toDestinationLength < moverRadius) {
        request.doneLinear = true;
        if (request.destination.goal != IShipPhysics::kFaceDirection)
            request.destination.goal = IShipPhysics::kGoalNone;
        return;
    }
    GalaxyPosition detour;
    const Vector3 obstacleToDestination = destination.GetOffsetTo(obstaclePosition);
    if (const float length = Vector3Length(obstacleToDestination); length < obstacleRadius) {
        detour = obstaclePosition.Offset(NormalizedVector3(obstacleToDestination, length) * reach);
        if (Vector3Length(detour.GetOffsetTo(moverBasis.position)) <= physics->GetArrivalTolerance()) {
            request.SetFinished();
            return;
        }
    } else {
        const Vector3 moverVelocity = LinearVelocityOf(mover);
        const Vector3 obstacleVelocity = LinearVelocityOf(obstacle);
        const float moverSpeed = Vector3Length(moverVelocity);
        const float obstacleSpeed = Vector3Length(obstacleVelocity);
        // Two ships travelling together do not swerve. Each speed is above
        // 0 here, so its direction takes the length just found.
        if (moverSpeed > 0.0f && obstacleSpeed > 0.0f && obstacleSpeed > moverSpeed * 0.1f &&
            Dot(NormalizedVector3(moverVelocity, moverSpeed), NormalizedVector3(obstacleVelocity, obstacleSpeed)) >
                0.0f)
            return;
        const Vector3 ahead = -normal;
        const Vector3 toDestination = NormalizedVector3(toDestinationOffset, toDestinationLength);
        if (Dot(moverBasis.orientation.Row(2), ahead) <= 0.0f || Dot(toDestination, ahead) <= 0.0f)
            return;
        Vector3 side = NormalizedVector3(Cross(toDestination, ahead));
        if (LengthSquared(side) < 0.01f)
            side = moverBasis.orientation.Row(1);
        Vector3 step = RotateVector3(ahead, QuarterTurnAbout(side));
        if (Dot(step, toDestination) < 0.0f)
            step = -step;
        const float along = std::min(toDestinationLength, physics->GetArrivalTolerance() + reach);
        detour = obstaclePosition.Offset(normal * reach + step * along);
    }
    Entity* detourBody = GetEntityOrbitBody(&obstacle);
    if (detourBody && move->CheckCanMoveTo(detourBody, false, true) == IMove::kCanMove)
        move->QueueAvoidCollision(detour.GetOffsetTo(EntityBasis(*detourBody).position), detourBody, &obstacle);
}

void AvoidNearestObstacle(Entity& mover, Entity& obstacle)
{
    AvoidObstacle(mover, obstacle, NormalizedVector3(GetEntityOffset(obstacle, mover)));
}

float ClosestApproachTime(const Entity& a, const Entity& b)
{
    const ICollidable* first = a.GetICollidable();
    const ICollidable* second = b.GetICollidable();
    const Vector3 dv = (second ? second->GetVelocity() : Vector3{}) - (first ? first->GetVelocity() : Vector3{});
    const float speedSquared = LengthSquared(dv);
    if (speedSquared < 0.0001f)
        return 0.0f;
    return -Dot(GetEntityOffset(a, b), dv) / speedSquared;
}

namespace {

// The look-ahead's choice for one mover: the nearest of the obstacles on
// its course, the first met among equally near ones (as a stable sort by
// distance gives). Each obstacle's test up to the boxes is asked as it is
// met, and so is the box test of boxes that share their centre, the only
// one that draws, so the draws come as when every obstacle was tested in
// turn. The other box tests, pure queries, are asked nearest first and
// only until one meets: those farther could not be chosen.
class NearestOnCourse {
public:
    using Candidate = CollisionScratch::CourseCandidate;
    using Key = CollisionScratch::CourseKey;

    NearestOnCourse(const Entity& mover, const ICollidable& collidable, CollisionScratch& scratch)
        : mover_(mover), collidable_(collidable), origin_(EntityBasis(mover).position), candidates_(scratch.courses),
          keys_(scratch.courseKeys)
    {
        candidates_.clear();
        keys_.clear();
    }

    // The obstacle stands at the position with the radius.
    void Meet(Entity& obstacle, const GalaxyPosition& position, float radius)
    {
        const ICollidable* other = nullptr;
        const auto mayCollide = [this, &obstacle] { return leave_.With(obstacle); };
        const CourseStep step = CourseBeforeBoxes(collidable_, origin_, obstacle, position, radius, mayCollide, other);
        if (step == CourseStep::Misses)
            return;
        if (step == CourseStep::AskBoxes) {
            const CourseBoxes boxes(collidable_, origin_, *other, position);
            if (boxes.ShareCentre()) {
                if (!boxes.Intersect())
                    return;
                other = nullptr;
            }
            // The boxes' offset is the one the distance takes.
            Add(obstacle, other, position, DistanceAt(obstacle, boxes.obstacleOffset));
            return;
        }
        Add(obstacle, other, position, DistanceAt(obstacle, position.GetOffsetTo(origin_)));
    }
    // The obstacle's course test already answered.
    void MeetAnswered(Entity& obstacle, bool meets)
    {
        if (meets)
            Add(obstacle, nullptr, GalaxyPosition(), GetEntityDistance(mover_, obstacle, false));
    }

    Entity* Nearest()
    {
        const bool ordered =
            std::none_of(keys_.begin(), keys_.end(), [](const Key& key) { return std::isnan(key.distance); });
        if (!ordered)
            return NearestBySort();
        // Each key's place is its own, so the order is total: any sort
        // gives this one.
        std::sort(keys_.begin(), keys_.end(), [](const Key& x, const Key& y) {
            return x.distance < y.distance || (x.distance == y.distance && x.order < y.order);
        });
        for (const Key& key : keys_) {
            const Candidate& candidate = candidates_[static_cast<size_t>(key.order)];
            if (Meets(candidate))
                return candidate.obstacle;
        }
        return nullptr;
    }

private:
    // GetEntityDistance(mover, obstacle, false), from the obstacle's
    // offset to the mover.
    float DistanceAt(const Entity& obstacle, const Vector3& offset) const
    {
        return &obstacle == &mover_ ? 0.0f : Vector3Length(offset);
    }
    void Add(Entity& obstacle, const ICollidable* shapes, const GalaxyPosition& position, float distance)
    {
        keys_.push_back({distance, static_cast<int32_t>(candidates_.size())});
        candidates_.push_back({&obstacle, shapes, position});
    }
    bool Meets(const Candidate& candidate) const
    {
        return !candidate.shapes ||
               CourseBoxes(collidable_, origin_, *candidate.shapes, candidate.position).Intersect();
    }
    // A distance that is not a number orders nothing: the obstacles on the
    // course are sorted as a list, as before, for the one that sort puts
    // first.
    [[gnu::cold]] Entity* NearestBySort() const
    {
        EntityList onCourse;
        for (const Candidate& candidate : candidates_) {
            if (Meets(candidate))
                onCourse.PushBack(candidate.obstacle);
        }
        if (onCourse.IsEmpty())
            return nullptr;
        const Entity& from = mover_;
        onCourse.Sort([&from](const Entity* x, const Entity* y) {
            return GetEntityDistance(from, *x, false) < GetEntityDistance(from, *y, false);
        });
        return onCourse.Front();
    }

    const Entity& mover_;
    const ICollidable& collidable_;
    const GalaxyPosition& origin_;
    std::vector<Candidate>& candidates_;
    std::vector<Key>& keys_;
    LeaveToCollide leave_{&collidable_};
};

// The rest of Collide for a pair whose spheres were not found apart: out
// of line, as most pairs are found apart. The pair's spheres come in
// pieces, so that they are passed in registers.
[[gnu::noinline]] bool CollideNotApart(MemberGrid& grid, int32_t other, int32_t entity, LeaveToCollide& entityLeave,
                                       Vector3 offset, float distance, float overlap, bool read)
{
    const PairSpheres pair{offset, distance, overlap, read};
    Vector3 normal;
    Vector3 correction;
    if (!grid.Test(other, entity, pair, entityLeave, normal, correction))
        return false;
    RespondToCollision(*grid.Member(other), correction, *grid.Member(entity), normal);
    grid.Refresh(other);
    grid.Refresh(entity);
    return true;
}

// Tests the member other against the member entity, whose sphere is
// given with its leave to collide, and, where they collide, pushes them apart; whether they
// collided. Inline in the pair loops, so that a pair found apart costs no
// call and no store.
[[gnu::always_inline]] inline bool Collide(MemberGrid& grid, int32_t other, int32_t entity,
                                           const CollisionScratch::MemberSphere& entitySphere,
                                           LeaveToCollide& entityLeave)
{
    const PairSpheres pair = MemberGrid::ReadSpheres(grid.Sphere(other), entitySphere);
    // Found apart where TestCollision would find them so.
    return !(pair.read && pair.overlap > 0.0f) &&
           CollideNotApart(grid, other, entity, entityLeave, pair.offset, pair.distance, pair.overlap, pair.read);
}

} // namespace

void SeparateBubble(const CollisionBubble& bubble)
{
    CollisionScratch scratch;
    SeparateBubble(bubble, scratch);
}

void SeparateBubble(const CollisionBubble& bubble, CollisionScratch& scratch)
{
    MemberGrid grid(bubble, scratch);
    for (int32_t i = 0; i < grid.Count(); ++i) {
        Entity* entity = grid.Member(i);
        if (!entity || !entity->GetIMove())
            break;
        const ICollidable* collidable = entity->GetICollidable();
        if (!collidable || !collidable->IsActive())
            continue;
        grid.Erase(i);
        // Taken anew by each push, in place.
        const CollisionScratch::MemberSphere& sphere = grid.Sphere(i);
        LeaveToCollide leave(collidable);
        if (!grid.IsGridded()) {
            for (int32_t j = 0; j < grid.Count(); ++j) {
                if (grid.InWorkingList(j))
                    Collide(grid, j, i, sphere, leave);
            }
            continue;
        }
        // Every member still in the working list, in its order; those too
        // far to touch the entity would be tested and found apart. The
        // members are found about where the entity stood, reaching as far
        // again as it may be pushed before they are found anew.
        const auto inWorkingList = [&grid](int32_t member) { return grid.InWorkingList(member); };
        int32_t after = -1;
        bool pushedFar = true;
        while (pushedFar) {
            pushedFar = false;
            const GalaxyPosition stood = EntityBasis(*entity).position;
            for (const int32_t j : grid.Near(stood, EntityRadius(*entity) + kFarthestPush, after, inWorkingList)) {
                if (!Collide(grid, j, i, sphere, leave))
                    continue;
                if (!(LengthSquared(EntityBasis(*entity).position.GetOffsetTo(stood)) <= kFarthestPush * kFarthestPush)) {
                    after = j;
                    pushedFar = true;
                    break;
                }
            }
        }
    }
}

void LookAhead(Entity& orbitBody, const CollisionBubbleList& bubbles)
{
    CollisionScratch scratch;
    LookAhead(orbitBody, bubbles, scratch);
}

void LookAhead(Entity& orbitBody, const CollisionBubbleList& bubbles, CollisionScratch& scratch)
{
    const IParent* parent = orbitBody.GetIParent();
    if (!parent)
        return;
    for (Entity* child : parent->Children()) {
        if (ICollidable* collidable = child ? child->GetICollidable() : nullptr)
            collidable->avoidanceActive = false;
    }
    for (const CollisionBubble& bubble : bubbles) {
        MemberGrid grid(bubble, scratch);
        for (int32_t m = 0; m < grid.Count(); ++m) {
            Entity* mover = grid.Member(m);
            if (!mover || !mover->GetIMove() || !(LengthSquared(LinearVelocityOf(*mover)) > 1.0f))
                continue;
            // Without shapes nothing is on its course; an obstacle off the
            // path's sphere is not either.
            const ICollidable* collidable = mover->GetICollidable();
            if (!collidable)
                continue;
            NearestOnCourse course(*mover, *collidable, scratch);
            const auto notMover = [&grid, m](int32_t member) { return member != m && grid.Member(member); };
            const float reach = collidable->pathSphereRadius;
            for (const int32_t other : grid.Near(collidable->pathSphereCentre, reach, -1, notMover))
                grid.MeetOnCourse(course, m, other);
            if (Entity* home = GetEntityOrbitBody(mover); home && IsOrbitBodySolid(*home))
                course.Meet(*home, EntityBasis(*home).position, EntityRadius(*home));
            if (Entity* nearest = course.Nearest())
                AvoidNearestObstacle(*mover, *nearest);
        }
    }
    for (Entity* child : parent->Children()) {
        const ICollidable* collidable = child ? child->GetICollidable() : nullptr;
        IMove* move = child ? child->GetIMove() : nullptr;
        if (collidable && move && !collidable->avoidanceActive && move->IsFrontAvoidCollision())
            move->RemoveFrontSegment();
    }
}

} // namespace Tarv
