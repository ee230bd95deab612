/*
 * Classifies a tallied fleet by ordered tests and maps the resulting kind to a localised string.
 */
#include "game/FleetDescription.h"

#include "files/StringSystem.h"

#include <string_view>

namespace Tarv {

namespace {

constexpr int32_t kSmallFleetSlots = 21;

// The order matters: entry i is the text of kind i - 1.
constexpr std::u16string_view kFleetDescriptionIds[] = {
    u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_FLEET",         u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUT",
    u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SHIP",          u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUTINGPARTY",
    u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_CAPITALSHIP",   u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_DEFENSE",
    u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SMALL",         u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_LARGE",
    u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_HUGE",
};

} // namespace

int32_t GetFleetDescriptionType(const FleetTally& tally)
{
    // Tested first, so a lone frigate is named as such even at a friendly orbit body.
    if (tally.frigates == 1 && tally.capitalShips == 0)
        return tally.allScouts ? 0 : 1;
    // Without capital ships, 20 slots of mixed frigates give 5, or 4 if friendly; 21 slots fall
    // through to 6, or 4.
    if (tally.slotCount < kSmallFleetSlots && tally.capitalShips == 0)
        return tally.friendly ? 4 : (tally.allScouts ? 2 : 5);
    if (tally.capitalShips == 1 && tally.frigates == 0)
        return 3;
    return tally.friendly ? 4 : 6;
}

const char16_t* GetFleetDescriptionText(int32_t kind)
{
    // Shifts kind -1 to entry 0, so kind 3 reads entry 4.
    const int32_t index = kind + 1;
    if (index < 0 || index >= static_cast<int32_t>(std::size(kFleetDescriptionIds)))
        return nullptr;
    return GetStringSystem().GetString(kFleetDescriptionIds[index]);
}

} // namespace Tarv
