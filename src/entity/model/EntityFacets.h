/*
 * Supplies the incomplete interface types and the macro that pairs each of them with the name of
 * its query. Code that needs something for every facet passes TARV_ENTITY_FACETS a macro of two
 * parameters, and the list expands it once per entry, so all such expansions agree on order and
 * spelling. The types come first because an expansion may use the interface names as pointer
 * types. A new facet needs both a declaration and an entry in the list, and the count stated above
 * the list has to follow.
 */
#pragma once
// The facet interfaces an entity can answer, in the order of its queries.
// Each facet has a pair of queries, Get followed by the interface's name
// (the four change-mesh instances are named after the entity kind that
// carries them); this list is the one place that orders them. The
// interfaces are only declared here: callers include the facet's own header
// from facets/ where they use it.

#include <cstdint>

namespace Tarv {

// These declarations are alphabetical, apart from the template at the end, and their order has no
// effect on the program. The order of the list does: if an expansion declares virtual functions,
// an entry's place decides its slot, and if it makes enumerators, its place decides the value.
// Counted from 0, IAbility is at 0 and IWeaponOwner at 90. An entry put in the middle shifts all
// the later ones, so code built against the old order has to be rebuilt. The two orders differ in
// several places noted below; do not sort one to match the other.
class IAbility;
class IAbilityContainer;
class IAntiMatterPool;
class IArchive;
class IAttacker;
class IAutoRotate;
class IBombPlanet;
// In the list IBuildOverTime comes ahead of the two buff facets: it is at 7, IBuff at 8,
// IBuffContainer at 9 and IBuildEffectHolder at 10.
class IBuff;
class IBuffContainer;
class IBuildEffectHolder;
class IBuildOverTime;
class ICannonShell;
class ICapitalShip;
class ICargoShip;
// Queried after IChild, not before it: the four change-mesh entries take 14 to 17, then IChild is
// at 18 and ICheckSum at 19.
class ICheckSum;
class IChild;
class ICollidable;
class ICultureRepel;
class IDamage;
class IDebris;
class IEmpireWindow;
class IEmpireWindowNode;
class IEntryVehicle;
class IExperience;
// Queried far from its alphabetical place: the list goes from IExperience at 27 straight to IFleet
// at 28, and IFighter stands at 83, between ISquad and ISquadOwner.
class IFighter;
class IFleet;
class IFleetMember;
class IFormation;
class IFormationMember;
class IFrigate;
class IGameEvent;
class IHUD;
class IHyperspace;
class ILinearVelocity;
class IMainViewIcon;
class IMesh;
// The mission facets stay together in the list, at 39 to 46, but not alphabetically: after
// IMission come attack planet, capture resources, colonize, build star base, build mines, roster
// member and raid. Each has a query of its own, so nothing in this list says that an entity
// answering one of the special missions answers IMission too.
class IMission;
class IMissionAttackPlanet;
class IMissionBuildMines;
class IMissionBuildStarBase;
class IMissionCaptureResources;
class IMissionColonize;
class IMissionRaid;
class IMissionRosterMember;
class IModuleConstructor;
class IMove;
class IMovingSound;
class IName;
class IOrbitBody;
class IOrbiter;
// Queried near the end, at 88, between IUserInterface and IWeapon; in the list IOrbiter at 52 is
// followed directly by IParent at 53.
class IOrder;
class IParent;
class IPing;
class IPipCloud;
class IPipCloudContainer;
class IPlanet;
class IPlanetBonus;
// The list asks for IPlanetModule first, at 59, and for IPlanetConnection next, at 60.
class IPlanetConnection;
class IPlanetModule;
class IPlayer;
class IPlayerOwned;
// Changes places with IRefinery in the list: IRefinery is at 63, IQuest at 64, and IRelease
// follows at 65.
class IQuest;
class IRefinery;
class IRelease;
class IRender;
class IResearchSubject;
class IResourceAsteroid;
class IRigidBody;
class IScuttle;
class IShield;
class IShipBuilder;
class IShipBuilderFactory;
class IShipPhysics;
class ISpaceMine;
class ISpatial;
class ISpatialModification;
// The squad facets come after the star and stats facets in the list: IStats is at 81, then ISquad
// at 82, IFighter at 83 and ISquadOwner at 84.
class ISquad;
class ISquadOwner;
class IStar;
class IStarBase;
class IStarBaseUpgrade;
class IStats;
class ITradePort;
class IUnitSound;
class IUserInterface;
class IWeapon;
// The last entry of the list as well, and so the one whose line has no continuation backslash; an
// entry added after it needs that line continued first, or the macro ends early. The list puts
// nothing but white space between entries, so the macro passed in must bring its own semicolons or
// commas. One that ends in a comma leaves a trailing comma after this entry, which an enumerator
// list or a braced initializer accepts and a parameter list does not.
class IWeaponOwner;
// One template stands for four entries, which with the 87 plain classes above makes 91.
// IChangeMesh<10> appears three times and IChangeMesh<25> once, so the interface type alone does
// not identify a query: an expansion that specializes a template on the interface would define the
// same specialization three times. Use the query name where something unique is needed. It is also
// why the list spells out the query instead of pasting Get onto the interface. The single template
// parameter matters too: an argument such as IChangeMesh<10, 2> has a comma outside parentheses,
// which the preprocessor would take as the start of another macro argument.
template <int32_t N>
class IChangeMesh;

} // namespace Tarv

// X(Interface, Query) for each of the 91 facets, in query order.
#define TARV_ENTITY_FACETS(X)                                                                                          \
    X(IAbility, GetIAbility)                                                                                           \
    X(IAbilityContainer, GetIAbilityContainer)                                                                         \
    X(IAntiMatterPool, GetIAntiMatterPool)                                                                             \
    X(IArchive, GetIArchive)                                                                                           \
    X(IAttacker, GetIAttacker)                                                                                         \
    X(IAutoRotate, GetIAutoRotate)                                                                                     \
    X(IBombPlanet, GetIBombPlanet)                                                                                     \
    X(IBuildOverTime, GetIBuildOverTime)                                                                               \
    X(IBuff, GetIBuff)                                                                                                 \
    X(IBuffContainer, GetIBuffContainer)                                                                               \
    X(IBuildEffectHolder, GetIBuildEffectHolder)                                                                       \
    X(ICannonShell, GetICannonShell)                                                                                   \
    X(ICapitalShip, GetICapitalShip)                                                                                   \
    X(ICargoShip, GetICargoShip)                                                                                       \
    X(IChangeMesh<10>, GetCapitalShipChangeMesh)                                                                       \
    X(IChangeMesh<10>, GetFrigateChangeMesh)                                                                           \
    X(IChangeMesh<10>, GetPlanetModuleChangeMesh)                                                                      \
    X(IChangeMesh<25>, GetStarBaseChangeMesh)                                                                          \
    X(IChild, GetIChild)                                                                                               \
    X(ICheckSum, GetICheckSum)                                                                                         \
    X(ICollidable, GetICollidable)                                                                                     \
    X(ICultureRepel, GetICultureRepel)                                                                                 \
    X(IDamage, GetIDamage)                                                                                             \
    X(IDebris, GetIDebris)                                                                                             \
    X(IEmpireWindow, GetIEmpireWindow)                                                                                 \
    X(IEmpireWindowNode, GetIEmpireWindowNode)                                                                         \
    X(IEntryVehicle, GetIEntryVehicle)                                                                                 \
    X(IExperience, GetIExperience)                                                                                     \
    X(IFleet, GetIFleet)                                                                                               \
    X(IFleetMember, GetIFleetMember)                                                                                   \
    X(IFormation, GetIFormation)                                                                                       \
    X(IFormationMember, GetIFormationMember)                                                                           \
    X(IFrigate, GetIFrigate)                                                                                           \
    X(IGameEvent, GetIGameEvent)                                                                                       \
    X(IHUD, GetIHUD)                                                                                                   \
    X(IHyperspace, GetIHyperspace)                                                                                     \
    X(ILinearVelocity, GetILinearVelocity)                                                                             \
    X(IMainViewIcon, GetIMainViewIcon)                                                                                 \
    X(IMesh, GetIMesh)                                                                                                 \
    X(IMission, GetIMission)                                                                                           \
    X(IMissionAttackPlanet, GetIMissionAttackPlanet)                                                                   \
    X(IMissionCaptureResources, GetIMissionCaptureResources)                                                           \
    X(IMissionColonize, GetIMissionColonize)                                                                           \
    X(IMissionBuildStarBase, GetIMissionBuildStarBase)                                                                 \
    X(IMissionBuildMines, GetIMissionBuildMines)                                                                       \
    X(IMissionRosterMember, GetIMissionRosterMember)                                                                   \
    X(IMissionRaid, GetIMissionRaid)                                                                                   \
    X(IModuleConstructor, GetIModuleConstructor)                                                                       \
    X(IMove, GetIMove)                                                                                                 \
    X(IMovingSound, GetIMovingSound)                                                                                   \
    X(IName, GetIName)                                                                                                 \
    X(IOrbitBody, GetIOrbitBody)                                                                                       \
    X(IOrbiter, GetIOrbiter)                                                                                           \
    X(IParent, GetIParent)                                                                                             \
    X(IPing, GetIPing)                                                                                                 \
    X(IPipCloud, GetIPipCloud)                                                                                         \
    X(IPipCloudContainer, GetIPipCloudContainer)                                                                       \
    X(IPlanet, GetIPlanet)                                                                                             \
    X(IPlanetBonus, GetIPlanetBonus)                                                                                   \
    X(IPlanetModule, GetIPlanetModule)                                                                                 \
    X(IPlanetConnection, GetIPlanetConnection)                                                                         \
    X(IPlayer, GetIPlayer)                                                                                             \
    X(IPlayerOwned, GetIPlayerOwned)                                                                                   \
    X(IRefinery, GetIRefinery)                                                                                         \
    X(IQuest, GetIQuest)                                                                                               \
    X(IRelease, GetIRelease)                                                                                           \
    X(IRender, GetIRender)                                                                                             \
    X(IResearchSubject, GetIResearchSubject)                                                                           \
    X(IResourceAsteroid, GetIResourceAsteroid)                                                                         \
    X(IRigidBody, GetIRigidBody)                                                                                       \
    X(IScuttle, GetIScuttle)                                                                                           \
    X(IShield, GetIShield)                                                                                             \
    X(IShipBuilder, GetIShipBuilder)                                                                                   \
    X(IShipBuilderFactory, GetIShipBuilderFactory)                                                                     \
    X(IShipPhysics, GetIShipPhysics)                                                                                   \
    X(ISpaceMine, GetISpaceMine)                                                                                       \
    X(ISpatial, GetISpatial)                                                                                           \
    X(ISpatialModification, GetISpatialModification)                                                                   \
    X(IStar, GetIStar)                                                                                                 \
    X(IStarBase, GetIStarBase)                                                                                         \
    X(IStarBaseUpgrade, GetIStarBaseUpgrade)                                                                           \
    X(IStats, GetIStats)                                                                                               \
    X(ISquad, GetISquad)                                                                                               \
    X(IFighter, GetIFighter)                                                                                           \
    X(ISquadOwner, GetISquadOwner)                                                                                     \
    X(ITradePort, GetITradePort)                                                                                       \
    X(IUnitSound, GetIUnitSound)                                                                                       \
    X(IUserInterface, GetIUserInterface)                                                                               \
    X(IOrder, GetIOrder)                                                                                               \
    X(IWeapon, GetIWeapon)                                                                                             \
    X(IWeaponOwner, GetIWeaponOwner)
