#include "facets/presentation/InterfaceColors.h"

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

Color WithAlphaScaled(Color color, float alphaFactor)
{
    color.alpha *= alphaFactor;
    return color;
}

} // namespace Tarv
