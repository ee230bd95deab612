#include "facets/movement/MoveSegment.h"

#include "entity/model/EntityLists.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"

#include <array>
#include <utility>

namespace Tarv {

namespace {

int32_t Flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

MoveSegment::Kind MoveSegment::GetKind() const
{
    const std::array<std::pair<bool, Kind>, 8> kinds = {{
        {goToPosition, Kind::GoToPosition},
        {goThruPosition, Kind::GoThruPosition},
        {goToMovingPosition, Kind::GoToMovingPosition},
        {exitGravityWell, Kind::ExitGravityWell},
        {hyperspaceToPosition, Kind::HyperspaceToPosition},
        {faceDirection, Kind::FaceDirection},
        {rotateToCharge, Kind::RotateToCharge},
        {avoidCollision, Kind::AvoidCollision},
    }};
    for (const auto& [set, kind] : kinds) {
        if (set)
            return kind;
    }
    return Kind::None;
}

int32_t MoveSegment::KindCount() const
{
    return Flag(goToPosition) + Flag(goThruPosition) + Flag(goToMovingPosition) + Flag(exitGravityWell) +
           Flag(rotateToCharge) + Flag(hyperspaceToPosition) + Flag(faceDirection) + Flag(avoidCollision);
}

std::u16string_view MoveSegment::MethodName() const
{
    switch (GetKind()) {
    case Kind::GoToPosition:
        return u"m_goToPosition";
    case Kind::GoThruPosition:
        return u"m_goThruPosition";
    case Kind::GoToMovingPosition:
        return u"m_goToMovingPosition";
    case Kind::ExitGravityWell:
        return u"m_exitGravityWell";
    case Kind::HyperspaceToPosition:
        return u"m_hyperspaceToPosition";
    case Kind::FaceDirection:
        return u"m_faceDirection";
    case Kind::RotateToCharge:
        return u"m_rotateToCharge";
    case Kind::AvoidCollision:
        return u"m_avoidCollision";
    case Kind::None:
        break;
    }
    return u"";
}

int32_t MoveSegment::ComputeCheckSum() const
{
    return CheckSumTotal()
        .Add(EntityIdOrZero(owner))
        .Add(EntityIdOrZero(target))
        .Add(EntityIdOrZero(hyperspaceTarget))
        .Add(EntityIdOrZero(hyperspaceSource))
        .Add(EntityIdOrZero(collisionTarget))
        .Add(Flag(done))
        .Add(Flag(goToPosition))
        .Add(Flag(goThruPosition))
        .Add(Flag(goToMovingPosition))
        .Add(Flag(exitGravityWell))
        .Add(Flag(rotateToCharge))
        .Add(Flag(hyperspaceToPosition))
        .Add(Flag(faceDirection))
        .Add(Flag(avoidCollision))
        .Add(Flag(travelThroughWormhole))
        .Add(Flag(acceptCloser))
        .Add(Flag(useTolerance))
        .Add(Flag(follow))
        .AddWords(offset)
        .AddWords(offsetFromOrbitBodyWhenHyperspaceEntered)
        .AddFloat(tolerance)
        .AddWords(direction)
        .Value();
}

void MoveSegment::PrintCheckSums(OpenedFile* file) const
{
    FilePrintf(file,
               u"MoveSegment O=%d D=%d GTP=%d GThP=%d GTM=%d FD=%d EX=%d RC=%d HP=%d WH=%d AC=%d T=%d HT=%d HS=%d "
               u"CT=%d O=%d EH=%d AC=%d UT=%d T=%d D=%d F=%d\n",
               EntityIdOrZero(owner), Flag(done), Flag(goToPosition), Flag(goThruPosition), Flag(goToMovingPosition),
               Flag(faceDirection), Flag(exitGravityWell), Flag(rotateToCharge), Flag(hyperspaceToPosition),
               Flag(travelThroughWormhole), Flag(avoidCollision), EntityIdOrZero(target),
               EntityIdOrZero(hyperspaceTarget), EntityIdOrZero(hyperspaceSource), EntityIdOrZero(collisionTarget),
               CheckSumTotal().AddWords(offset).Value(),
               CheckSumTotal().AddWords(offsetFromOrbitBodyWhenHyperspaceEntered).Value(), Flag(acceptCloser),
               Flag(useTolerance), FloatCheckSum(tolerance), CheckSumTotal().AddWords(direction).Value(),
               Flag(follow));
}

} // namespace Tarv
