/*
 * Turns a segment's separate kind flags into a single kind, a count and a debug name. GetKind
 * settles which flag counts and MethodName builds on it, while KindCount reads the flags on its
 * own, so it can show that more than one is set.
 */
#include "facets/movement/MoveSegment.h"

#include "entity/model/EntityLists.h"

#include <array>
#include <utility>

namespace Tarv {

// Pairs with the MADE_ELSEWHERE line in the header; without it Read and Write would have no
// definition to link to.
TARV_ARCHIVED_RECORD_MADE_HERE(MoveSegment)

namespace {

int32_t Flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

MoveSegment::Kind MoveSegment::GetKind() const
{
    // Table order is the priority: with goToPosition and avoidCollision both set, GetKind gives
    // GoToPosition while KindCount gives 2.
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

} // namespace Tarv
