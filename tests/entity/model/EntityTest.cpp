/*
 * Checks how an entity is asked, through its base type, for the interfaces it carries, and how its
 * debug name is put together. A query answers with a pointer to the interface or with null, and
 * const and non-const callers get the same address. The entity class defined here carries two
 * interfaces, while the change-mesh queries are tried on a fake entity with a capital ship
 * definition.
 */
#include "entity/model/Entity.h"

#include "support/FakeEntities.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarv {
namespace {

// An entity of two facets, the way entity classes answer them.
class TwoFacetEntity final : public Entity, public IArchive, public ICheckSum {
public:
    explicit TwoFacetEntity(EntityDef& definition) : Entity(definition) {}

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)

    void LoadState(Archive&) override {}
    void SaveState(Archive&) override {}
    int32_t ComputeSum() override { return 7; }
    void PrintSums(OpenedFile*) override {}
};

TEST(Entity, AnswersOnlyTheFacetsItCarriesWithOneAddressPerPair)
{
    FleetDef definition;
    TwoFacetEntity entity(definition);
    const Entity& constant = entity;
    Entity& asEntity = entity;

    // The cast goes from the entity to its IArchive base, whose address can differ from that of
    // its Entity base, so the query has to return the adjusted pointer.
    EXPECT_EQ(asEntity.GetIArchive(), static_cast<IArchive*>(&entity));
    EXPECT_EQ(constant.GetIArchive(), asEntity.GetIArchive());
    EXPECT_EQ(constant.GetICheckSum(), asEntity.GetICheckSum());
    EXPECT_EQ(asEntity.GetICheckSum()->ComputeSum(), 7);
    EXPECT_EQ(asEntity.GetIMove(), nullptr);
    EXPECT_EQ(constant.GetIWeaponOwner(), nullptr);
    EXPECT_EQ(asEntity.GetCapitalShipChangeMesh(), nullptr);
    EXPECT_EQ(asEntity.GetStarBaseChangeMesh(), nullptr);
}

TEST(Entity, ChangeMeshQueriesAreToldApartByTheKindThatCarriesThem)
{
    TestKit::FakeDef ship;
    ship.entityType = EntityType::CapitalShip;
    TestKit::FakeEntity entity(ship);
    Entity& asEntity = entity;
    EXPECT_NE(asEntity.GetCapitalShipChangeMesh(), nullptr);
    EXPECT_EQ(asEntity.GetFrigateChangeMesh(), nullptr);
    EXPECT_EQ(asEntity.GetPlanetModuleChangeMesh(), nullptr);
    EXPECT_EQ(asEntity.GetStarBaseChangeMesh(), nullptr);
}

TEST(Entity, FormatsItsDebugNameFromDefinitionAndId)
{
    FleetDef definition;
    definition.name = EntityDefName(u"FleetOfTheLine");
    TwoFacetEntity entity(definition);
    EXPECT_EQ(entity.galaxy, nullptr);
    char16_t buffer[Entity::kDebugNameCapacity];
    // The id is still -1, as the constructor of this class sets none, and it is printed with its
    // sign.
    EXPECT_EQ(std::u16string(entity.FormatDebugName(buffer)), u"FleetOfTheLine:-1");
    // The largest id adds ten digits, so the text comes to 14 + 1 + 10 = 25 characters before the
    // terminator.
    entity.id = 2147483647;
    EXPECT_EQ(std::u16string(entity.FormatDebugName(buffer)), u"FleetOfTheLine:2147483647");
}

} // namespace
} // namespace Tarv
