#pragma once
// Owns every entity definition of the game. LoadAll reads the list of
// definition files from "entity.manifest", loads each file (its
// "entityType" picks the definition class, which reads the rest), builds one
// prototype entity per definition, derives the name lists and links other
// subsystems look up, and checks the cross references between definitions,
// reporting what is wrong without changing anything. The converter uses only
// the single-file load and save, on an empty system.
//
// A manifest entry keeps its position whatever happens to its file, because
// cached name indices and the watched-file registration rely on it; an
// entry whose definition could not be made holds none and is skipped by
// every later step, and names never resolve to it.
//
// The game constructs one system and publishes it with SetEntitySystem,
// which also makes it the answerer of EntityDefCallback: EntityDefName::Resolve
// and the race definitions' derived lists reach it through that, the entity
// pools directly.

#include "archive/FileArchiveSystem.h"
#include "entity/model/EntityClass.h"
#include "entity/model/EntityDefCallback.h"
#include "entitytypes/system/EntitySystemHelpers.h"
#include "facets/buffs/BuffEnums.h"
#include "files/FolderTable.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDef;
class EntityGalaxyCallback;
class IWeaponOwner;

struct EntityManifest {
    Entity* prototype = nullptr;  // owned
    EntityDef* definition = nullptr; // owned
    PathString filePath;
};

// What became of one definition file.
struct DefinitionLoadOutcome {
    enum class Status {
        Loaded,
        NotOpened,
        // Invalid, an unknown name, or a type that has no classes at all.
        NoClass,
        // A type whose definition class is not part of this build.
        ClassNotBuilt,
        NameTooLong,
    };
    Status status = Status::NotOpened;
    EntityType type = EntityType::Invalid;
    EnumNameText typeText;
    // What the read of the file found. Fields a definition file leaves out
    // keep their defaults; values its type does not read are left over.
    FileReadOutcome read;
};

class EntitySystem : public ConstDefNameEntitySystemHelper,
                     public AllDefNameEntitySystemHelper,
                     public EmpireWindowNodeEntitySystemHelper,
                     public AbilityDefNameEntitySystemHelper,
                     public PipCloudEntitySystemHelper,
                     public EntityDefCallback {
public:
    explicit EntitySystem(const EntityClassTable& classes = GetEntityClassTable());
    EntitySystem(const EntitySystem&) = delete;
    EntitySystem& operator=(const EntitySystem&) = delete;
    // Clears what is still loaded, and withdraws the system if it is the
    // published one.
    virtual ~EntitySystem();

    void LoadAll();
    // Releases everything LoadAll made but the empire-window nodes in use.
    void Clear();

    // The definition in a file, named after the file's base name; the caller
    // owns it. Null when the file cannot be opened, names no type with a
    // definition class, or has a base name of 80 characters or more.
    EntityDef* LoadDefinitionFile(std::u16string_view path, DefinitionLoadOutcome* outcome = nullptr);
    // "entityType", then the definition's parts. True when the file was
    // written in full.
    bool SaveDefinitionFile(std::u16string_view path, EntityDef& definition, bool binary);
    // Reads a manifest entry's file again into its existing definition.
    void ReloadDefinition(int32_t index);

    // The prototype of a definition, owned by the system; it takes the
    // player index as its owner. The name keeps its resolved index. Null for
    // an unset name (silently) or an unknown one (reported).
    Entity* GetPrototypeEntity(EntityDefName& name, int32_t playerIndex = -1) override;
    // The definition a name names, or null as GetPrototypeEntity.
    EntityDef* FindDefinition(EntityDefName& name) override;
    // The first entry whose definition is named so, ignoring case; -1 when
    // none.
    int32_t FindDefIndex(std::u16string_view text) const override;
    const EntityDefNameDynamicVector& ArtifactResearchSubjects() const override
    {
        return artifactResearchSubjectDefNames;
    }
    const EntityDefNameDynamicVector& PlayableRaces() const override { return selectablePlayerDefNames; }

    EntityDef* CreateDefinition(EntityType type, std::u16string_view name) const;
    // A new entity on the heap, with its change-meshes chosen and its
    // weapons made.
    Entity* CreateEntityFromDef(EntityDef& definition) const;
    // The weapon entities of a prototype owner, from the "Weapon"
    // definition.
    void CreatePrototypeWeapons(IWeaponOwner& owner) const;

    // A node from the stock (made when the stock is empty), in the galaxy,
    // with no children; null when no node can be made.
    Entity* TakeEmpireWindowNode(EntityGalaxyCallback* galaxy);
    // A node that was not taken is left alone.
    void ReturnEmpireWindowNode(Entity* node);

    // The last name of the list that is one of the entity's abilities; an
    // empty name when none is.
    EntityDefName FindColonizeAbility(Entity* entity) const;
    EntityDefName FindStarBaseAbility(Entity* entity) const;
    EntityDefName FindMineAbility(Entity* entity) const;

    // Moves the name one step through the selectable players; past either
    // end it stays and sets atEnd, and the next step starts over from the
    // other end.
    void StepSelectablePlayerDef(EntityDefName& name, bool forward, bool& atEnd) const;

    const DynamicVector<EntityManifest>& Manifest() const { return manifest_; }
    const EntityClassTable& Classes() const { return classes_; }

    // The sum of the running checksums of the definition files read since
    // the last Clear.
    int32_t definitionsChecksum = 0;

private:
    void ReadManifest(DynamicVector<PathString>& names) const;
    void LoadDefinitions(const DynamicVector<PathString>& names);
    void CreatePrototypes();
    void ResolveWellKnownNames();
    void BuildNameLists();
    void BuildSelectablePlayerList();
    void BuildAbilityLists();
    void AddAbilitiesOfType(EntityDefNameDynamicVector& sources, BuffInstantActionType instantActionType,
                            EntityDefNameDynamicVector& result);
    void FillPipCloudNames();
    void StockEmpireWindowNodes();
    Entity* MakeEmpireWindowNode();
    // Each race sorts its build lists by what their prototypes are, and
    // empties them again.
    void DerivePlayerDefs();
    void ResetPlayerDefs();
    void LinkPlayers();
    void LinkResearch();
    void Validate();

    enum class AbilityCondition { None, PassiveOnly, SingleTargetForbidden };
    void CheckAbilities(EntityDefName& entityName, AbilityCondition condition);
    void CheckPlanetBonuses(EntityDefName& planetName);
    void CheckResearchPrerequisites(const EntityManifest& entry);
    void CheckSquadOwner(const EntityManifest& entry);

    void Resolve(EntityDefName& name) const;
    // The entry a resolved name points at, or null when it is stale or holds
    // no definition.
    const EntityManifest* EntryOf(const EntityDefName& name) const;
    // Without the report of an unknown name.
    Entity* FindPrototype(EntityDefName& name);
    EntityDefName FindAbilityIn(const EntityDefNameDynamicVector& names, Entity* entity) const;

    const EntityClassTable& classes_;
    DynamicVector<EntityManifest> manifest_;
};

// The program's entity system, published by the game; null when none is.
EntitySystem* GetEntitySystem();
void SetEntitySystem(EntitySystem* system);

} // namespace Tarv
