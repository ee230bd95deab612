// The classes of each entity type. Adding a type's classes is one line here;
// its definition class names its parts in its own header.

#include "entity/model/EntityClass.h"
#include "entitytypes/Ability.h"
#include "entitytypes/definitions/AbilityDef.h"
#include "entitytypes/Buff.h"
#include "entitytypes/definitions/BuffDef.h"
#include "entitytypes/definitions/CannonShellDef.h"
#include "entitytypes/spawned/CannonShell.h"
#include "entitytypes/CapitalShip.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "entitytypes/Debris.h"
#include "entitytypes/definitions/DebrisDef.h"
#include "entitytypes/definitions/EmpireWindowNodeDef.h"
#include "entitytypes/presentation/EmpireWindowNode.h"
#include "entitytypes/EntryVehicle.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "entitytypes/definitions/FighterDef.h"
#include "entitytypes/Fighter.h"
#include "entitytypes/Fleet.h"
#include "entitytypes/definitions/FleetDef.h"
#include "entitytypes/Formation.h"
#include "entitytypes/definitions/FormationDef.h"
#include "entitytypes/Frigate.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entitytypes/definitions/MissionDef.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "entitytypes/missions/Mission_BuildStarBase.h"
#include "entitytypes/missions/Mission_CaptureResources.h"
#include "entitytypes/missions/Mission_Colonize.h"
#include "entitytypes/missions/Mission_Explore.h"
#include "entitytypes/missions/Mission_Raid.h"
#include "entitytypes/PipCloud.h"
#include "entitytypes/definitions/PipCloudDef.h"
#include "entitytypes/PlanetBonus.h"
#include "entitytypes/definitions/PlanetBonusDef.h"
#include "entitytypes/PlanetConnection.h"
#include "entitytypes/definitions/PlanetConnectionDef.h"
#include "entitytypes/Planet.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "entitytypes/modules/PlanetModuleOrbit_HangarDefense.h"
#include "entitytypes/modules/PlanetModuleOrbit_Refinery.h"
#include "entitytypes/modules/PlanetModuleOrbit_ShipFactory.h"
#include "entitytypes/modules/PlanetModuleOrbit_Standard.h"
#include "entitytypes/modules/PlanetModuleOrbit_TradePort.h"
#include "entitytypes/modules/PlanetModuleOrbit_WeaponDefense.h"
#include "entitytypes/Player.h"
#include "entitytypes/definitions/PlayerDef.h"
#include "entitytypes/Quest.h"
#include "entitytypes/definitions/QuestDef.h"
#include "entitytypes/ResearchSubject.h"
#include "entitytypes/definitions/ResearchSubjectDef.h"
#include "entitytypes/ResourceAsteroid.h"
#include "entitytypes/definitions/ResourceAsteroidDef.h"
#include "entitytypes/definitions/SpaceMineDef.h"
#include "entitytypes/definitions/SquadDef.h"
#include "entitytypes/Squad.h"
#include "entitytypes/Star.h"
#include "entitytypes/StarBase.h"
#include "entitytypes/StarBaseUpgrade.h"
#include "entitytypes/definitions/StarBaseDef.h"
#include "entitytypes/definitions/StarBaseUpgradeDef.h"
#include "entitytypes/definitions/StarDef.h"
#include "entitytypes/Weapon.h"
#include "entitytypes/spawned/SpaceMine.h"
#include "entitytypes/definitions/WeaponDef.h"

namespace Tarv {

namespace {

// Fills one slot per entity type: TypeIndex turns the enum value into an index, and the entry made
// by ClassesOf is stored there. No line reads another's slot, so their order is free. A second
// line for the same type would silently replace the first, since the last assignment wins.
EntityClassTable BuildEntityClassTable()
{
    // The braces value-initialise the table before the first line runs, so a type that gets no
    // line below keeps a default entry instead of an indeterminate one. Nothing in this function
    // notices an EntityType value that lacks a line.
    EntityClassTable table{};
    // The definition class comes first and the entity class second, here and in the lines that
    // follow.
    table[TypeIndex(EntityType::Ability)] = ClassesOf<AbilityDef, Ability>();
    table[TypeIndex(EntityType::Buff)] = ClassesOf<BuffDef, Buff>();
    table[TypeIndex(EntityType::PlanetBonus)] = ClassesOf<PlanetBonusDef, PlanetBonus>();
    table[TypeIndex(EntityType::EmpireWindowNode)] = ClassesOf<EmpireWindowNodeDef, EmpireWindowNode>();
    table[TypeIndex(EntityType::Weapon)] = ClassesOf<WeaponDef, Weapon>();
    // Fleet's constructor static_casts the EntityDef it is given to FleetDef and reads
    // fleetDefinition from it. The cast has no run-time check, so a Fleet made with another
    // definition class would read memory that is not a FleetDef.
    table[TypeIndex(EntityType::Fleet)] = ClassesOf<FleetDef, Fleet>();
    table[TypeIndex(EntityType::Formation)] = ClassesOf<FormationDef, Formation>();
    table[TypeIndex(EntityType::CannonShell)] = ClassesOf<CannonShellDef, CannonShell>();
    // EntryVehicle casts its definition the same way, in its constructor and again when it picks a
    // sound, takes its mesh or updates its exhaust, so the pair has to match for the vehicle's
    // whole life.
    table[TypeIndex(EntityType::EntryVehicle)] = ClassesOf<EntryVehicleDef, EntryVehicle>();
    table[TypeIndex(EntityType::Debris)] = ClassesOf<DebrisDef, Debris>();
    table[TypeIndex(EntityType::SpaceMine)] = ClassesOf<SpaceMineDef, SpaceMine>();
    table[TypeIndex(EntityType::CapitalShip)] = ClassesOf<CapitalShipDef, CapitalShip>();
    table[TypeIndex(EntityType::Frigate)] = ClassesOf<FrigateDef, Frigate>();
    // Fighter reads its hull, armour, mesh and weapon data through FighterDefOf, an unchecked cast
    // to FighterDef. Changing the definition class on this line means changing that cast as well.
    table[TypeIndex(EntityType::Fighter)] = ClassesOf<FighterDef, Fighter>();
    table[TypeIndex(EntityType::Squad)] = ClassesOf<SquadDef, Squad>();
    table[TypeIndex(EntityType::StarBase)] = ClassesOf<StarBaseDef, StarBase>();
    table[TypeIndex(EntityType::StarBaseUpgrade)] = ClassesOf<StarBaseUpgradeDef, StarBaseUpgrade>();
    table[TypeIndex(EntityType::PlanetConnection)] = ClassesOf<PlanetConnectionDef, PlanetConnection>();
    table[TypeIndex(EntityType::Planet)] = ClassesOf<PlanetDef, Planet>();
    // Enum and class names part here: PlanetModuleHangarDefense stands for
    // PlanetModuleOrbit_HangarDefense, and the other planet modules follow the same pattern. Each
    // has a definition class of its own, though the includes name a single definition header for
    // them.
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
    // The missions also share one included definition header, yet each mission type is given its
    // own definition class, so two missions are never told apart by the entity class alone.
    table[TypeIndex(EntityType::MissionAttackPlanet)] = ClassesOf<Mission_AttackPlanetDef, Mission_AttackPlanet>();
    table[TypeIndex(EntityType::MissionCaptureResources)] = ClassesOf<Mission_CaptureResourcesDef, Mission_CaptureResources>();
    table[TypeIndex(EntityType::MissionColonize)] = ClassesOf<Mission_ColonizeDef, Mission_Colonize>();
    table[TypeIndex(EntityType::MissionBuildStarBase)] = ClassesOf<Mission_BuildStarBaseDef, Mission_BuildStarBase>();
    // Mission_BuildMines has no include under its own name above, so the class reaches this line
    // through one of the other headers. Removing a mission include that looks unneeded can break
    // this line.
    table[TypeIndex(EntityType::MissionBuildMines)] = ClassesOf<Mission_BuildMinesDef, Mission_BuildMines>();
    table[TypeIndex(EntityType::MissionExplore)] = ClassesOf<Mission_ExploreDef, Mission_Explore>();
    table[TypeIndex(EntityType::MissionRaid)] = ClassesOf<Mission_RaidDef, Mission_Raid>();
    return table;
}

} // namespace

// Hands out a const reference to the one shared table, so callers can look entries up but not
// change them, and no copy is made.
const EntityClassTable& GetEntityClassTable()
{
    // A function-local static is built on the first call and kept until the program ends. That
    // lets code running during static initialisation ask for the table without depending on the
    // order of source files, and the language guarantees a single build even if threads race for
    // the first call.
    static const EntityClassTable table = BuildEntityClassTable();
    return table;
}

} // namespace Tarv
