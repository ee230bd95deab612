/*
 * Works out the lists that follow from what a race may build: ships and modules grouped by role or
 * type, the squads and fighters they bring, and research subjects by field. Each step takes names
 * from the lists read from the file, looks up the prototype entity and asks it for the facet that
 * answers the question; a name whose prototype or facet is missing is left out of that grouping.
 * Derive appends to these lists, so Reset must come between two runs, or names would be entered
 * twice.
 */
#include "player/race/PlayerDefEntities.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/production/IResearchSubject.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GroupedEntityDefNames)
TARV_ARCHIVED_RECORD_MADE_HERE(StoredEntityDefNames)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDefEntities::PlanetModuleInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDefEntities::CapitalShipInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDefEntities::FrigateInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDefEntities::ResearchInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDefEntities)

namespace {

// A linear search that keeps the order in which names first turn up, so ten ships carrying the
// same squad add it once.
void AddIfAbsent(EntityDefNameList& list, const EntityDefName& name)
{
    const bool present =
        std::any_of(list.begin(), list.end(), [&name](const EntityDefName& held) { return held.Equals(name); });
    if (!present)
        list.PushBack(name);
}

template <class Group, int32_t N>
void AddToGroup(FixedArray<Group, N>& groups, int32_t index, const EntityDefName& name)
{
    // The index comes from an enum value of a definition; one outside the array is skipped instead
    // of writing past its end.
    if (index >= 0 && index < N)
        groups[index].AddIfRoom(name);
}

template <class Groups>
void ClearGroups(Groups& groups)
{
    for (GroupedEntityDefNames& group : groups)
        group.names.Clear();
}

} // namespace

void GroupedEntityDefNames::AddIfRoom(const EntityDefName& name)
{
    // Names beyond the capacity are dropped silently, so a group can hold fewer names than match
    // its role or type.
    if (names.Count() < kCapacity)
        names.PushBack(name);
}

void PlayerDefEntities::Derive(EntityDefCallback& definitions)
{
    // The frigate and module steps must run before the first walk over squad owners, because that
    // walk reads the allFrigates and allModules lists they fill.
    DeriveCapitalShips(definitions);
    DeriveFrigates(definitions);
    DerivePlanetModules(definitions);
    ForEachSquadOwner(definitions, [this, &definitions](EntityDefName& squadName) {
        Entity* prototype = definitions.GetPrototypeEntity(squadName, -1);
        if (ISquad* squad = prototype ? prototype->GetISquad() : nullptr)
            AddIfAbsent(fighters, squad->GetFighterDefName());
    });
    DeriveResearch(definitions);
    // A squad's name is entered even when its prototype is missing, while the fighter list above
    // needs the prototype to learn the fighter's name.
    ForEachSquadOwner(definitions, [this](EntityDefName& squadName) { AddIfAbsent(squads, squadName); });
}

void PlayerDefEntities::Reset()
{
    ClearGroups(planetModuleInfo.modulesByType);
    planetModuleInfo.allModules.Clear();
    ClearGroups(capitalShipInfo.shipsByRole);
    ClearGroups(frigateInfo.frigatesByRole);
    frigateInfo.allFrigates.Clear();
    frigateInfo.frigatesOnPages.Clear();
    // The subjects every race has go again; the file's stay.
    for (; researchInfo.derivedSubjectCount_ > 0; --researchInfo.derivedSubjectCount_)
        researchInfo.subjects.RemoveAt(researchInfo.subjects.Count() - 1);
    for (ResearchInfo::ResearchFieldInfo& field : researchInfo.subjectsByField)
        field.subjects.Clear();
    fighters.Clear();
    squads.Clear();
}

void PlayerDefEntities::DeriveCapitalShips(EntityDefCallback& definitions)
{
    // Only the first page is read here, and ForEachSquadOwner does the same, so a capital ship on
    // another page gets no role group and adds no squads.
    for (EntityDefName& name : capitalShipInfo.pages[0].names) {
        Entity* prototype = definitions.GetPrototypeEntity(name, -1);
        const ICapitalShip* ship = prototype ? prototype->GetICapitalShip() : nullptr;
        if (ship)
            AddToGroup(capitalShipInfo.shipsByRole, static_cast<int32_t>(ship->GetRoleType()), name);
    }
}

void PlayerDefEntities::DeriveFrigates(EntityDefCallback& definitions)
{
    FrigateInfo& info = frigateInfo;
    for (GroupedEntityDefNames& page : info.pages) {
        for (const EntityDefName& name : page.names) {
            info.allFrigates.PushBack(name);
            info.frigatesOnPages.PushBack(name);
        }
    }
    // Frigates not on a page join allFrigates but not frigatesOnPages. They come last, yet still
    // before the role loop, so they are grouped as well.
    for (const EntityDefName& name : info.notOnPage.names)
        info.allFrigates.PushBack(name);
    for (EntityDefName& name : info.allFrigates) {
        Entity* prototype = definitions.GetPrototypeEntity(name, -1);
        const IFrigate* frigate = prototype ? prototype->GetIFrigate() : nullptr;
        if (!frigate)
            continue;
        // A frigate with two roles is entered in both groups.
        for (const FrigateRoleType role : frigate->GetRoleTypes())
            AddToGroup(info.frigatesByRole, static_cast<int32_t>(role), name);
    }
}

void PlayerDefEntities::DerivePlanetModules(EntityDefCallback& definitions)
{
    PlanetModuleInfo& info = planetModuleInfo;
    for (GroupedEntityDefNames& page : info.pages) {
        for (EntityDefName& name : page.names) {
            Entity* prototype = definitions.GetPrototypeEntity(name, -1);
            if (const IPlanetModule* module = prototype ? prototype->GetIPlanetModule() : nullptr)
                AddToGroup(info.modulesByType, static_cast<int32_t>(module->GetPlanetModuleType()), name);
            // Outside the facet test, so a module stays in the full list even if its type could
            // not be determined.
            info.allModules.PushBack(name);
        }
    }
}

// Calls visit for each set squad name of the capital ships, then the modules, frigates and star
// bases. That order decides the order of the fighter and squad lists, and a squad shared by
// several owners is visited once for each, which is why the callers filter duplicates.
template <class Visit>
void PlayerDefEntities::ForEachSquadOwner(EntityDefCallback& definitions, Visit visit)
{
    const auto visitSquadsOf = [&definitions, &visit](EntityDefName& ownerName) {
        Entity* owner = definitions.GetPrototypeEntity(ownerName, -1);
        ISquadOwner* squadOwner = owner ? owner->GetISquadOwner() : nullptr;
        if (!squadOwner)
            return;
        for (EntityDefName& squadName : squadOwner->GetSquadDefNames()) {
            if (squadName.IsSet())
                visit(squadName);
        }
    };
    for (EntityDefName& name : capitalShipInfo.pages[0].names)
        visitSquadsOf(name);
    for (EntityDefNameList* owners : {&planetModuleInfo.allModules, &frigateInfo.allFrigates, &starBaseInfo.names}) {
        for (EntityDefName& name : *owners)
            visitSquadsOf(name);
    }
}

void PlayerDefEntities::DeriveResearch(EntityDefCallback& definitions)
{
    ResearchInfo& info = researchInfo;
    // The shared subjects go at the end and are counted, so that Reset can remove exactly these:
    // with 40 from the file and 3 added here, it drops the last 3. Nothing else may be appended
    // after them.
    for (const EntityDefName& name : definitions.ArtifactResearchSubjects()) {
        info.subjects.PushBack(name);
        ++info.derivedSubjectCount_;
    }
    for (EntityDefName& name : info.subjects) {
        Entity* prototype = definitions.GetPrototypeEntity(name, -1);
        const IResearchSubject* subject = prototype ? prototype->GetIResearchSubject() : nullptr;
        // A missing prototype or one that is no research subject gives -1, which the range test
        // below turns away.
        const int32_t field = subject ? static_cast<int32_t>(subject->GetResearchField()) : -1;
        if (field >= 0 && field < info.subjectsByField.Count())
            info.subjectsByField[field].subjects.PushBack(name);
    }
}

} // namespace Tarv
