/*
 * Gives the raid's state a readable name and runs its return planet, target player and state
 * through one field list that saving, loading and checksumming share.
 */
#include "facets/orders/IMissionKinds.h"

#include "archive/Archive.h"
#include "archive/CheckSumFields.h"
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

template <class Fields>
void IMissionRaid::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"returnPlanet", returnPlanet);
    fields(u"targetPlayerIndex", targetPlayerIndex);
    // Set before the read, so a save without the field cannot leave an old state behind.
    if constexpr (Fields::kReading)
        state = kNone;
    fields(u"state", state);
    // Saved state is outside data: an unknown state is none.
    if constexpr (Fields::kReading) {
        // A saved 3 or -2 becomes -1; 0 to 2 stand.
        if (state < kNone || state > kReturnToBase)
            state = kNone;
    }
}
TARV_SUMMED_STATE(IMissionRaid)

} // namespace Tarv
