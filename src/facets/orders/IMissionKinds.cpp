#include "facets/orders/IMissionKinds.h"

#include "archive/Archive.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"

namespace Tarv {

const char16_t* IMissionRaid::GetStateName() const
{
    switch (state) {
    case kMoveToTarget:
        return u"MoveToTarget";
    case kAttack:
        return u"Attack";
    case kReturnToBase:
        return u"ReturnToBase";
    default:
        return u"";
    }
}

void IMissionRaid::ReadState(Archive& archive)
{
    EntityReference(u"returnPlanet", returnPlanet).Read(archive);
    archive.ReadInt(u"targetPlayerIndex", targetPlayerIndex);
    state = kNone;
    archive.ReadInt(u"state", state);
    // Saved state is outside data: an unknown state is none.
    if (state < kNone || state > kReturnToBase)
        state = kNone;
}

void IMissionRaid::WriteState(Archive& archive)
{
    EntityReference(u"returnPlanet", returnPlanet).Write(archive);
    archive.WriteInt(u"targetPlayerIndex", targetPlayerIndex);
    archive.WriteInt(u"state", state);
}

int32_t IMissionRaid::ComputeCheckSum() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(state) + static_cast<uint32_t>(targetPlayerIndex) +
                                static_cast<uint32_t>(EntityIdOrZero(returnPlanet)));
}

} // namespace Tarv
