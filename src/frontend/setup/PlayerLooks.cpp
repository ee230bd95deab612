/*
 * Turns a player's colour index, race name and picture or theme index into things to paint. A race
 * name leads through its prototype entity to a race definition, whose group names are then looked
 * up among the loaded themes or pictures. Several steps can end in null, so callers must be ready
 * for a missing group or brush.
 */
#include "frontend/setup/PlayerLooks.h"

#include "entity/model/EntityDefCallback.h"
#include "foundation/text/Format.h"
#include "player/PlayerFacet.h"
#include "player/race/IPlayerDef.h"
#include "player/race/PlayerBrushGroup.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

Color GetPlayerColor(int32_t colorIndex, float alpha)
{
    return FadedBy(GetInterfaceColor(FormatString(u"playerColor:%d", colorIndex)), alpha);
}

// An empty name or absent entity definitions end the search early, and a prototype without a
// player facet also gives null.
const IPlayerDef* FindRaceDef(const EntityDefName& race)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions || race.View().empty())
        return nullptr;
    EntityDefName name = race;
    const PlayerFacet* prototype = GetPlayerFacet(definitions->GetPrototypeEntity(name, -1));
    return prototype ? prototype->Race() : nullptr;
}

PlayerBrushGroup* DefaultThemeGroup()
{
    PlayerThemesDef& def = GetPlayerThemesDef();
    return def.GroupAt(def.defaultGroupIndex);
}

PlayerBrushGroup* DefaultPictureGroup()
{
    PlayerPicturesDef& def = GetPlayerPicturesDef();
    return def.GroupAt(def.defaultGroupIndex);
}

// The random flag wins over the name: the race is then not looked up at all. The default group
// stands in for a missing race only; a known race's group name is looked up without that fallback.
PlayerBrushGroup* RaceThemeGroup(const EntityDefName& race, bool random)
{
    const IPlayerDef* raceDef = random ? nullptr : FindRaceDef(race);
    if (!raceDef)
        return DefaultThemeGroup();
    PlayerThemesDef& def = GetPlayerThemesDef();
    return def.GroupAt(def.FindGroupIndex(raceDef->playerThemeGroupName.View()));
}

PlayerBrushGroup* RacePictureGroup(const EntityDefName& race, bool random)
{
    const IPlayerDef* raceDef = random ? nullptr : FindRaceDef(race);
    if (!raceDef)
        return DefaultPictureGroup();
    PlayerPicturesDef& def = GetPlayerPicturesDef();
    return def.GroupAt(def.FindGroupIndex(raceDef->playerPictureGroupName.View()));
}

Brush* GroupBrush(PlayerBrushGroup* group, int32_t type, int32_t index)
{
    const int32_t count = group ? group->entryCount : 0;
    if (count <= 0)
        return nullptr;
    // The remainder keeps the sign of the index, hence the correction below. With 5 entries, index
    // 7 gives 2, and index -1 gives -1 and then 4.
    const int32_t wrapped = index % count;
    return group->GetBrush(type, wrapped < 0 ? wrapped + count : wrapped);
}

} // namespace Tarv
