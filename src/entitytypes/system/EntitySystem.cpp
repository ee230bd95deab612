/*
 * Turns the entity manifest into the loaded game data: a definition for each listed file that can
 * be read, a prototype entity where the class table can build one, and name lists, links and
 * reports derived from those prototypes. LoadAll runs the stages in a fixed order, since later
 * stages read what earlier ones left in the manifest entries and lists. Names are tied to entries
 * by an index into the manifest, found on first use and kept in the name itself. Clear undoes a
 * load and is also its first step. Outside loading, the system answers lookups, makes entities on
 * the heap, lends out empire-window nodes and steps through the selectable players.
 */
#include "entitytypes/system/EntitySystem.h"

#include "archive/ArchiveFields.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "media/mesh/MeshSystem.h"
#include "player/race/IPlayerDef.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace Tarv {

namespace {

// Not owned here: SetEntitySystem stores the pointer, and the system's destructor takes it back if
// it is still the published one.
EntitySystem* g_entitySystem = nullptr;

constexpr std::u16string_view kManifestName = u"entity.manifest";

// The well-known names resolved at load (and reset by Clear).
std::array<EntityDefName*, 17> NamesResolvedAtLoad(ConstDefNameEntitySystemHelper& names)
{
    // Addresses of the members are returned rather than copies, because ResolveWellKnownNames
    // writes the found index into them and Clear sets it back to -1.
    return {&names.weaponDefName,
            &names.debrisDefName,
            &names.missionAttackPlanetDefName,
            &names.missionCaptureResourcesDefName,
            &names.missionColonizeDefName,
            &names.missionBuildStarBaseDefName,
            &names.missionBuildMinesDefName,
            &names.missionExploreDefName,
            &names.missionRaidDefName,
            &names.empireWindowNodeDefName,
            &names.metalAsteroidDefName,
            &names.crystalAsteroidDefName,
            &names.crystalExtractorDefName,
            &names.neutralCapturableBuffDefName,
            &names.fleetDefName,
            &names.formationDefName,
            &names.decloakMineBuffDefName};
}

// The lists that Clear empties before a load. The Build methods only append, so a derived list
// left out here would hold its old names beside the new ones after a second LoadAll.
std::array<EntityDefNameDynamicVector*, 16> DerivedNameLists(AllDefNameEntitySystemHelper& all,
                                                              AbilityDefNameEntitySystemHelper& abilities)
{
    return {&all.starDefNames,
            &all.planetDefNames,
            &all.capitalShipDefNames,
            &all.frigateDefNames,
            &all.squadDefNames,
            &all.buffDefNames,
            &all.researchSubjectDefNames,
            &all.artifactResearchSubjectDefNames,
            &all.planetBonusDefNames,
            &all.playerDefNames,
            &all.selectablePlayerDefNames,
            &all.questDefNames,
            &all.starBaseDefNames,
            &abilities.colonizeAbilityNames,
            &abilities.starBaseAbilityNames,
            &abilities.mineAbilityNames};
}

// Accepts null, so CreateEntityFromDef can hand over whatever each facet getter answers without
// testing it first.
template <int32_t N>
void PrepareMeshes(IChangeMesh<N>* changeMesh)
{
    if (!changeMesh)
        return;
    changeMesh->PreloadMeshes();
    changeMesh->UpdateMesh();
}

// Where an entity's research requirements come from, in the order the
// facets are asked. Abilities are unlocked by the subject their level comes
// from rather than by their prerequisites.
struct ResearchSource {
    // A view of the entity's own list, not a copy, so an index resolved through it stays in the
    // entity. Empty when no facet supplied one.
    std::span<ResearchPrerequisite> prerequisites;
    // Set only for abilities; UnlockingSubjectOf then goes by the level source and ignores the
    // prerequisites.
    IAbility* ability = nullptr;
};

// The first facet that answers decides, and the rest are not asked. An entity with none of them
// gets an empty source, which callers read as having no requirements.
ResearchSource ResearchSourceOf(Entity& entity)
{
    if (IFrigate* frigate = entity.GetIFrigate())
        return {frigate->GetResearchPrerequisites()};
    if (ICapitalShip* capitalShip = entity.GetICapitalShip())
        return {capitalShip->GetResearchPrerequisites()};
    if (IPlanetModule* module = entity.GetIPlanetModule())
        return {module->GetResearchPrerequisites()};
    if (IAbility* ability = entity.GetIAbility())
        return {ability->GetResearchPrerequisites(), ability};
    if (ISquad* squad = entity.GetISquad())
        return {squad->GetResearchPrerequisites()};
    if (IStarBaseUpgrade* upgrade = entity.GetIStarBaseUpgrade())
        return {upgrade->GetResearchPrerequisites()};
    return {};
}

// The research subject that unlocks an entity; null when none does.
EntityDefName* UnlockingSubjectOf(Entity& entity)
{
    // The result points into the entity, so it is good only while the entity lives. For anything
    // but an ability the first prerequisite counts as the unlocking subject: with prerequisites P
    // and Q the answer is P, and Q plays no part in the link.
    const ResearchSource source = ResearchSourceOf(entity);
    if (source.ability) {
        switch (source.ability->GetLevelSourceType()) {
        case LevelSourceType::ResearchWithBase:
            return &source.ability->GetBaseSourceResearchSubject();
        case LevelSourceType::ResearchWithoutBase:
            return &source.ability->GetImproveSourceResearchSubject();
        default:
            return nullptr;
        }
    }
    return source.prerequisites.empty() ? nullptr : &source.prerequisites.front().subject;
}

// Research subjects are asked here and not in ResearchSourceOf, which LinkResearch also goes
// through. Their prerequisites are thus validated, but a subject is not recorded as something that
// another subject unlocks.
std::span<ResearchPrerequisite> PrerequisitesToCheck(Entity& entity)
{
    if (IResearchSubject* subject = entity.GetIResearchSubject())
        return subject->GetResearchPrerequisites();
    return ResearchSourceOf(entity).prerequisites;
}

} // namespace

EntitySystem* GetEntitySystem()
{
    return g_entitySystem;
}

// Publishes the system and makes it the callback of the entity definitions in one step, so the two
// stay the same. Null withdraws both.
void SetEntitySystem(EntitySystem* system)
{
    g_entitySystem = system;
    SetEntityDefCallback(system);
}

EntitySystem::EntitySystem(const EntityClassTable& classes) : classes_(classes) {}

// Clear comes first so that a published system can still be reached through GetEntitySystem()
// while its entities are being deleted. The comparison keeps the end of an unpublished system from
// withdrawing another one that is in use.
EntitySystem::~EntitySystem()
{
    Clear();
    if (g_entitySystem == this)
        SetEntitySystem(nullptr);
}

// The order is part of the contract. Prototypes need the definitions, the name lists ask the
// prototypes for their facets, and the player and ability lists are picked from the name lists.
// LinkPlayers walks playerDefNames, and Validate comes last because it goes through the finished
// lists.
void EntitySystem::LoadAll()
{
    Clear();
    DynamicVector<PathString> names;
    ReadManifest(names);
    LoadDefinitions(names);
    CreatePrototypes();
    ResolveWellKnownNames();
    BuildNameLists();
    BuildSelectablePlayerList();
    BuildAbilityLists();
    FillPipCloudNames();
    StockEmpireWindowNodes();
    DerivePlayerDefs();
    LinkPlayers();
    LinkResearch();
    Validate();
}

// When the manifest can't be found or opened, names stays empty and LoadAll carries on with no
// definitions; nothing is reported here.
void EntitySystem::ReadManifest(DynamicVector<PathString>& names) const
{
    PathString path;
    if (!GetDataFileSystem().FindFile(u".\\", path, kManifestName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    const FieldReader fields(*archive);
    fields(u"entityNameCount", u"entityName", names);
    files.Close(archive);
}

// An entry's position is the index that names resolve to. A name whose file isn't found gets no
// entry, while a file that is found but yields no definition keeps an entry with a null one. For
// A, B, C with B not found, C has index 1; with B found but unreadable, C has index 2. Code that
// walks the manifest must therefore test the definition or prototype.
void EntitySystem::LoadDefinitions(const DynamicVector<PathString>& names)
{
    manifest_.Reserve(names.Count(), false);
    const PathString folder = GetFolderPath(kFolderGameInfo);
    for (const PathString& name : names) {
        PathString path;
        if (!GetDataFileSystem().FindFile(folder.View(), path, name.View(), true))
            continue;
        EntityManifest& entry = manifest_.PushBack();
        entry.filePath = path;
        entry.definition = LoadDefinitionFile(path.View());
    }
}

void EntitySystem::CreatePrototypes()
{
    // Prototypes only list the meshes they ask for; the mesh system reads
    // them afterwards in one pass.
    MeshSystem& meshes = GetMeshSystem();
    meshes.loadOnAcquire = false;
    for (EntityManifest& entry : manifest_) {
        // An entry without a definition keeps a null prototype, and so does one whose type has no
        // createEntity in the class table. A prototype that isn't null therefore implies a
        // definition, which later stages rely on.
        if (entry.definition)
            entry.prototype = CreateEntityFromDef(*entry.definition);
    }
    // The flag belongs to the mesh system and outlives this loop, so it would stay off for later
    // callers if it were not turned on again here.
    meshes.loadOnAcquire = true;
}

// A name that matches no definition keeps the index -1 and is searched for again at its next
// lookup.
void EntitySystem::ResolveWellKnownNames()
{
    for (EntityDefName* name : NamesResolvedAtLoad(*this))
        Resolve(*name);
}

void EntitySystem::BuildNameLists()
{
    // The chain stops at the first facet that answers, so a prototype lands in one list at most,
    // apart from artifact subjects, which go into the general research list and their own.
    // Manifest order carries over into each list.
    for (EntityManifest& entry : manifest_) {
        Entity* prototype = entry.prototype;
        if (!prototype)
            continue;
        EntityDefName& name = entry.definition->name;
        if (prototype->GetICapitalShip()) {
            capitalShipDefNames.PushBack(name);
        } else if (prototype->GetIFrigate()) {
            frigateDefNames.PushBack(name);
        } else if (prototype->GetISquad()) {
            squadDefNames.PushBack(name);
        } else if (prototype->GetIBuff()) {
            buffDefNames.PushBack(name);
        } else if (prototype->GetIStar()) {
            starDefNames.PushBack(name);
        } else if (IResearchSubject* subject = prototype->GetIResearchSubject()) {
            researchSubjectDefNames.PushBack(name);
            if (subject->GetResearchField() == ResearchField::Artifact)
                artifactResearchSubjectDefNames.PushBack(name);
        } else if (prototype->GetIPlanetBonus()) {
            planetBonusDefNames.PushBack(name);
        } else if (prototype->GetIPlayer()) {
            // Resolved before it is added, so the definition's own name already holds its index
            // when the list takes it.
            Resolve(name);
            playerDefNames.PushBack(name);
        } else if (prototype->GetIPlanet()) {
            Resolve(name);
            planetDefNames.PushBack(name);
        } else if (prototype->GetIQuest()) {
            questDefNames.PushBack(name);
        } else if (prototype->GetIStarBase()) {
            starBaseDefNames.PushBack(name);
        }
    }
}

// Sorts the selectable players by falling priority. For priorities 5, 9 and 5 in manifest order
// the result is the second, the first, then the third.
void EntitySystem::BuildSelectablePlayerList()
{
    struct Candidate {
        EntityDefName* name;
        int32_t priority;
    };
    // Candidates point at names inside playerDefNames, which holds because that list does not
    // change while they are in use.
    std::vector<Candidate> candidates;
    for (EntityDefName& name : playerDefNames) {
        Entity* prototype = FindPrototype(name);
        IPlayer* player = prototype ? prototype->GetIPlayer() : nullptr;
        if (player && player->IsSelectable())
            candidates.push_back({&name, player->GetSelectablePriority()});
    }
    // Stable, so players of equal priority keep their manifest order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    for (const Candidate& candidate : candidates)
        selectablePlayerDefNames.PushBack(*candidate.name);
}

// Reads the ship and squad lists, so it has to follow BuildNameLists. An ability carried by
// several units is added once for each of them: two frigates with the same colonize ability put it
// in the list twice. FindAbilityIn compares names, so repeats don't change its answer.
void EntitySystem::BuildAbilityLists()
{
    using enum BuffInstantActionType;
    AddAbilitiesOfType(capitalShipDefNames, ColonizePlanet, colonizeAbilityNames);
    AddAbilitiesOfType(frigateDefNames, ColonizePlanet, colonizeAbilityNames);
    AddAbilitiesOfType(frigateDefNames, CreateStarBase, starBaseAbilityNames);
    AddAbilitiesOfType(frigateDefNames, CreateSpaceMine, mineAbilityNames);
    AddAbilitiesOfType(squadDefNames, ConvertSquadMembersToMines, mineAbilityNames);
}

void EntitySystem::AddAbilitiesOfType(EntityDefNameDynamicVector& sources, BuffInstantActionType instantActionType,
                                      EntityDefNameDynamicVector& result)
{
    for (EntityDefName& source : sources) {
        // This lookup reports a name that has no definition; the null it returns then simply skips
        // that owner.
        Entity* owner = GetPrototypeEntity(source);
        IAbilityContainer* container = owner ? owner->GetIAbilityContainer() : nullptr;
        if (!container)
            continue;
        for (EntityDefName& abilityName : container->GetAbilityDefNames()) {
            if (!abilityName.IsSet())
                continue;
            Entity* prototype = GetPrototypeEntity(abilityName);
            IAbility* ability = prototype ? prototype->GetIAbility() : nullptr;
            if (ability && ability->GetInstantActionType() == instantActionType)
                result.PushBack(abilityName);
        }
    }
}

void EntitySystem::FillPipCloudNames()
{
    for (EntityManifest& entry : manifest_) {
        IPipCloud* pipCloud = entry.prototype ? entry.prototype->GetIPipCloud() : nullptr;
        if (!pipCloud)
            continue;
        // The cloud's type is used as an array index, so a value outside the array is dropped. If
        // two definitions have the same type, the later one in the manifest takes the place.
        const int32_t type = static_cast<int32_t>(pipCloud->GetPipCloudType());
        if (type >= 0 && type < static_cast<int32_t>(pipCloudDefNames.size()))
            pipCloudDefNames[static_cast<size_t>(type)] = entry.definition->name;
    }
}

void EntitySystem::StockEmpireWindowNodes()
{
    freeNodes.Reserve(kStockSize, false);
    for (int32_t i = 0; i < kStockSize; ++i) {
        Entity* node = MakeEmpireWindowNode();
        // The next attempt would use the same definition and fail the same way, so stocking ends
        // at the first failure. A short stock is no obstacle, as TakeEmpireWindowNode makes a node
        // when none is free.
        if (!node)
            return;
        freeNodes.PushBack(node);
    }
}

Entity* EntitySystem::MakeEmpireWindowNode()
{
    // Resolved again on each call because a node can be asked for while the name still has no
    // index; once it has one, this costs a single comparison.
    Resolve(empireWindowNodeDefName);
    const EntityManifest* entry = EntryOf(empireWindowNodeDefName);
    return entry ? CreateEntityFromDef(*entry->definition) : nullptr;
}

// Hands the whole system to each race, so it runs in LoadAll after the names and lists are built.
// ReloadDefinition pairs it with ResetPlayerDefs around a fresh read.
void EntitySystem::DerivePlayerDefs()
{
    for (EntityManifest& entry : manifest_) {
        if (IPlayerDef* race = entry.definition ? entry.definition->GetIPlayerDef() : nullptr)
            race->entities.Derive(*this);
    }
}

void EntitySystem::ResetPlayerDefs()
{
    for (EntityManifest& entry : manifest_) {
        if (IPlayerDef* race = entry.definition ? entry.definition->GetIPlayerDef() : nullptr)
            race->entities.Reset();
    }
}

void EntitySystem::LinkPlayers()
{
    // Clear undoes these links through ReleaseDefinitionEntities before it deletes the prototypes.
    for (EntityDefName& name : playerDefNames) {
        Entity* prototype = FindPrototype(name);
        if (IPlayer* player = prototype ? prototype->GetIPlayer() : nullptr)
            player->LinkDefinitionEntities(*this);
    }
}

// Records on each research subject the entity it unlocks. With an ability, a frigate and a module
// naming the same subject in that manifest order, the ability is linked first, the frigate
// replaces it, and the module changes nothing because the link is no longer an ability. Among
// abilities alone, the last one stays.
void EntitySystem::LinkResearch()
{
    for (EntityManifest& entry : manifest_) {
        EntityDefName* subjectName = entry.prototype ? UnlockingSubjectOf(*entry.prototype) : nullptr;
        Entity* subjectPrototype = subjectName ? FindPrototype(*subjectName) : nullptr;
        IResearchSubject* subject = subjectPrototype ? subjectPrototype->GetIResearchSubject() : nullptr;
        if (!subject)
            continue;
        // An ability keeps the link only until another entity claims it.
        const Entity* linked = subject->GetUnlockedEntity();
        if (!linked || linked->GetIAbility())
            subject->SetUnlockedEntity(entry.prototype);
    }
}

// Problems in the data are reported and loading goes on; no entry is removed or corrected. The
// checks look at prototypes, so they must run after CreatePrototypes.
void EntitySystem::Validate()
{
    for (EntityDefNameDynamicVector* list : {&capitalShipDefNames, &frigateDefNames, &squadDefNames}) {
        for (EntityDefName& name : *list)
            CheckAbilities(name, AbilityCondition::None);
    }
    for (EntityDefName& name : starDefNames)
        CheckAbilities(name, AbilityCondition::PassiveOnly);
    for (EntityDefName& name : starBaseDefNames) {
        CheckAbilities(name, AbilityCondition::None);
        Entity* prototype = FindPrototype(name);
        // The result is not used. The lookup is made for its report when the star base names a
        // creation ability that has no definition.
        if (IStarBase* starBase = prototype ? prototype->GetIStarBase() : nullptr)
            GetPrototypeEntity(starBase->GetCreationSourceAbility());
    }
    for (EntityDefName& name : planetDefNames) {
        CheckPlanetBonuses(name);
        CheckAbilities(name, AbilityCondition::PassiveOnly);
    }
    for (const EntityManifest& entry : manifest_) {
        if (!entry.prototype)
            continue;
        CheckResearchPrerequisites(entry);
        CheckSquadOwner(entry);
    }
}

void EntitySystem::CheckAbilities(EntityDefName& entityName, AbilityCondition condition)
{
    Entity* owner = GetPrototypeEntity(entityName);
    IAbilityContainer* container = owner ? owner->GetIAbilityContainer() : nullptr;
    if (!container)
        return;
    const std::span<EntityDefName, IAbilityContainer::kSlotCount> slots = container->GetAbilityDefNames();
    // Slots are walked by index rather than by element because the reports quote the slot number,
    // which counts from zero.
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        EntityDefName& abilityName = slots[static_cast<size_t>(slot)];
        if (!abilityName.IsSet())
            continue;
        Entity* prototype = GetPrototypeEntity(abilityName);
        IAbility* ability = prototype ? prototype->GetIAbility() : nullptr;
        if (!ability)
            continue;
        // The condition comes from the caller: stars and planets are held to passive abilities,
        // while ships, squads and star bases pass None and only have their names looked up.
        if (condition == AbilityCondition::PassiveOnly && ability->GetUseCostType() != UseCostType::Passive) {
            ReportError(u"Entity '%s' can only support passive abilities and ability:%d '%s' is not passive\n",
                        entityName.View(), slot, abilityName.View());
        }
        if (condition == AbilityCondition::SingleTargetForbidden &&
            ability->GetInstantActionTargetKind() == InstantActionTargetKind::Entity) {
            ReportError(u"Entity '%s' can't support abilities that single target and ability:%d '%s' has a "
                        u"singleTarget buffInstantActionType",
                        entityName.View(), slot, abilityName.View());
        }
    }
}

void EntitySystem::CheckPlanetBonuses(EntityDefName& planetName)
{
    Entity* prototype = FindPrototype(planetName);
    IPlanet* planet = prototype ? prototype->GetIPlanet() : nullptr;
    if (!planet)
        return;
    for (int32_t list = 0; list < IPlanet::kBonusListCount; ++list) {
        for (EntityDefName& bonusName : planet->GetPlanetBonusDefNames(list)) {
            // FindPrototype stays silent on a missing name, so the report below, which also names
            // the planet, is the only one.
            Entity* bonusPrototype = FindPrototype(bonusName);
            IPlanetBonus* bonus = bonusPrototype ? bonusPrototype->GetIPlanetBonus() : nullptr;
            if (!bonus) {
                // Bonus levels count from zero. A planet with 4 artifact levels accepts bonus
                // levels 0 to 3, and level 4 is reported because 4 > 4 - 1.
                ReportError(u"Planet '%s' references a non-existant bonus: %s\n", planetName.View(), bonusName.View());
            } else if (bonus->GetBonusLevel() > planet->GetArtifactLevelCount() - 1) {
                ReportError(u"Planet '%s' has a bonus that exceeds the maximum artifact upgrade level: %s\n",
                            planetName.View(), bonusName.View());
            }
        }
    }
}

// Dereferences the prototype without a test; Validate passes only entries that have one.
void EntitySystem::CheckResearchPrerequisites(const EntityManifest& entry)
{
    const std::u16string_view entityName = entry.definition->name.View();
    for (ResearchPrerequisite& prerequisite : PrerequisitesToCheck(*entry.prototype)) {
        Entity* prototype = FindPrototype(prerequisite.subject);
        IResearchSubject* subject = prototype ? prototype->GetIResearchSubject() : nullptr;
        if (!subject) {
            ReportError(u"Entity '%s' references a non-existant prerequisite research subject: %s\n", entityName,
                        prerequisite.subject.View());
            continue;
        }
        const int32_t maxLevels = subject->GetMaxResearchLevels();
        // Needing exactly the maximum is fine: with a maximum of 3, level 3 passes and level 4 is
        // reported.
        if (prerequisite.level > maxLevels) {
            ReportError(u"Entity '%s' has a prereq that needs %d levels of research subject '%s' which has a max "
                        u"level of %d\n",
                        entityName, prerequisite.level, prerequisite.subject.View(), maxLevels);
        }
    }
}

void EntitySystem::CheckSquadOwner(const EntityManifest& entry)
{
    ISquadOwner* owner = entry.prototype->GetISquadOwner();
    if (!owner)
        return;
    const std::span<EntityDefName, ISquadOwner::kSquadTypeCount> squads = owner->GetSquadDefNames();
    for (auto squad = squads.begin(); squad != squads.end(); ++squad) {
        if (!squad->IsSet())
            continue;
        // Only the squads before this one are compared, so a pair is reported once, at its later
        // member. For A, B, A the report comes at the third squad.
        const bool repeated = std::any_of(squads.begin(), squad, [&](const EntityDefName& earlier) {
            return earlier.IsSet() && earlier.Equals(*squad);
        });
        if (repeated) {
            ReportError(u"Entity '%s' has more than one squad def of this type: %s\n", entry.definition->name.View(),
                        squad->View());
        }
        // A second, stricter pass for squads that an entity launches; the pass over squadDefNames
        // in Validate sets no condition on their abilities.
        CheckAbilities(*squad, AbilityCondition::SingleTargetForbidden);
    }
}

void EntitySystem::Clear()
{
    // Resolve searches only when the index is -1. An index kept from the old manifest could point
    // at a different entry after the next load.
    for (EntityDefName* name : NamesResolvedAtLoad(*this))
        name->defIndex = -1;
    // The system is passed twice because it is both the general name helper and the ability name
    // helper.
    for (EntityDefNameDynamicVector* list : DerivedNameLists(*this, *this))
        list->Clear();
    pipCloudDefNames.fill(EntityDefName());
    for (Entity* node : freeNodes)
        delete node;
    freeNodes.Clear();
    // Players let go of their linked entities in a pass of their own, while the prototypes still
    // exist. Merged into the loop below, a player could be reached after an entity it links to was
    // deleted.
    for (EntityManifest& entry : manifest_) {
        IPlayer* player = entry.prototype ? entry.prototype->GetIPlayer() : nullptr;
        if (player)
            player->ReleaseDefinitionEntities();
    }
    for (EntityManifest& entry : manifest_) {
        if (IWeaponOwner* weaponOwner = entry.prototype ? entry.prototype->GetIWeaponOwner() : nullptr) {
            // These weapons were made by CreatePrototypeWeapons and have no manifest entry of
            // their own, so they are deleted here. The owner's list is emptied before the owner
            // goes, so it doesn't hold pointers to deleted weapons.
            for (Entity* weapon : weaponOwner->GetWeapons())
                delete weapon;
            weaponOwner->GetWeapons().Clear();
        }
        // The entity goes before its definition because it keeps a reference to that definition.
        delete entry.prototype;
        delete entry.definition;
        entry.prototype = nullptr;
        entry.definition = nullptr;
    }
    // Loading adds to this sum, so it has to start from zero for the same files to give the same
    // value again.
    definitionsChecksum = 0;
    manifest_.Reserve(0);
}

// The caller owns the returned definition. Null means that the file didn't open, the name was too
// long or the type has no definition class; the outcome, when asked for, tells these apart.
EntityDef* EntitySystem::LoadDefinitionFile(std::u16string_view path, DefinitionLoadOutcome* outcome)
{
    DefinitionLoadOutcome local;
    // Results go to a local when the caller passes no outcome, so the code below can write them
    // without testing for null.
    DefinitionLoadOutcome& result = outcome ? *outcome : local;
    result = DefinitionLoadOutcome{};
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path, false);
    if (!archive)
        return nullptr;
    // The type stands ahead of the definition's fields and decides which class is created, so it
    // must be read before there is an object to load the rest into.
    ReadEntityTypeField(*archive, result.type, &result.typeText);
    const PathString baseName = RemoveExtension(FileNameOf(path).View());
    EntityDef* definition = nullptr;
    // The limit itself is already too long: a base name of exactly kCapacity characters is
    // refused.
    if (baseName.Length() < EntityDefName::kCapacity) {
        definition = CreateDefinition(result.type, baseName.View());
        if (definition) {
            definition->Load(*archive);
            result.status = DefinitionLoadOutcome::Status::Loaded;
        } else {
            // Separates a type that has no classes at all from one that should have them but has
            // no createDefinition in the table.
            result.status = !EntityTypeHasClasses(result.type) ? DefinitionLoadOutcome::Status::NoClass
                                                      : DefinitionLoadOutcome::Status::ClassNotBuilt;
        }
    } else {
        ReportError(u"EntityDefName is too long: %s\n", baseName.View());
        result.status = DefinitionLoadOutcome::Status::NameTooLong;
    }
    // Added as unsigned numbers so that the sum wraps around, since signed overflow is undefined
    // in C++. A file that opened counts even if it gave no definition. The checksum is taken
    // before CloseRead ends the use of the archive.
    definitionsChecksum = static_cast<int32_t>(static_cast<uint32_t>(definitionsChecksum) +
                                               static_cast<uint32_t>(archive->Checksum()));
    result.read = files.CloseRead(archive);
    return definition;
}

// Writes the type first and then the definition's fields, the order in which LoadDefinitionFile
// reads them. The result is false if the file can't be opened, and otherwise whatever closing it
// reports.
bool EntitySystem::SaveDefinitionFile(std::u16string_view path, EntityDef& definition, bool binary)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path, false, binary);
    if (!archive)
        return false;
    WriteEntityTypeField(*archive, definition.entityType);
    definition.Save(*archive);
    return files.Close(archive);
}

// Reads the file into the existing object, so pointers held by the prototype and other entities
// stay good. A bad index, a missing definition or a file that won't open returns before anything
// has changed.
void EntitySystem::ReloadDefinition(int32_t index)
{
    if (index < 0 || index >= manifest_.Count() || !manifest_[index].definition)
        return;
    EntityManifest& entry = manifest_[index];
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(entry.filePath.View(), false);
    if (!archive)
        return;
    // The type field has to be read past to reach the definition's own fields. Its value is
    // dropped because the object can't change its class.
    EntityType ignored = EntityType::Invalid;
    ReadEntityTypeField(*archive, ignored);
    // The races' lists may name the definition read again.
    ResetPlayerDefs();
    entry.definition->Load(*archive);
    files.Close(archive);
    DerivePlayerDefs();
}

// The prototype is shared, and its player index is overwritten on each call. A caller that needs
// the answer for a given player must use it before someone asks for another player.
Entity* EntitySystem::GetPrototypeEntity(EntityDefName& name, int32_t playerIndex)
{
    Resolve(name);
    const EntityManifest* entry = EntryOf(name);
    if (!entry) {
        // An unset name is a normal case and gives null without a report; only a name that was set
        // and not found is reported.
        if (name.IsSet())
            ReportError(u"Entity Ref not found: %s\n", name.View());
        return nullptr;
    }
    Entity* prototype = entry->prototype;
    if (IPlayerOwned* owned = prototype ? prototype->GetIPlayerOwned() : nullptr)
        owned->SetPlayerIndex(playerIndex, false);
    return prototype;
}

EntityDef* EntitySystem::FindDefinition(EntityDefName& name)
{
    Resolve(name);
    if (const EntityManifest* entry = EntryOf(name))
        return entry->definition;
    if (name.IsSet())
        ReportError(u"Entity Ref not found: %s\n", name.View());
    return nullptr;
}

// The silent lookup, for callers that accept a missing prototype or report it in their own words.
Entity* EntitySystem::FindPrototype(EntityDefName& name)
{
    Resolve(name);
    const EntityManifest* entry = EntryOf(name);
    return entry ? entry->prototype : nullptr;
}

// Compares without regard to case and returns the first match, so of two definitions with the same
// name the later can't be reached by name. Entries without a definition are passed over but still
// count towards the index.
int32_t EntitySystem::FindDefIndex(std::u16string_view text) const
{
    for (int32_t i = 0; i < manifest_.Count(); ++i) {
        const EntityDef* definition = manifest_[i].definition;
        if (definition && EqualsNoCase(definition->name.View(), text))
            return i;
    }
    return -1;
}

// Keeps the result in the name, so the walk through the manifest is paid once per name object. A
// failed search leaves -1 and is repeated at the next call.
void EntitySystem::Resolve(EntityDefName& name) const
{
    if (name.defIndex == -1)
        name.defIndex = FindDefIndex(name.View());
}

// Does not search: a name that hasn't been resolved gives null, so callers resolve first. An entry
// it does return has a definition, which lets them dereference that without a test.
const EntityManifest* EntitySystem::EntryOf(const EntityDefName& name) const
{
    const int32_t index = name.defIndex;
    if (index < 0 || index >= manifest_.Count() || !manifest_[index].definition)
        return nullptr;
    return &manifest_[index];
}

// Type and name are set here, before the caller loads the fields. The class check must come before
// the table access, because TypeIndex is used as an array index.
EntityDef* EntitySystem::CreateDefinition(EntityType type, std::u16string_view name) const
{
    if (!EntityTypeHasClasses(type))
        return nullptr;
    const EntityClass& classes = classes_[static_cast<size_t>(TypeIndex(type))];
    if (!classes.createDefinition)
        return nullptr;
    EntityDef* definition = classes.createDefinition();
    definition->entityType = type;
    definition->name = EntityDefName(name);
    return definition;
}

// Makes a heap entity through createEntity, where EntityPool uses constructEntity on storage of
// its own. What this returns is released with a plain delete, as Clear does.
Entity* EntitySystem::CreateEntityFromDef(EntityDef& definition) const
{
    if (!EntityTypeHasClasses(definition.entityType))
        return nullptr;
    const EntityClass& classes = classes_[static_cast<size_t>(TypeIndex(definition.entityType))];
    if (!classes.createEntity)
        return nullptr;
    Entity* entity = classes.createEntity(definition);
    PrepareMeshes(entity->GetCapitalShipChangeMesh());
    PrepareMeshes(entity->GetFrigateChangeMesh());
    PrepareMeshes(entity->GetPlanetModuleChangeMesh());
    PrepareMeshes(entity->GetStarBaseChangeMesh());
    if (IWeaponOwner* weaponOwner = entity->GetIWeaponOwner())
        CreatePrototypeWeapons(*weaponOwner);
    return entity;
}

void EntitySystem::CreatePrototypeWeapons(IWeaponOwner& owner) const
{
    // Works on a copy because Resolve writes the index and this method is const. Prototypes are
    // also made before ResolveWellKnownNames runs, so the member may not have its index yet.
    EntityDefName name = weaponDefName;
    Resolve(name);
    const EntityManifest* entry = EntryOf(name);
    EntityDef* weaponDefinition = entry ? entry->definition : nullptr;
    if (!weaponDefinition)
        return;
    const int32_t count = owner.GetWeaponOwnerDefinition().weapons.Count();
    for (int32_t i = 0; i < count; ++i) {
        Entity* weapon = CreateEntityFromDef(*weaponDefinition);
        owner.AdoptWeapon(weapon);
        // One the owner would not take is not kept.
        if (owner.Weapons().Count() <= i) {
            // After weapon i, counted from zero, the owner should hold at least i + 1. If it still
            // holds 2 after i = 2, the third was refused, so it is deleted here and the remaining
            // ones aren't tried. The test relies on the owner starting with no weapons.
            delete weapon;
            return;
        }
    }
}

// Lends a node and moves it from the free list to the one in use; it is null only if the stock is
// empty and no new node can be made. Nodes leave at the front and come back at the end, so they
// are reused in turn.
Entity* EntitySystem::TakeEmpireWindowNode(EntityGalaxyCallback* galaxy)
{
    if (freeNodes.IsEmpty()) {
        Entity* made = MakeEmpireWindowNode();
        if (!made)
            return nullptr;
        freeNodes.PushBack(made);
    }
    Entity* node = freeNodes[0];
    freeNodes.RemoveAt(0);
    nodesInUse.PushBack(node);
    node->galaxy = galaxy;
    node->id = -1;
    // A returned node keeps the children of its last use, so they are cleared when it is lent
    // again.
    if (IEmpireWindowNode* children = node->GetIEmpireWindowNode())
        children->ClearChildren();
    return node;
}

void EntitySystem::ReturnEmpireWindowNode(Entity* node)
{
    // Only a node found among those in use goes back. Returning one twice, or one that was not
    // lent here, does nothing; otherwise it could stand in the free list twice and be deleted
    // twice by Clear.
    if (nodesInUse.Remove(node))
        freeNodes.PushBack(node);
}

// The search doesn't stop at the first match, so the last matching name wins: with X and Y in
// names and both in the entity's slots, the result is Y. The order of the slots has no influence.
// A null entity, one without abilities or one without a match gives an unset name.
EntityDefName EntitySystem::FindAbilityIn(const EntityDefNameDynamicVector& names, Entity* entity) const
{
    EntityDefName result;
    IAbilityContainer* container = entity ? entity->GetIAbilityContainer() : nullptr;
    if (!container)
        return result;
    const std::span<EntityDefName, IAbilityContainer::kSlotCount> slots = container->GetAbilityDefNames();
    for (const EntityDefName& name : names) {
        if (std::any_of(slots.begin(), slots.end(), [&](const EntityDefName& slot) { return slot.Equals(name); }))
            result = name;
    }
    return result;
}

EntityDefName EntitySystem::FindColonizeAbility(Entity* entity) const
{
    return FindAbilityIn(colonizeAbilityNames, entity);
}

EntityDefName EntitySystem::FindStarBaseAbility(Entity* entity) const
{
    return FindAbilityIn(starBaseAbilityNames, entity);
}

EntityDefName EntitySystem::FindMineAbility(Entity* entity) const
{
    return FindAbilityIn(mineAbilityNames, entity);
}

// Steps through the list with one extra stop between its ends, which atEnd marks. For A, B, C,
// going forward from C sets atEnd and leaves the name at C; the next forward step gives A.
// Backward from A works the same way and then gives C.
void EntitySystem::StepSelectablePlayerDef(EntityDefName& name, bool forward, bool& atEnd) const
{
    const EntityDefNameDynamicVector& list = selectablePlayerDefNames;
    if (atEnd) {
        // With nothing to choose from, both the name and atEnd stay as they were.
        if (list.IsEmpty())
            return;
        name = forward ? list[0] : list.Back();
        atEnd = false;
        return;
    }
    // A name that isn't in the list keeps position -1. Going forward then gives index 0, the first
    // player, while going backward gives -2 and ends at the extra stop.
    int32_t position = -1;
    for (int32_t i = 0; i < list.Count() && position < 0; ++i) {
        if (list[i].Equals(name))
            position = i;
    }
    const int32_t next = position + (forward ? 1 : -1);
    if (next < 0 || next >= list.Count()) {
        atEnd = true;
        return;
    }
    name = list[next];
    atEnd = false;
}

} // namespace Tarv
