// The frigates' role questions, on definitions and on entities.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/spawned/ICargoShipDef.h"
#include "facets/trade/ICargoShip.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/IModuleConstructor.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

// A definition with nothing of its own.
class RoleTestDef final : public DefinedBy<RoleTestDef> {
public:
    // Hands nothing to the visitor, so a RoleTestDef adds no field of its own to whatever walks
    // the definition.
    template <class Fields>
    void ArchiveFields(Fields&)
    {
    }
};

// The cargo a test frigate carries, held before the cargo facet that reads
// it is made.
struct RoleTestCargo {
    ICargoShipDef cargoDefinition;
};

// A frigate of the given roles that may build modules or carry cargo.
class RoleTestFrigate final : public Entity,
                              private RoleTestCargo,
                              public IFrigate,
                              public IModuleConstructor,
                              public ICargoShip {
public:
    // Bases are built in the order the class lists them, whatever the order written here: Entity,
    // then RoleTestCargo, then the facets. So cargoDefinition is already filled when ICargoShip is
    // given it; as an ordinary member it would be built after every base, too late. Leaving out
    // the cargo argument gives CargoType::Invalid, the mark of a ship that carries nothing.
    RoleTestFrigate(EntityDef& definition, std::vector<FrigateRoleType> roles, bool constructor,
                    CargoType cargo = CargoType::Invalid)
        : Entity(definition), RoleTestCargo{MakeCargo(cargo)}, IModuleConstructor(static_cast<Entity&>(*this)),
          ICargoShip(*this, cargoDefinition), roles_(std::move(roles)), constructor_(constructor)
    {
    }

    // Every test frigate has all three facets, whatever its arguments. Having a facet is therefore
    // not enough to pass as a cargo ship or constructor: what the facet says has to decide.
    TARV_ENTITY_ANSWERS(IFrigate, GetIFrigate)
    TARV_ENTITY_ANSWERS(IModuleConstructor, GetIModuleConstructor)
    TARV_ENTITY_ANSWERS(ICargoShip, GetICargoShip)

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    // The span looks into roles_ itself, so it is good only while the frigate lives.
    std::span<const FrigateRoleType> GetRoleTypes() const override { return roles_; }
    void InitializeAtLevel(int32_t, int32_t) override {}
    // Set apart from the role list: naming FrigateRoleType::ModuleConstructor among the roles does
    // not turn this on.
    bool IsModuleConstructor() const override { return constructor_; }

private:
    // Static because it runs while the bases are still being built, before roles_ and constructor_
    // exist.
    static ICargoShipDef MakeCargo(CargoType cargo)
    {
        ICargoShipDef made;
        made.cargoType = cargo;
        return made;
    }

    std::vector<FrigateRoleType> roles_;
    bool constructor_;
};

TEST(FrigateRoles, DefinitionsShareAndCountRoles)
{
    IFrigateDefinition definition;
    definition.roleTypes.PushBack(FrigateRoleType::Siege);
    definition.roleTypes.PushBack(FrigateRoleType::Heavy);
    EXPECT_TRUE(definition.HasRoleType(FrigateRoleType::Siege));
    EXPECT_TRUE(definition.HasRoleType(FrigateRoleType::Heavy));
    EXPECT_FALSE(definition.HasRoleType(FrigateRoleType::Scout));
    // Two of the three are in the definition, listed there in the other order: Heavy and Siege
    // count, Scout does not, which gives 2. The missing Scout does not keep SharesRoleType from
    // answering true.
    const std::vector<FrigateRoleType> asked = {FrigateRoleType::Scout, FrigateRoleType::Heavy, FrigateRoleType::Siege};
    EXPECT_TRUE(SharesRoleType(asked, definition));
    EXPECT_EQ(CountSharedRoleTypes(asked, definition), 2);
    const std::vector<FrigateRoleType> others = {FrigateRoleType::Scout};
    EXPECT_FALSE(SharesRoleType(others, definition));
    EXPECT_EQ(CountSharedRoleTypes(others, definition), 0);
}

TEST(FrigateRoles, EntitiesAnswerByTheirFrigateFacet)
{
    RoleTestDef definition;
    RoleTestFrigate builder(definition, {FrigateRoleType::ModuleConstructor}, true);
    RoleTestFrigate lancer(definition, {FrigateRoleType::Lrm, FrigateRoleType::Support}, false);
    // No entity at all is an allowed question, answered with false.
    EXPECT_FALSE(IsFrigateOfRoleType(nullptr, FrigateRoleType::Lrm));
    EXPECT_TRUE(IsFrigateOfRoleType(&lancer, FrigateRoleType::Support));
    EXPECT_FALSE(IsFrigateOfRoleType(&lancer, FrigateRoleType::Siege));
    // A ship that is no module constructor (and carries no cargo) is
    // neither.
    EXPECT_FALSE(IsCargoOrConstructorShip(&lancer));
    EXPECT_TRUE(IsCargoOrConstructorShip(&builder));
    EXPECT_FALSE(IsCargoOrConstructorShip(nullptr));
    // No roles and no constructor flag, so the cargo type alone can make the answer true.
    RoleTestFrigate freighter(definition, {}, false, CargoType::TradeCredits);
    EXPECT_TRUE(IsCargoOrConstructorShip(&freighter));
}

// What automatic casts pass over: cargo ships, and constructors only while
// they build somewhere.
TEST(FrigateRoles, CargoShipsAndBuildingConstructorsAreAtWork)
{
    RoleTestDef definition;
    RoleTestFrigate builder(definition, {FrigateRoleType::ModuleConstructor}, true);
    RoleTestFrigate freighter(definition, {}, false, CargoType::RefineryResources);
    RoleTestFrigate lancer(definition, {FrigateRoleType::Lrm}, false);
    EXPECT_FALSE(IsNonCombatShipAtWork(builder));
    // The target is the one thing that changes between the two answers for builder. Any entity
    // serves, so another frigate takes the planet's place.
    builder.targetPlanet = &lancer;
    EXPECT_TRUE(IsNonCombatShipAtWork(builder));
    // The freighter has been given no target: carrying cargo is enough.
    EXPECT_TRUE(IsNonCombatShipAtWork(freighter));
    EXPECT_FALSE(IsNonCombatShipAtWork(lancer));
    lancer.targetPlanet = &builder;
    EXPECT_FALSE(IsNonCombatShipAtWork(lancer)) << "no module constructor";
}

} // namespace
} // namespace Tarv
