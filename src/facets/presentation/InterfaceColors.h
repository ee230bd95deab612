#pragma once
// The colours of the interface's colour table that entities and players
// answer with: the default icon colour ("normal"), the planets' colour,
// the hull gradient ("minHull", "middleHull", "maxHull") that also colours
// ranking places, and "subValue". The HUD installs the table it reads;
// until then every entry is opaque white.

#include "foundation/math/Color.h"

namespace Tarv {

struct InterfaceColors {
    Color normal = Color::Named(NamedColor::White);
    Color planet = Color::Named(NamedColor::White);
    Color minHull = Color::Named(NamedColor::White);
    Color middleHull = Color::Named(NamedColor::White);
    Color maxHull = Color::Named(NamedColor::White);
    Color subValue = Color::Named(NamedColor::White);
};

const InterfaceColors& GetInterfaceColors();
// Installs a table (null: the white one) and returns the previous one.
const InterfaceColors* SetInterfaceColors(const InterfaceColors* colors);

// The colour with its alpha multiplied by the factor.
Color WithAlphaScaled(Color color, float alphaFactor);

} // namespace Tarv
