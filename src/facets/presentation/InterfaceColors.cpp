/*
 * Hands out the interface colours through one shared pointer, falling back to a white table while
 * none is installed. Only the pointer is kept, so the caller must keep an installed table alive
 * until it is replaced.
 */
#include "facets/presentation/InterfaceColors.h"

#include <cstddef>

namespace Tarv {

namespace {

const InterfaceColors g_white;
const InterfaceColors* g_installed = nullptr;

} // namespace

const InterfaceColors& GetInterfaceColors()
{
    return g_installed ? *g_installed : g_white;
}

const InterfaceColors* SetInterfaceColors(const InterfaceColors* colors)
{
    const InterfaceColors* previous = g_installed;
    g_installed = colors;
    return previous;
}

Color GetPlayerOwnColor(int32_t playerIndex, float alphaFactor)
{
    const InterfaceColors& colors = GetInterfaceColors();
    // Indices 0 to 9 have a slot; -1 and 10 share otherPlayers.
    const bool slot = playerIndex >= 0 && playerIndex < InterfaceColors::kPlayerSlots;
    return WithAlphaScaled(slot ? colors.players[static_cast<std::size_t>(playerIndex)] : colors.otherPlayers, alphaFactor);
}

Color WithAlphaScaled(Color color, float alphaFactor)
{
    color.alpha *= alphaFactor;
    return color;
}

} // namespace Tarv
