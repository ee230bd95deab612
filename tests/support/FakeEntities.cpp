/*
 * Lets one definition class and one entity class stand for many entity types: the definition's
 * entity type decides which fields are read from data and which facets the entity admits to. The
 * class table pairs the two for each type that has classes. Loading the fake game adds the test
 * data folder, publishes the given system and runs its load, handing back the reports made
 * meanwhile.
 */
#include "support/FakeEntities.h"

#include "files/DataFileSystem.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <initializer_list>

namespace Tarv::TestKit {

namespace {

bool IsOneOf(EntityType type, std::initializer_list<EntityType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Two weapons.
const IWeaponOwnerDefinition& TwoWeapons()
{
    // Built on first use and shared by all fakes, so the reference handed out stays valid after
    // the call.
    static const IWeaponOwnerDefinition definition = [] {
        IWeaponOwnerDefinition weapons;
        weapons.weapons.PushBack(IWeaponDefinition());
        weapons.weapons.PushBack(IWeaponDefinition());
        return weapons;
    }();
    return definition;
}

} // namespace

int32_t FakeEntity::liveCount = 0;

// Settles two things together: whether ArchiveFields handles the ability fields and whether the
// entity answers as an ability container. Adding a type here changes both.
bool FakeDef::HasAbilities() const
{
    return IsOneOf(entityType, {EntityType::CapitalShip, EntityType::Frigate, EntityType::Squad, EntityType::Star,
                                EntityType::StarBase, EntityType::Planet});
}

// A type left out keeps an empty list, and GetResearchPrerequisites then returns an empty span.
bool FakeDef::HasPrerequisites() const
{
    return IsOneOf(entityType, {EntityType::CapitalShip, EntityType::Frigate, EntityType::Squad, EntityType::Ability,
                                EntityType::ResearchSubject});
}

// The shared groups come first, then the type's own fields: a frigate goes through abilities,
// prerequisites, squads and roles in that order. Fields not visited for a type keep the defaults
// set in the class.
template <class Fields>
void FakeDef::ArchiveFields(Fields& fields)
{
    if (HasAbilities())
        fields(u"abilityCount", u"ability", abilities);
    if (HasPrerequisites())
        fields(u"prerequisiteCount", u"prerequisite", prerequisites);
    switch (entityType) {
    case EntityType::CapitalShip:
        fields(u"roleType", capitalShipRole);
        break;
    case EntityType::Frigate:
        fields(u"squadCount", u"squad", squads);
        fields(u"roleCount", u"role", frigateRoles);
        break;
    case EntityType::Squad:
        fields(u"fighter", fighter);
        break;
    case EntityType::Ability:
        fields(u"instantActionType", instantActionType);
        fields(u"targetKind", targetKind);
        fields(u"useCostType", useCostType);
        fields(u"levelSourceType", levelSourceType);
        fields(u"baseSource", baseSource);
        fields(u"improveSource", improveSource);
        break;
    case EntityType::ResearchSubject:
        // These go straight into the definition object that the entity's research facet is
        // constructed with.
        fields(u"researchField", research.researchField);
        fields(u"maxLevels", research.maxNumResearchLevels);
        break;
    case EntityType::Planet:
        // The keys' A and B are lists 0 and 1 of GetPlanetBonusDefNames.
        fields(u"bonusesA", bonuses[0]);
        fields(u"bonusesB", bonuses[1]);
        fields(u"artifactLevelCount", artifactLevelCount);
        break;
    case EntityType::PlanetBonus:
        fields(u"bonusLevel", bonusLevel);
        break;
    case EntityType::Player:
        fields(u"isSelectable", isSelectable);
        fields(u"selectablePriorty", selectablePriorty);
        break;
    case EntityType::PipCloud:
        fields(u"pipCloudType", pipCloudType);
        break;
    case EntityType::StarBase:
        fields(u"creationSourceAbility", creationSourceAbility);
        break;
    // A star, for instance, ends here with only its abilities handled.
    default:
        break;
    }
}

// The definition must really be a FakeDef, as the casts don't check it, and must outlive the
// entity, which keeps reading it through Def(). The casts to Entity& matter for IPlanet and
// IWeaponOwner: a bare *this is also one of those, so the call could match their copy constructors
// as well.
FakeEntity::FakeEntity(EntityDef& entityDefinition)
    : Entity(entityDefinition), ICapitalShip(*this, static_cast<FakeDef&>(entityDefinition).capitalShip),
      IPlanet(static_cast<Entity&>(*this)),
      IResearchSubject(*this, static_cast<FakeDef&>(entityDefinition).research),
      IStarBase(static_cast<Entity&>(*this), static_cast<FakeDef&>(entityDefinition).starBase),
      IWeaponOwner(static_cast<Entity&>(*this))
{
    ++liveCount;
}

FakeEntity::~FakeEntity()
{
    --liveCount;
}

// The object has all the facets as base classes whatever its type, so this check behind the
// generated queries is what makes it look like a single type. A frigate answers as
// AbilityContainer, Frigate and PlayerOwned. Some queries borrow another facet's answer:
// GetISquadOwner goes by Frigate, GetIWeaponOwner and GetCapitalShipChangeMesh by CapitalShip.
bool FakeEntity::Answers(Facet facet) const
{
    const EntityType type = definition->entityType;
    switch (facet) {
    case Facet::Ability:
        return type == EntityType::Ability;
    case Facet::AbilityContainer:
        return Def().HasAbilities();
    case Facet::CapitalShip:
        return type == EntityType::CapitalShip;
    case Facet::EmpireWindowNode:
        return type == EntityType::EmpireWindowNode;
    case Facet::Frigate:
        return type == EntityType::Frigate;
    case Facet::PipCloud:
        return type == EntityType::PipCloud;
    case Facet::Planet:
        return type == EntityType::Planet;
    case Facet::PlanetBonus:
        return type == EntityType::PlanetBonus;
    case Facet::Player:
        return type == EntityType::Player;
    case Facet::PlayerOwned:
        return IsOneOf(type, {EntityType::CapitalShip, EntityType::Frigate, EntityType::CannonShell});
    case Facet::ResearchSubject:
        return type == EntityType::ResearchSubject;
    case Facet::Squad:
        return type == EntityType::Squad;
    case Facet::Star:
        return type == EntityType::Star;
    case Facet::StarBase:
        return type == EntityType::StarBase;
    case Facet::Weapon:
        return type == EntityType::Weapon;
    }
    return false;
}

std::span<EntityDefName> FakeEntity::GetPlanetBonusDefNames(int32_t list)
{
    // The index is not checked and must be 0 or 1. The span points into the definition, so a
    // change made through it shows in all entities of that definition, and it must not be kept
    // across a resize of the list.
    EntityDefNameDynamicVector& names = Def().bonuses[list];
    return std::span<EntityDefName>(names.Data(), static_cast<size_t>(names.Count()));
}

const IWeaponOwnerDefinition& FakeEntity::GetWeaponOwnerDefinition() const
{
    return TwoWeapons();
}

const EntityClassTable& FakeClassTable()
{
    static const EntityClassTable table = [] {
        // The braces value-initialize the table, so types skipped by the loop keep an empty entry.
        EntityClassTable classes{};
        for (int32_t type = 0; type < kEntityTypeCount; ++type) {
            if (EntityTypeHasClasses(static_cast<EntityType>(type)))
                classes[static_cast<size_t>(type)] = ClassesOf<FakeDef, FakeEntity>();
        }
        return classes;
    }();
    return table;
}

std::vector<std::u16string> LoadFakeGame(EntitySystem& system)
{
    GetDataFileSystem().AddBaseRoot(Wide(std::string(TEST_DATA_DIR) + "/entity/game"));
    // Published before the load, so code that looks up the current system during it finds this
    // one. It stays published on return, so the caller must keep it alive while it is in use.
    SetEntitySystem(&system);
    // The capture has to exist before LoadAll to collect its reports.
    ReportCapture capture;
    system.LoadAll();
    return capture.Messages();
}

void WriteTextArchive(const std::string& path, std::string_view lines)
{
    // The header is the UTF-8 byte order mark followed by a TXT line. The last hex escape ends at
    // the T because T is no hex digit; a letter from A to F there would be taken into the escape.
    // The lines are written as given, so the caller supplies their line ends.
    WriteFileBytes(path, "\xEF\xBB\xBFTXT\r\n" + std::string(lines));
}

} // namespace Tarv::TestKit
