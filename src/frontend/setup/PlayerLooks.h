#pragma once
// How the setup windows find a player's looks: the HUD colour of a player
// colour, a race's theme and picture groups (the default groups for a
// random race), and an entry's brush, wrapped by its group's count.

#include "entity/model/EntityDefName.h"
#include "foundation/math/Color.h"
#include "player/race/PlayerThemesDef.h"

#include <cstdint>

namespace Tarv {

class Brush;
class IPlayerDef;
class PlayerBrushGroup;

// The HUD colour "playerColor:%d" with its alpha multiplied by alpha.
Color GetPlayerColor(int32_t colorIndex, float alpha);
// The race definition of the player race of the name; null when the
// entity definitions hold none.
const IPlayerDef* FindRaceDef(const EntityDefName& race);
// The default groups; null when none is named or loaded.
PlayerBrushGroup* DefaultThemeGroup();
PlayerBrushGroup* DefaultPictureGroup();
// The race's groups; the default ones for a random race or an unknown one.
PlayerBrushGroup* RaceThemeGroup(const EntityDefName& race, bool random);
PlayerBrushGroup* RacePictureGroup(const EntityDefName& race, bool random);
// The entry's brush of the kind, the index wrapped by the group's entry
// count; null without a group or entries.
Brush* GroupBrush(PlayerBrushGroup* group, int32_t type, int32_t index);

} // namespace Tarv
