// References between entities in saved state, by id, resolved within the
// read under way; prototypes by definition name.
#include "facets/EntityReferences.h"

#include "entity/model/EntityUIDMap.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/squads/ISquadOwner.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "support/GalaxyScenario.h"
#include "support/PlainEntity.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::IdsOf;
using TestKit::PlainEntity;
using TestKit::RecordingArchive;

class EntityReferences : public testing::Test {
protected:
    ~EntityReferences() override { DestroyEntityUIDMap(); }

    FleetDef definition;
    PlainEntity first{definition, 3};
    PlainEntity second{definition, 8};
};

TEST_F(EntityReferences, OneReferenceByIdNullAsMinusOne)
{
    Entity* target = &first;
    Entity* none = nullptr;
    RecordingArchive archive;
    EntityReference(u"target", target).Write(archive);
    EntityReference(u"none", none).Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"target 3", "none -1"}));

    EntityUIDMap& map = CreateEntityUIDMap();
    Entity* readTarget = &second;
    Entity* readNone = &second;
    EntityReference(u"target", readTarget).Read(archive);
    EntityReference(u"none", readNone).Read(archive);
    map.Register(&first, 3);
    map.ResolveFixups();
    EXPECT_EQ(readTarget, &first);
    EXPECT_EQ(readNone, nullptr);

    // Read outside a saved-game read: nothing resolves it, it stays null.
    DestroyEntityUIDMap();
    archive.Rewind();
    Entity* outside = &second;
    EntityReference(u"target", outside).Read(archive);
    EXPECT_EQ(outside, nullptr);
}

// A list reads back in order, after what was already listed; a count of 0
// or less reads no "id".
TEST_F(EntityReferences, ListsAppendInOrder)
{
    EntityList written;
    written.PushBack(&second);
    written.PushBack(&first);
    written.PushBack(&second);
    RecordingArchive archive;
    EntityReferenceList(u"ships", written).Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"ships 3", "id 8", "id 3", "id 8"}));
    RecordingArchive empty;
    empty.WriteInt(u"ships", -1);
    empty.WriteInt(u"id", 3);

    EntityUIDMap& map = CreateEntityUIDMap();
    map.Register(&first, 3);
    map.Register(&second, 8);
    EntityList read;
    read.PushBack(&first);
    EntityReferenceList(u"ships", read).Read(archive);
    EntityReferenceList(u"ships", read).Read(empty);
    map.ResolveFixups();
    EXPECT_EQ(IdsOf(read), (std::vector<int32_t>{3, 8, 3, 8}));
    EXPECT_FALSE(empty.AtEnd());
}

// A count beyond the ids there reads what is there.
TEST_F(EntityReferences, ACountBeyondTheDataEndsWithIt)
{
    RecordingArchive archive;
    archive.WriteInt(u"ships", 1000000);
    archive.WriteInt(u"id", 8);
    CreateEntityUIDMap();
    EntityList read;
    EntityReferenceList(u"ships", read).Read(archive);
    EXPECT_EQ(read.Count(), 1);
}

// Items past a fixed table's room are read to stay in step and dropped with
// their references: the read queues slots only in the items kept, so
// resolving it writes into nothing that has gone.
TEST_F(EntityReferences, ItemsPastATablesRoomQueueNothing)
{
    FixedArray<SquadTypeInfo, 2> written;
    written[0].squads.PushBack(&first);
    written[1].squads.PushBack(&second);
    written[1].squads.PushBack(&first);
    RecordingArchive archive;
    const FieldWriter writer(archive);
    writer(u"numTypes", u"type", written);

    EntityUIDMap& map = CreateEntityUIDMap();
    TestKit::ReportCapture capture;
    const FieldReader reader(archive);
    FixedArray<SquadTypeInfo, 1> table;
    reader(u"numTypes", u"type", table);
    archive.Rewind();
    FixedVector<SquadTypeInfo, 1> vector;
    reader(u"numTypes", u"type", vector);
    map.Register(&first, 3);
    map.Register(&second, 8);
    EXPECT_EQ(map.Fixups().Count(), 2);
    map.ResolveFixups();
    EXPECT_EQ(IdsOf(table[0].squads), std::vector<int32_t>{3});
    ASSERT_EQ(vector.Count(), 1);
    EXPECT_EQ(IdsOf(vector[0].squads), std::vector<int32_t>{3});
    EXPECT_EQ(capture.Messages().size(), 2u);
    // The map serves the read's later references again.
    EXPECT_EQ(GetEntityUIDMap(), &map);
}

// Prototypes by name; an unknown name reads as a null entry, reported.
TEST(PrototypeReferences, ByDefinitionName)
{
    TestKit::GalaxyScenario scenario;
    EntityDefName starName(u"StarYellow");
    EntityList prototypes;
    prototypes.PushBack(scenario.Definitions().GetPrototypeEntity(starName));
    RecordingArchive written;
    PrototypeReferenceList(u"kinds", prototypes).Write(written);
    EXPECT_EQ(written.Lines(), (std::vector<std::string>{"kinds 1", "defName StarYellow"}));

    RecordingArchive archive;
    archive.WriteInt(u"kinds", 2);
    archive.WriteString(u"defName", u"StarYellow", EntityDefName::kCapacity);
    archive.WriteString(u"defName", u"NoSuch", EntityDefName::kCapacity);
    TestKit::ReportCapture capture;
    EntityList read;
    PrototypeReferenceList(u"kinds", read).Read(archive);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Front(), prototypes.Front());
    EXPECT_EQ(read.Back(), nullptr);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Entity Ref not found: NoSuch\n"});
}

} // namespace
} // namespace Tarv
