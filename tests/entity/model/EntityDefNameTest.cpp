/*
 * Sends entity names and arrays of entity pointers through a recording archive, comparing the
 * lines written and the state read back. Names are stored as text. Pointers are stored as entity
 * ids, with -1 for null, and a read queues slot addresses with their ids instead of finding the
 * entities. The queue used here only records those pairs, so the checks are on what was queued,
 * not on resolved pointers.
 */
#include "entity/model/EntityDefName.h"

#include "entity/model/ArchivableEntityPtrArray.h"
#include "entitytypes/system/EntitySystem.h"
#include "entitytypes/definitions/FleetDef.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;
using TestKit::ReportCapture;

TEST(EntityDefName, ReadsInvalidAsUnsetAndWritesUnsetAsEmpty)
{
    RecordingArchive archive;
    archive.WriteString(u"buff", u"Invalid", EntityDefName::kCapacity);
    archive.WriteString(u"buff", u"BuffHeal", EntityDefName::kCapacity);
    EntityDefName name(u"Old");
    // An index is planted so that the -1 below shows that reading resets it along with the text.
    name.defIndex = 4;
    archive.ReadInline(u"buff", name);
    EXPECT_FALSE(name.IsSet());
    EXPECT_EQ(name.defIndex, -1);
    archive.ReadInline(u"buff", name);
    EXPECT_EQ(name.View(), u"BuffHeal");

    RecordingArchive written;
    EntityDefName unset;
    written.WriteInline(u"buff", unset);
    EXPECT_EQ(written.Lines(), std::vector<std::string>{"buff "});
}

TEST(EntityDefName, KeepsAtMost79Characters)
{
    const std::u16string longText(100, u'a');
    EntityDefName name(longText);
    EXPECT_EQ(name.View(), longText.substr(0, 79));
    EXPECT_EQ(name.defIndex, -1);
}

TEST(EntityDefName, ComparesByIndexOnlyWhenBothAreResolved)
{
    // The two names differ only in case: by text they are unequal, and an index on one side alone
    // does not change that. With 3 on both sides they match despite the text, while 3 against 4 is
    // unequal even for the same text.
    EntityDefName upper(u"Frigate");
    EntityDefName lower(u"frigate");
    EXPECT_FALSE(upper.Equals(lower));
    upper.defIndex = 3;
    EXPECT_FALSE(upper.Equals(lower));
    lower.defIndex = 3;
    EXPECT_TRUE(upper.Equals(lower));
    EntityDefName same(u"Frigate");
    same.defIndex = 4;
    EXPECT_FALSE(upper.Equals(same));
    // Without a published entity system nothing resolves.
    EntityDefName lonely(u"Frigate");
    lonely.Resolve();
    EXPECT_EQ(lonely.defIndex, -1);
}

TEST(EntityDefNameDynamicVector, AppendsToWhatItHoldsAndReadsAMissingCountAsEmpty)
{
    RecordingArchive archive;
    EntityDefNameDynamicVector written;
    written.PushBack(EntityDefName(u"A"));
    written.PushBack(EntityDefName(u"B"));
    written.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"count 2", "entityDefName A", "entityDefName B"}));

    EntityDefNameDynamicVector read;
    read.PushBack(EntityDefName(u"Kept"));
    read.Read(archive);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read[0].View(), u"Kept");
    EXPECT_EQ(read[2].View(), u"B");

    RecordingArchive empty;
    // Another key stands where the count would be, so the read finds no count and adds nothing.
    empty.WriteInt(u"after", 1);
    EntityDefNameDynamicVector none;
    none.Read(empty);
    EXPECT_TRUE(none.IsEmpty());
}

// Records the fix-ups a reader queues.
class RecordedFixUps final : public EntityFixUpQueue {
public:
    void QueueFixUp(Entity** slot, int32_t id) override { queued.emplace_back(slot, id); }
    std::vector<std::pair<Entity**, int32_t>> queued;
};

class Placeholder final : public Entity {
public:
    // The id is a member of Entity, whose constructor takes only the definition here, so it is
    // assigned in the body.
    Placeholder(EntityDef& definition, int32_t entityId) : Entity(definition) { id = entityId; }
};

TEST(ArchivableEntityPtrArray, WritesFiveIdsAndQueuesTheSetOnes)
{
    FleetDef definition;
    Placeholder first(definition, 12);
    Placeholder second(definition, 40);
    ArchivableEntityPtrArray::Slots slots;
    slots[1] = &first;
    slots[4] = &second;
    RecordingArchive archive;
    ArchivableEntityPtrArray writer(slots);
    archive.WriteObject(u"abilities", writer);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"abilities {", "EntityID -1", "EntityID 12", "EntityID -1",
                                                         "EntityID -1", "EntityID 40", "}"}));

    ArchivableEntityPtrArray::Slots read;
    // Starts non-null: the id stored for this slot is -1, which queues nothing, so the read itself
    // has to null the slot.
    read[0] = &first;
    RecordedFixUps fixUps;
    ArchivableEntityPtrArray reader(read, fixUps);
    archive.ReadObject(u"abilities", reader);
    EXPECT_EQ(read[0], nullptr);
    EXPECT_EQ(fixUps.queued, (std::vector<std::pair<Entity**, int32_t>>{{&read[1], 12}, {&read[4], 40}}));
}

TEST(ArchivableEntityPtrFixedVector, QueuesEveryStoredIdWithinItsCapacity)
{
    FleetDef definition;
    Placeholder weapon(definition, 7);
    ArchivableEntityPtrFixedVector<9>::Entries stored;
    stored.PushBack(&weapon);
    stored.PushBack(nullptr);
    RecordingArchive archive;
    ArchivableEntityPtrFixedVector<9> writer(stored);
    writer.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"NumEntites 2", "EntityID 7", "EntityID -1"}));

    RecordedFixUps fixUps;
    // A capacity of 3 can read what a capacity of 9 wrote, since the archive carries the count and
    // the ids but not the capacity.
    ArchivableEntityPtrFixedVector<3>::Entries read;
    ArchivableEntityPtrFixedVector<3> reader(read, fixUps);
    reader.Read(archive);
    ASSERT_EQ(read.Count(), 2);
    // Unlike the five-slot array, this vector queues a stored -1 too.
    EXPECT_EQ(fixUps.queued, (std::vector<std::pair<Entity**, int32_t>>{{&read[0], 7}, {&read[1], -1}}));

    // Past the capacity the ids are read and dropped.
    RecordingArchive many;
    many.WriteInt(u"NumEntites", 4);
    for (int32_t id : {1, 2, 3, 4})
        many.WriteInt(u"EntityID", id);
    many.WriteInt(u"after", 1);
    ReportCapture capture;
    fixUps.queued.clear();
    // The vector still holds two entries from the earlier read. Three new fix-ups show that a read
    // replaces them; appending would have left room for only one.
    reader.Read(many);
    EXPECT_EQ(read.Count(), 3);
    EXPECT_EQ(fixUps.queued.size(), 3u);
    int32_t after = 0;
    EXPECT_TRUE(many.ReadInt(u"after", after));
    EXPECT_TRUE(capture.Contains("NumEntites exceeds the maximum allowed. 4 requested but only 3 allowed."));

    // Without a count nothing is read.
    RecordingArchive none;
    none.WriteInt(u"after", 1);
    reader.Read(none);
    // The three entries of the previous read are gone: a missing count empties the vector rather
    // than leaving it as it was.
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_TRUE(none.ReadInt(u"after", after));
}

} // namespace
} // namespace Tarv
