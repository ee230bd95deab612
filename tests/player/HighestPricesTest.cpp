// The highest prices and slot costs of what a race builds, from the entity
// fixtures' race (one capital ship, one frigate, five planet modules):
// the capital ship's 3000, 900 and 450 cost most; the frigate's 700, 250
// and 100 are the frigates' highest; slots 60 and 12; the civilian modules
// take 1 slot, the tactical ones 1.5.
#include "entity/model/Entity.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "player/PlayerFacet.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(HighestPrices, ComeFromTheRacesBuildPages)
{
    TestKit::ScopedDataRoot root;
    TestKit::OnlyDataRoot only(TestKit::Narrow(root.Root()));
    const std::vector<std::string> names = {"Player", "CapitalShip", "Frigate", "PlanetModuleShipFactory",
                                            "PlanetModuleStandard", "PlanetModuleRefinery",
                                            "PlanetModuleWeaponDefense", "PlanetModuleHangarDefense"};
    std::vector<std::string> manifest = {"entityNameCount " + std::to_string(names.size())};
    for (const std::string& name : names) {
        manifest.push_back("entityName \"" + name + ".entity\"");
        root.AddFile("GameInfo/" + name + ".entity",
                     TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/entity/" + name + ".entity"));
    }
    root.AddFile("entity.manifest", TestKit::TextArchiveFile(manifest));
    EntitySystem system;
    TestKit::ReportCapture capture;
    system.LoadAll();
    SetEntitySystem(&system);
    EntityPool pool;
    EntityDefName race(u"Player");
    Entity* player = pool.CreateEntity(race);
    ASSERT_NE(player, nullptr);
    PlayerEconomy& economy = GetPlayerFacet(player)->economy;
    economy.ComputeHighestPrices();
    EXPECT_EQ(economy.highestPurchasePrice.credits, 3000.0f);
    EXPECT_EQ(economy.highestPurchasePrice.metal, 900.0f);
    EXPECT_EQ(economy.highestPurchasePrice.crystal, 450.0f);
    EXPECT_EQ(economy.highestFrigatePrice.credits, 700.0f);
    EXPECT_EQ(economy.highestFrigatePrice.metal, 250.0f);
    EXPECT_EQ(economy.highestFrigatePrice.crystal, 100.0f);
    EXPECT_EQ(economy.highestCapitalShipSlotCost, 60.0f);
    EXPECT_EQ(economy.highestFrigateSlotCost, 12.0f);
    EXPECT_EQ(economy.highestModuleSlotCosts[0], 1.0f);
    EXPECT_EQ(economy.highestModuleSlotCosts[1], 1.5f);
    pool.DestroyEntity(player);
    SetEntitySystem(nullptr);
    system.Clear();
}

} // namespace
} // namespace Tarv
