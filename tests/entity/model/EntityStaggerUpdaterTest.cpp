// The stagger updater's two passes, its cursors under additions and
// removals, and its saved state, over plain entities numbered by id.
#include "entity/model/EntityStaggerUpdater.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "support/PlainEntity.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

// Records the ids it visits.
class VisitLog final : public EntityStaggerUpdateCallback {
public:
    void Update(Entity* entity) override { ids.push_back(entity->id); }
    std::vector<int32_t> ids;
};

class FrameClock final : public GameClockCallback {
public:
    FrameClock() : previous_(SetGameClock(this)) {}
    ~FrameClock() override { SetGameClock(previous_); }
    int32_t GetGameTick() const override { return frame; }
    int32_t frame = 0;

private:
    GameClockCallback* previous_;
};

class StaggerUpdater : public testing::Test {
protected:
    // Entities with ids 0 .. count - 1, added in order.
    void AddEntities(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            entities.push_back(std::make_unique<PlainEntity>(definition, static_cast<int32_t>(entities.size())));
            updater.Add(entities.back().get());
        }
    }
    Entity* EntityWithId(int32_t id) { return entities[static_cast<size_t>(id)].get(); }

    FleetDef definition;
    std::vector<std::unique_ptr<PlainEntity>> entities;
    EntityStaggerUpdater updater;
    VisitLog fast;
    VisitLog slow;
    FrameClock clock;
};

// 10 / 250 = 0.04 a frame in single precision: the 25th frame reaches a
// whole visit.
TEST_F(StaggerUpdater, FastPassCarriesTheFraction)
{
    AddEntities(10);
    updater.fastPeriod = 250;
    updater.fastCallback = &fast;
    for (int32_t frame = 1; frame <= 24; ++frame)
        updater.FastUpdate();
    EXPECT_TRUE(fast.ids.empty());
    updater.FastUpdate();
    EXPECT_EQ(fast.ids, std::vector<int32_t>{0});
    // Each entity once every 250 frames.
    for (int32_t frame = 26; frame <= 250; ++frame)
        updater.FastUpdate();
    EXPECT_EQ(fast.ids.size(), 10u);
}

// 600 / 250 = 2.4 a frame.
TEST_F(StaggerUpdater, FastPassVisitsTheShareOfEachFrame)
{
    AddEntities(600);
    updater.fastPeriod = 250;
    updater.fastCallback = &fast;
    std::vector<size_t> perFrame;
    for (int32_t frame = 0; frame < 5; ++frame) {
        const size_t before = fast.ids.size();
        updater.FastUpdate();
        perFrame.push_back(fast.ids.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{2, 2, 3, 2, 3}));
    EXPECT_EQ(fast.ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(StaggerUpdater, SlowPassRunsOnMultiplesOfItsPeriodAndCycles)
{
    AddEntities(3);
    updater.slowPeriod = 2;
    updater.slowCount = 2;
    updater.slowCallback = &slow;
    for (clock.frame = 0; clock.frame < 6; ++clock.frame)
        updater.SlowUpdate();
    // Frames 0, 2 and 4, two entities each, round the list.
    EXPECT_EQ(slow.ids, (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
    // Without a fast callback the fast pass does nothing.
    updater.fastPeriod = 1;
    updater.FastUpdate();
    EXPECT_EQ(updater.FastCarry(), 0.0f);
}

TEST_F(StaggerUpdater, RemovingKeepsEachCursorAtItsIndex)
{
    AddEntities(5);
    updater.slowPeriod = 1;
    updater.slowCount = 1;
    updater.slowCallback = &slow;
    updater.fastPeriod = 1;
    updater.fastCallback = &fast;
    // Slow cursor to index 2, fast cursor round to index 0.
    updater.SlowUpdate();
    updater.SlowUpdate();
    updater.FastUpdate();
    ASSERT_EQ(updater.SlowCursorIndex(), 2);
    ASSERT_EQ(updater.FastCursorIndex(), 0);

    // The entity under the slow cursor goes: the cursor stands on the one
    // that followed it. Removing one before a cursor leaves the cursor's
    // index, which then holds the next entity.
    updater.Remove(EntityWithId(2));
    EXPECT_EQ(updater.SlowCursorIndex(), 2);
    updater.Remove(EntityWithId(0));
    EXPECT_EQ(updater.FastCursorIndex(), 0);
    EXPECT_EQ(updater.SlowCursorIndex(), 2);
    slow.ids.clear();
    updater.SlowUpdate();
    EXPECT_EQ(slow.ids, std::vector<int32_t>{4});

    // From the last entity the cursor goes to the first.
    updater.Remove(EntityWithId(4));
    EXPECT_EQ(updater.SlowCursorIndex(), 0);
    // An entity not held changes nothing.
    updater.Remove(EntityWithId(4));
    EXPECT_EQ(updater.Entities().Count(), 2);
}

// A cursor on the last entity when the first goes keeps its index, which is
// past the end: it wraps round to the first entity left, never to the one
// removed.
TEST_F(StaggerUpdater, ACursorThatWrapsPastTheRemovedEntityStandsOnTheNext)
{
    AddEntities(2);
    updater.slowPeriod = 1;
    updater.slowCount = 1;
    updater.slowCallback = &slow;
    updater.SlowUpdate();
    ASSERT_EQ(updater.SlowCursorIndex(), 1);
    updater.Remove(EntityWithId(0));
    EXPECT_EQ(updater.SlowCursorIndex(), 0);
    slow.ids.clear();
    updater.SlowUpdate();
    EXPECT_EQ(slow.ids, std::vector<int32_t>{1});
}

TEST_F(StaggerUpdater, AnEmptiedListLosesItsCarryAndStartsAfresh)
{
    AddEntities(1);
    updater.fastPeriod = 4;
    updater.fastCallback = &fast;
    updater.FastUpdate();
    EXPECT_EQ(updater.FastCarry(), 0.25f);
    updater.Remove(EntityWithId(0));
    EXPECT_EQ(updater.FastCarry(), 0.0f);
    EXPECT_EQ(updater.FastCursorIndex(), -1);
    AddEntities(1);
    EXPECT_EQ(updater.FastCursorIndex(), 0);
    EXPECT_EQ(updater.SlowCursorIndex(), 0);
}

// Saved with the fast cursor on the third entity, a reloaded updater with
// the same entities added in the same order goes on from the third.
TEST_F(StaggerUpdater, SavedCursorsComeBackOnceTheEntitiesAreAddedAgain)
{
    AddEntities(5);
    updater.fastPeriod = 2;
    updater.fastCallback = &fast;
    updater.slowPeriod = 1;
    updater.slowCount = 1;
    updater.slowCallback = &slow;
    updater.FastUpdate(); // 2.5 visits: 0, 1
    updater.SlowUpdate(); // 0
    ASSERT_EQ(updater.FastCursorIndex(), 2);

    TestKit::RecordingArchive archive;
    updater.Write(archive);
    EXPECT_EQ(archive.Lines(),
              (std::vector<std::string>{"slowIndex 1", "fastIndex 2", "fastUpdateEntityCount 0.5"}));
    const int32_t sum = updater.ComputeCheckSum();
    EXPECT_EQ(sum, static_cast<int32_t>(2u + 1u + static_cast<uint32_t>(FloatCheckSum(0.5f))));

    EntityStaggerUpdater loaded;
    archive.Rewind();
    loaded.Read(archive);
    for (const auto& entity : entities)
        loaded.Add(entity.get());
    loaded.RestoreCursors();
    EXPECT_EQ(loaded.FastCursorIndex(), 2);
    EXPECT_EQ(loaded.SlowCursorIndex(), 1);
    EXPECT_EQ(loaded.FastCarry(), 0.5f);
    EXPECT_EQ(loaded.ComputeCheckSum(), sum);
    VisitLog after;
    loaded.fastPeriod = 2;
    loaded.fastCallback = &after;
    loaded.FastUpdate(); // 3 visits
    EXPECT_EQ(after.ids, (std::vector<int32_t>{2, 3, 4}));

    // An index outside the list puts the cursor on the first entity.
    EntityStaggerUpdater outside;
    TestKit::RecordingArchive far;
    far.WriteInt(u"slowIndex", 9);
    far.WriteInt(u"fastIndex", -1);
    far.WriteFloat(u"fastUpdateEntityCount", 0.0f);
    outside.Read(far);
    outside.Add(EntityWithId(3));
    outside.Add(EntityWithId(4));
    outside.RestoreCursors();
    EXPECT_EQ(outside.SlowCursorIndex(), 0);
    EXPECT_EQ(outside.FastCursorIndex(), 0);
}

} // namespace
} // namespace Tarv
