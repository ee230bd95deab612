// The classes of each entity type. Adding a type's classes is one line here;
// its definition class names its parts in its own header.

#include "entity/model/EntityClass.h"
#include "entity/types/Ability.h"
#include "entity/types/definitions/AbilityDef.h"
#include "entity/types/Buff.h"
#include "entity/types/definitions/BuffDef.h"
#include "entity/types/definitions/CannonShellDef.h"
#include "entity/types/spawned/CannonShell.h"
#include "entity/types/CapitalShip.h"
#include "entity/types/definitions/CapitalShipDef.h"
#include "entity/types/Debris.h"
#include "entity/types/definitions/DebrisDef.h"
#include "entity/types/definitions/EmpireWindowNodeDef.h"
#include "entity/types/presentation/EmpireWindowNode.h"
#include "entity/types/EntryVehicle.h"
#include "entity/types/definitions/EntryVehicleDef.h"
#include "entity/types/definitions/FighterDef.h"
#include "entity/types/Fighter.h"
#include "entity/types/Fleet.h"
#include "entity/types/definitions/FleetDef.h"
#include "entity/types/Formation.h"
#include "entity/types/definitions/FormationDef.h"
#include "entity/types/Frigate.h"
#include "entity/types/definitions/FrigateDef.h"
#include "entity/types/definitions/MissionDef.h"
#include "entity/types/missions/Mission_AttackPlanet.h"
#include "entity/types/missions/Mission_BuildStarBase.h"
#include "entity/types/missions/Mission_CaptureResources.h"
#include "entity/types/missions/Mission_Colonize.h"
#include "entity/types/missions/Mission_Explore.h"
#include "entity/types/missions/Mission_Raid.h"
#include "entity/types/PipCloud.h"
#include "entity/types/definitions/PipCloudDef.h"
#include "entity/types/PlanetBonus.h"
#include "entity/types/definitions/PlanetBonusDef.h"
#include "entity/types/PlanetConnection.h"
#include "entity/types/definitions/PlanetConnectionDef.h"
#include "entity/types/Planet.h"
#include "entity/types/definitions/PlanetDef.h"
#include "entity/types/definitions/PlanetModuleOrbitDef.h"
#include "entity/types/modules/PlanetModuleOrbit_HangarDefense.h"
#include "entity/types/modules/PlanetModuleOrbit_Refinery.h"
#include "entity/types/modules/PlanetModuleOrbit_ShipFactory.h"
#include "entity/types/modules/PlanetModuleOrbit_Standard.h"
#include "entity/types/modules/PlanetModuleOrbit_TradePort.h"
#include "entity/types/modules/PlanetModuleOrbit_WeaponDefense.h"
#include "entity/types/Player.h"
#include "entity/types/definitions/PlayerDef.h"
#include "entity/types/Quest.h"
#include "entity/types/definitions/QuestDef.h"
#include "entity/types/ResearchSubject.h"
#include "entity/types/definitions/ResearchSubjectDef.h"
#include "entity/types/ResourceAsteroid.h"
#include "entity/types/definitions/ResourceAsteroidDef.h"
#include "entity/types/definitions/SpaceMineDef.h"
#include "entity/types/definitions/SquadDef.h"
#include "entity/types/Squad.h"
#include "entity/types/Star.h"
#include "entity/types/StarBase.h"
#include "entity/types/StarBaseUpgrade.h"
#include "entity/types/definitions/StarBaseDef.h"
#include "entity/types/definitions/StarBaseUpgradeDef.h"
#include "entity/types/definitions/StarDef.h"
#include "entity/types/Weapon.h"
#include "entity/types/spawned/SpaceMine.h"
#include "entity/types/definitions/WeaponDef.h"

namespace Tarv {

namespace {

// Each line names its slot through TypeIndex, so the order of the lines carries no meaning, and a
// second line for the same type would silently replace the first. In ClassesOf the definition
// class comes first and the entity class second. The two must match: the constructors of Debris,
// Fleet, Frigate and Planet, for instance, downcast the EntityDef they are given with a
// static_cast, which checks nothing at run time.
EntityClassTable BuildEntityClassTable()
{
    // The empty braces initialise the whole table before the first assignment, so a type that gets
    // no line below keeps that initial entry.
    EntityClassTable table{};
    table[TypeIndex(EntityType::Ability)] = ClassesOf<AbilityDef, Ability>();
    table[TypeIndex(EntityType::Buff)] = ClassesOf<BuffDef, Buff>();
    table[TypeIndex(EntityType::PlanetBonus)] = ClassesOf<PlanetBonusDef, PlanetBonus>();
    table[TypeIndex(EntityType::EmpireWindowNode)] = ClassesOf<EmpireWindowNodeDef, EmpireWindowNode>();
    table[TypeIndex(EntityType::Weapon)] = ClassesOf<WeaponDef, Weapon>();
    table[TypeIndex(EntityType::Fleet)] = ClassesOf<FleetDef, Fleet>();
    table[TypeIndex(EntityType::Formation)] = ClassesOf<FormationDef, Formation>();
    table[TypeIndex(EntityType::CannonShell)] = ClassesOf<CannonShellDef, CannonShell>();
    table[TypeIndex(EntityType::EntryVehicle)] = ClassesOf<EntryVehicleDef, EntryVehicle>();
    // Debris's constructor takes debrisDefinition through a cast to DebrisDef, so with another
    // definition class here it would read an object of the wrong type.
    table[TypeIndex(EntityType::Debris)] = ClassesOf<DebrisDef, Debris>();
    table[TypeIndex(EntityType::SpaceMine)] = ClassesOf<SpaceMineDef, SpaceMine>();
    // CapitalShip and Frigate share the MovingShip base, but the table works with the final
    // classes. The base has no entry, so a new kind of moving ship needs an entity type and a line
    // of its own.
    table[TypeIndex(EntityType::CapitalShip)] = ClassesOf<CapitalShipDef, CapitalShip>();
    table[TypeIndex(EntityType::Frigate)] = ClassesOf<FrigateDef, Frigate>();
    table[TypeIndex(EntityType::Fighter)] = ClassesOf<FighterDef, Fighter>();
    table[TypeIndex(EntityType::Squad)] = ClassesOf<SquadDef, Squad>();
    table[TypeIndex(EntityType::StarBase)] = ClassesOf<StarBaseDef, StarBase>();
    table[TypeIndex(EntityType::StarBaseUpgrade)] = ClassesOf<StarBaseUpgradeDef, StarBaseUpgrade>();
    table[TypeIndex(EntityType::PlanetConnection)] = ClassesOf<PlanetConnectionDef, PlanetConnection>();
    table[TypeIndex(EntityType::Planet)] = ClassesOf<PlanetDef, Planet>();
    // The six planet module types drop the "Orbit" of their class names: PlanetModuleHangarDefense
    // goes with PlanetModuleOrbit_HangarDefense. Each pairs its own definition class with its own
    // entity class. The entity classes have a header apiece, while the one definition header
    // included for them is PlanetModuleOrbitDef.h.
    table[TypeIndex(EntityType::PlanetModuleHangarDefense)] = ClassesOf<PlanetModuleOrbit_HangarDefenseDef, PlanetModuleOrbit_HangarDefense>();
    table[TypeIndex(EntityType::PlanetModuleShipFactory)] = ClassesOf<PlanetModuleOrbit_ShipFactoryDef, PlanetModuleOrbit_ShipFactory>();
    table[TypeIndex(EntityType::PlanetModuleStandard)] = ClassesOf<PlanetModuleOrbit_StandardDef, PlanetModuleOrbit_Standard>();
    table[TypeIndex(EntityType::PlanetModuleTradePort)] = ClassesOf<PlanetModuleOrbit_TradePortDef, PlanetModuleOrbit_TradePort>();
    table[TypeIndex(EntityType::PlanetModuleRefinery)] = ClassesOf<PlanetModuleOrbit_RefineryDef, PlanetModuleOrbit_Refinery>();
    table[TypeIndex(EntityType::PlanetModuleWeaponDefense)] = ClassesOf<PlanetModuleOrbit_WeaponDefenseDef, PlanetModuleOrbit_WeaponDefense>();
    table[TypeIndex(EntityType::Star)] = ClassesOf<StarDef, Star>();
    table[TypeIndex(EntityType::ResourceAsteroid)] = ClassesOf<ResourceAsteroidDef, ResourceAsteroid>();
    table[TypeIndex(EntityType::PipCloud)] = ClassesOf<PipCloudDef, PipCloud>();
    table[TypeIndex(EntityType::Player)] = ClassesOf<PlayerDef, Player>();
    table[TypeIndex(EntityType::ResearchSubject)] = ClassesOf<ResearchSubjectDef, ResearchSubject>();
    table[TypeIndex(EntityType::Quest)] = ClassesOf<QuestDef, Quest>();
    // The seven mission types follow the pattern of the modules, with MissionDef.h as their one
    // included definition header. The enumerators drop the underscore, so MissionRaid goes with
    // Mission_RaidDef and Mission_Raid.
    table[TypeIndex(EntityType::MissionAttackPlanet)] = ClassesOf<Mission_AttackPlanetDef, Mission_AttackPlanet>();
    table[TypeIndex(EntityType::MissionCaptureResources)] = ClassesOf<Mission_CaptureResourcesDef, Mission_CaptureResources>();
    table[TypeIndex(EntityType::MissionColonize)] = ClassesOf<Mission_ColonizeDef, Mission_Colonize>();
    table[TypeIndex(EntityType::MissionBuildStarBase)] = ClassesOf<Mission_BuildStarBaseDef, Mission_BuildStarBase>();
    // Mission_BuildMines has no include under its own name above, so it arrives through one of the
    // other headers. Removing an include that looks spare can break this line.
    table[TypeIndex(EntityType::MissionBuildMines)] = ClassesOf<Mission_BuildMinesDef, Mission_BuildMines>();
    table[TypeIndex(EntityType::MissionExplore)] = ClassesOf<Mission_ExploreDef, Mission_Explore>();
    table[TypeIndex(EntityType::MissionRaid)] = ClassesOf<Mission_RaidDef, Mission_Raid>();
    return table;
}

} // namespace

// The table is built on the first call and kept for the rest of the run; the language makes this
// happen once even if several threads arrive together. Building on demand also lets code that runs
// while globals are being initialised ask for the table, whatever the order of that
// initialisation. Callers share one const table by reference, so they need no copy of it.
const EntityClassTable& GetEntityClassTable()
{
    static const EntityClassTable table = BuildEntityClassTable();
    return table;
}

} // namespace Tarv
