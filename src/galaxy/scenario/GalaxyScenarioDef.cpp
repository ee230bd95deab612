/*
 * Loads and saves the table of scenario design names and answers lookups in it. Load finds the
 * file and passes its archive to Read, which fills the vectors through the field list it shares
 * with Write and then reports names the other systems do not know. The lookups are linear scans
 * for an exact match in which the first hit wins, and several hand out pointers into the vectors,
 * so another read of the table ends their validity. Star and planet types resolve in two steps: a
 * drawn orbit body type name, then that body type's entity definition.
 */
#include "galaxy/scenario/GalaxyScenarioDef.h"

#include "archive/ArchiveFields.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/EntityDefCallback.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "foundation/RandomDraws.h"
#include "player/race/PlayerThemesDef.h"

#include <algorithm>

namespace Tarv {

// Counterpart of the MADE_ELSEWHERE line in the header: the record's Read and Write are made once,
// here, for the sources that were told not to make them.
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioDef::MultipleOrbitBodyTypeInfo)

namespace {

// While there is no entity definition callback no name counts as known, so a table read before it
// is set reports each name checked here.
bool IsKnownDefinition(const EntityDefName& name)
{
    const EntityDefCallback* definitions = GetEntityDefCallback();
    return definitions && definitions->FindDefIndex(name.View()) != -1;
}

// The member pointer picks the text that identifies a record in the report, typeName for orbit
// body types and designName for item and player types, so one template serves both record shapes.
template <class Info>
void CheckDefinitionNames(const DynamicVector<Info>& infos, ScenarioText Info::*named)
{
    for (const Info& info : infos) {
        if (!IsKnownDefinition(info.entityDefName))
            ReportError(u"GalaxyScenarioDef Error: Invalid EntityDefName(%s) found for '%s'.\n",
                        info.entityDefName.View(), (info.*named).View());
    }
}

} // namespace

// True says that the file was found and opened. Names rejected by CheckNames are reported but do
// not change the result.
bool GalaxyScenarioDef::Load()
{
    PathString path;
    // When the folder search fails, the bare file name is tried instead; the existence check below
    // covers both cases.
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, kFileName, false))
        path = kFileName;
    if (!FileExists(path.View()))
        return false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return false;
    Read(*archive);
    files.CloseRead(archive);
    return true;
}

// Read and Write run this same list, so the order and the keys agree in both directions; moving or
// renaming a field changes the file format for both. In the calls with two names the first labels
// the count and the second each element, which is why both player lists can use "player".
template <class Fields>
void GalaxyScenarioDef::ArchiveFields(Fields& fields)
{
    fields(u"starTypeCount", u"starType", starTypes);
    fields(u"planetTypeCount", u"planetType", planetTypes);
    fields(u"orbitBodyTypeCount", u"orbitBodyType", orbitBodyTypes);
    fields(u"planetItemTypeCount", u"planetItemType", planetItemTypes);
    fields(u"playerTypeCount", u"playerType", playerTypes);
    fields(u"planetItemsTemplateCount", u"planetItemsTemplate", planetItemsTemplates);
    fields(u"validPictureGroups", u"pictureGroup", validPictureGroups);
    fields(u"validThemeGroups", u"themeGroup", validThemeGroups);
    fields(u"autoAddPlayers", u"player", autoAddPlayers);
    fields(u"autoAddMiltiaPlayerCountPerGalaxy", autoAddMiltiaPlayerCountPerGalaxy);
    fields(u"autoAddMilitiaPlayers", u"player", autoAddMilitiaPlayers);
}

void GalaxyScenarioDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    ArchiveFields(fields);
    // Runs after the fields because it walks the filled vectors. It is const and only reports, so
    // it leaves the table as it was read.
    CheckNames();
}

void GalaxyScenarioDef::Write(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveFields(fields);
}

// Star and planet types name orbit body types rather than entities, so they are not checked here;
// a body type name without a match is reported when ResolveType draws it.
void GalaxyScenarioDef::CheckNames() const
{
    CheckDefinitionNames(orbitBodyTypes, &OrbitBodyTypeInfo::typeName);
    CheckDefinitionNames(planetItemTypes, &SingleEntityTypeInfo::designName);
    CheckDefinitionNames(playerTypes, &SingleEntityTypeInfo::designName);
    for (const ScenarioText& group : validPictureGroups) {
        if (GetPlayerPicturesDef().FindGroupIndex(group.View()) < 0)
            ReportError(u"GalaxyScenarioDef Error: Invalid PictureGroupName(%s) found.\n", group.View());
    }
    for (const ScenarioText& group : validThemeGroups) {
        if (GetPlayerThemesDef().FindGroupIndex(group.View()) < 0)
            ReportError(u"GalaxyScenarioDef Error: Invalid ThemeGroupName(%s) found.\n", group.View());
    }
}

// With a type that lists three body types, a draw of 1 takes the second name, finds the orbit body
// type with that typeName and copies its entityDefName. The stream advances only when the type
// name matches, so an unknown name also changes what later draws from the same stream yield.
EntityDefName GalaxyScenarioDef::ResolveType(const DynamicVector<MultipleOrbitBodyTypeInfo>& types,
                                             std::u16string_view typeName, RandomStream& random) const
{
    EntityDefName result;
    const auto type = std::find_if(types.begin(), types.end(), [typeName](const MultipleOrbitBodyTypeInfo& info) {
        return info.designName == typeName;
    });
    if (type != types.end()) {
        // A type listing no orbit body type draws as any other and names
        // nothing.
        const int32_t count = type->orbitBodyTypeNames.Count();
        const int32_t chosen = random.RandomIndex(count);
        if (chosen >= 0) {
            const ScenarioText& bodyName = type->orbitBodyTypeNames[chosen];
            const auto body = std::find_if(orbitBodyTypes.begin(), orbitBodyTypes.end(),
                                           [&bodyName](const OrbitBodyTypeInfo& info) { return info.typeName == bodyName; });
            if (body != orbitBodyTypes.end())
                result = body->entityDefName;
        }
    }
    // Each failure ends here: an unknown type, an empty list, a body type name without a match, or
    // an entity definition that does not exist. All leave defIndex at -1 and share one report.
    result.Resolve();
    if (result.defIndex == -1)
        ReportError(u"GalaxyScenario type name is not valid. The EntityDefName is not available. TypeName:'%s' -> "
                    u"EntityDefName:'%s'.\n",
                    typeName, result.View());
    return result;
}

EntityDefName GalaxyScenarioDef::ResolveStarType(std::u16string_view typeName, RandomStream& random) const
{
    return ResolveType(starTypes, typeName, random);
}

EntityDefName GalaxyScenarioDef::ResolvePlanetType(std::u16string_view typeName, RandomStream& random) const
{
    return ResolveType(planetTypes, typeName, random);
}

// A definition that is listed but has no default template gives a pointer to an empty text, which
// differs from the null for a definition that is not listed.
const ScenarioText* GalaxyScenarioDef::GetDefaultTemplateName(const EntityDefName& definition) const
{
    for (const OrbitBodyTypeInfo& info : orbitBodyTypes) {
        if (info.entityDefName.Equals(definition))
            return &info.defaultTemplateName;
    }
    return nullptr;
}

const EntityDefName* GalaxyScenarioDef::FindPlanetItemType(std::u16string_view designName) const
{
    for (const SingleEntityTypeInfo& info : planetItemTypes) {
        if (info.designName == designName)
            return &info.entityDefName;
    }
    return nullptr;
}

// Without a match race keeps its old value, so callers must look at the result before using it.
bool GalaxyScenarioDef::FindPlayerType(std::u16string_view designName, EntityDefName* race) const
{
    for (const SingleEntityTypeInfo& info : playerTypes) {
        if (info.designName != designName)
            continue;
        if (race)
            *race = info.entityDefName;
        return true;
    }
    return false;
}

// The whole pool is shuffled whatever the count, so changing the count does not shift later draws
// from the stream. With five militia players, a count of 3 and the order 4, 0, 2, 1, 3, players 4,
// 0 and 2 are taken; no index repeats. A count of 8 is clamped to 5 and a negative one to 0.
GalaxyScenarioPlayerVector GalaxyScenarioDef::ChooseMilitiaPlayers(RandomStream& random) const
{
    const std::vector<int32_t> order = ShuffledIndices(random, autoAddMilitiaPlayers.Count());
    const auto taken = static_cast<size_t>(std::clamp(autoAddMiltiaPlayerCountPerGalaxy, 0,
                                                      static_cast<int32_t>(order.size())));
    GalaxyScenarioPlayerVector chosen;
    for (size_t i = 0; i < taken; ++i)
        chosen.PushBack(autoAddMilitiaPlayers[order[i]]);
    return chosen;
}

const GalaxyScenarioPlanetItemsTemplate* GalaxyScenarioDef::FindTemplate(std::u16string_view name) const
{
    for (const GalaxyScenarioPlanetItemsTemplate& found : planetItemsTemplates) {
        if (found.templateName == name)
            return &found;
    }
    return nullptr;
}

// Built on the first call and empty until Load has run; every caller shares the one instance.
GalaxyScenarioDef& GetGalaxyScenarioDef()
{
    static GalaxyScenarioDef definition;
    return definition;
}

} // namespace Tarv
