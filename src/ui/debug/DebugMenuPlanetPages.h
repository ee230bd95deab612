#pragma once
// "Change Asteroids" and "Change DustClouds": one entry per template of the
// program's asteroid or dust-cloud definition, each rebuilding the
// selected planet's scenery from its template with the presentation
// stream. A definition that holds no template yet reads its data file when
// its page opens, and its pool is made at the first rebuild, as large as
// its setting allows.

#include "ui/debug/DebugMenuActions.h"
#include "ui/debug/DebugMenuDynamicPages.h"

#include <string_view>

namespace Tarv {

class SetPlanetAsteroidsItem final : public PlanetDebugMenuItem {
public:
    SetPlanetAsteroidsItem(const DebugMenuContext& context, std::u16string_view name)
        : PlanetDebugMenuItem(context, nullptr), templateName(name)
    {
        fixedText = templateName.c_str();
    }
    void ApplyToPlanet(Entity& planet) override;

    DebugMenuText templateName;
};

class SetPlanetDustCloudsItem final : public PlanetDebugMenuItem {
public:
    SetPlanetDustCloudsItem(const DebugMenuContext& context, std::u16string_view name)
        : PlanetDebugMenuItem(context, nullptr), templateName(name)
    {
        fixedText = templateName.c_str();
    }
    void ApplyToPlanet(Entity& planet) override;

    DebugMenuText templateName;
};

class SelectPlanetAsteroidsPage final : public DynamicDebugMenuPage {
public:
    SelectPlanetAsteroidsPage(DebugMenu2& menu, const DebugMenuContext& context, const char16_t* label)
        : DynamicDebugMenuPage(menu, label), context(context)
    {
    }

    const DebugMenuContext& context;

protected:
    void Build() override;
};

class SelectPlanetDustCloudsPage final : public DynamicDebugMenuPage {
public:
    SelectPlanetDustCloudsPage(DebugMenu2& menu, const DebugMenuContext& context, const char16_t* label)
        : DynamicDebugMenuPage(menu, label), context(context)
    {
    }

    const DebugMenuContext& context;

protected:
    void Build() override;
};

} // namespace Tarv
