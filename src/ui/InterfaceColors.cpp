/*
 * Looks colours up by name through one installed source, which is held by plain pointer and has to
 * outlive its installation.
 */
#include "ui/InterfaceColors.h"

#include <utility>

namespace Tarv {

namespace {

InterfaceColorSource* g_colorSource = nullptr;

} // namespace

InterfaceColorSource* SetInterfaceColorSource(InterfaceColorSource* source)
{
    return std::exchange(g_colorSource, source);
}

Color GetInterfaceColor(std::u16string_view name)
{
    Color colour = Color::Named(NamedColor::White);
    // White is set again on a miss, in case FindColor wrote to colour before failing.
    if (g_colorSource && !g_colorSource->FindColor(name, colour))
        colour = Color::Named(NamedColor::White);
    return colour;
}

Color FadedBy(Color colour, float alpha)
{
    colour.alpha *= alpha;
    return colour;
}

} // namespace Tarv
