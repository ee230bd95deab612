/*
 * Opening a page lists the templates of its definition, and activating an entry hands that
 * template's name and the planet to the same definition, which rebuilds the planet's scenery. Both
 * pages follow one pattern: load when empty, then make the entries; make the pool when missing,
 * then build.
 */
#include "ui/debug/DebugMenuPlanetPages.h"

#include "entity/model/Entity.h"
#include "facets/planets/state/IPlanet.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "media/scene/AsteroidDef.h"
#include "media/scene/DustCloudsDef.h"

namespace Tarv {

void SelectPlanetAsteroidsPage::Build()
{
    AsteroidDef& definition = GetAsteroidDef();
    // Loading only an empty definition keeps templates already held. If none are found, the page
    // has no entries and the next opening loads again.
    if (definition.templates.Count() == 0)
        definition.Load();
    for (const AsteroidTemplate& found : definition.templates)
        Add<SetPlanetAsteroidsItem>(context, found.name.View());
}

void SetPlanetAsteroidsItem::ApplyToPlanet(Entity& planet)
{
    AsteroidDef& definition = GetAsteroidDef();
    // No asteroid can be out of a pool not made yet.
    if (!definition.HasPool())
        definition.InitPool(GetSettings().GetInt(kSettingMaxAsteroidCount));
    definition.BuildAsteroidsFromTemplate(templateName.View(), planet.GetIPlanet()->asteroids,
                                          GetCore().PresentationRandom(), planet);
}

void SelectPlanetDustCloudsPage::Build()
{
    DustCloudsDef& definition = GetDustCloudsDef();
    if (definition.templates.Count() == 0)
        definition.Load();
    for (const DustCloudTemplate& found : definition.templates)
        Add<SetPlanetDustCloudsItem>(context, found.name.View());
}

void SetPlanetDustCloudsItem::ApplyToPlanet(Entity& planet)
{
    DustCloudsDef& definition = GetDustCloudsDef();
    // The setting is read only when the pool is made, so a later change of it does not resize an
    // existing pool here.
    if (!definition.HasPool())
        definition.InitPool(GetSettings().GetInt(kSettingMaxDustCloudParticleCount));
    definition.BuildDustClouds(planet.GetIPlanet()->dustClouds, GetCore().PresentationRandom(),
                               templateName.View(), planet);
}

} // namespace Tarv
