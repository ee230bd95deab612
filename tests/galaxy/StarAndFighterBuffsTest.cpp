// Stars and fighters carry buffs: a star takes a buff as planets do, runs
// it in the buff pass, counts it in its checksum and keeps it through a
// save; both show buff effects at the "Above" point their test meshes
// carry.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/squads/IFighter.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kBuffedStarOrigin(0, 0, 0, {10000.0f, 10000.0f, 10000.0f});

BuffEffectAttachInfo AttachedAbove()
{
    BuffEffectAttachInfo above;
    above.attachType = BuffEffectAttachType::Above;
    return above;
}

TEST(StarBuffs, AStarHoldsABuffThroughTheBuffPassAndASave)
{
    GalaxyScenario scenario;
    Entity* star = scenario.PlaceStar(u"StarYellow", kBuffedStarOrigin);
    scenario.Flush();
    scenario.World().Start();
    IBuffContainer* buffs = star->GetIBuffContainer();
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(buffs->GetAttachMeshPointCount(AttachedAbove()), 1);
    const int32_t bare = star->GetICheckSum()->ComputeSum();
    EntityDefName name(u"BuffStackNew");
    buffs->ApplyBuff(name, nullptr, nullptr, star, nullptr, 0, 0.0f, 0.0f);
    scenario.RunTicks(150);
    Entity* buff = buffs->FindBuff(name);
    ASSERT_NE(buff, nullptr);
    EXPECT_NE(star->GetICheckSum()->ComputeSum(), bare);
    const int32_t starId = star->id;
    const int32_t buffId = buff->id;
    const float started = buff->GetIBuff()->ElapsedSinceStart();
    EXPECT_GT(started, 0.0f) << "the buff pass runs it";

    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(starId);
        ASSERT_NE(loaded, nullptr);
        Entity* held = loaded->GetIBuffContainer()->FindBuff(name);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->id, buffId);
    }
    // The 60 s buff ends and leaves the star.
    scenario.RunTicks(6100);
    EXPECT_EQ(scenario.World().FindEntityByID(starId)->GetIBuffContainer()->FindBuff(name), nullptr);
}

TEST(FighterBuffs, AFighterShowsBuffEffectsAtItsMeshPoints)
{
    GalaxyScenario scenario;
    Entity* fighter = scenario.Create(u"FighterInterceptor");
    scenario.Flush();
    fighter->GetIFighter()->ApplyMesh();
    EXPECT_EQ(fighter->GetIBuffContainer()->GetAttachMeshPointCount(AttachedAbove()), 1);
}

} // namespace
} // namespace Tarv
