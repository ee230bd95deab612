#include "galaxy/GalaxySection.h"

#include "archive/Archive.h"
#include "entity/model/EntityUIDMap.h"
#include "galaxy/Galaxy.h"

namespace Tarv {

void WriteGalaxySection(Archive& archive, Galaxy& galaxy)
{
    archive.WriteObject(kGalaxySectionLabel, galaxy);
}

bool ReadGalaxySection(Archive& archive, Galaxy& galaxy)
{
    // A read that began before the galaxy (the sections ahead of it) keeps
    // its map, so their references are resolved with the galaxy's.
    if (!GetEntityUIDMap())
        CreateEntityUIDMap();
    const bool read = archive.ReadObject(kGalaxySectionLabel, galaxy);
    FinishGalaxyLoad(galaxy);
    return read && !archive.HasError() && galaxy.LastReadWasWhole();
}

void FinishGalaxyLoad(Galaxy& galaxy)
{
    if (EntityUIDMap* map = GetEntityUIDMap())
        map->ResolveFixups();
    galaxy.FinishLoad();
    galaxy.RefreshDerivedState();
    DestroyEntityUIDMap();
}

} // namespace Tarv
