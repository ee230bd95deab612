#pragma once
// The colours of the interface's colour table that entities and players
// answer with: the default icon colour ("normal"), the planets' colour,
// the hull gradient ("minHull", "middleHull", "maxHull") that also colours
// ranking places, "subValue", and the players' own colours that their
// units' engines show (one per player slot, and one for every other index).
// The HUD installs the table it reads; until then every entry is opaque
// white.

#include "foundation/math/Color.h"

#include <array>
#include <cstdint>

namespace Tarv {

struct InterfaceColors {
    Color normal = Color::Named(NamedColor::White);
    Color planet = Color::Named(NamedColor::White);
    Color minHull = Color::Named(NamedColor::White);
    Color middleHull = Color::Named(NamedColor::White);
    Color maxHull = Color::Named(NamedColor::White);
    Color subValue = Color::Named(NamedColor::White);
    static constexpr int32_t kPlayerSlots = 10;
    std::array<Color, kPlayerSlots> players = AllWhite();
    // Of the indices beyond the slots, and of no player (-1).
    Color otherPlayers = Color::Named(NamedColor::White);

private:
    static std::array<Color, kPlayerSlots> AllWhite()
    {
        std::array<Color, kPlayerSlots> colors{};
        colors.fill(Color::Named(NamedColor::White));
        return colors;
    }
};

const InterfaceColors& GetInterfaceColors();
// Installs a table (null: the white one) and returns the previous one.
const InterfaceColors* SetInterfaceColors(const InterfaceColors* colors);

// The player's own colour, its alpha multiplied by the factor.
Color GetPlayerOwnColor(int32_t playerIndex, float alphaFactor);

// The colour with its alpha multiplied by the factor.
Color WithAlphaScaled(Color color, float alphaFactor);

} // namespace Tarv
