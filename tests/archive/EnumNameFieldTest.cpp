/*
 * Checks the conversion between enum values and the names an archive stores for them, in both
 * directions. A table of three names fixes the rules case by case; the index is then held against
 * the plain search, which serves as the reference, over several tables and texts close to their
 * names. The last test sends values through a RecordingArchive, whose recorded lines are read back
 * in the order written, so its writes and reads have to stay in step.
 */
#include "archive/EnumNameField.h"
#include "facets/events/GameEventType.h"
#include "foundation/text/Utf.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

constexpr std::u16string_view kNames[] = {u"Entity", u"Close", u"Far"};

TEST(EnumNameField, NamesConvertExactly)
{
    // `report` is the whole captured text, so an empty one demands silence. "Invalid" and an
    // unknown text both give -1, but only the unknown one is reported.
    struct Case {
        std::u16string_view text;
        int32_t value;
        std::string report;
    };
    const Case cases[] = {
        {u"Entity", 0, ""},
        {u"Far", 2, ""},
        {u"Invalid", -1, ""},
        {u"far", -1, "Failed to convert 'far' to an enum value.\n"},
        {u"", -1, "Failed to convert '' to an enum value.\n"},
        {u"Far ", -1, "Failed to convert 'Far ' to an enum value.\n"},
    };
    for (const Case& c : cases) {
        TestKit::ReportCapture capture;
        EXPECT_EQ(EnumValueFromName(kNames, c.text), c.value);
        EXPECT_EQ(capture.Text(), c.report);
    }
    EXPECT_EQ(EnumNameOf(kNames, 1), u"Close");
    EXPECT_EQ(EnumNameOf(kNames, -1), u"Invalid");
    // With three names the last value is 2, so 3 is the first one past the table.
    EXPECT_EQ(EnumNameOf(kNames, 3), u"Invalid");
}

// Texts near a name: cut, lengthened, another case, a unit changed.
std::vector<std::u16string> NearMisses(std::u16string_view name)
{
    std::vector<std::u16string> texts{std::u16string(name)};
    // An empty name, as kTwice holds, has to stop here: substr(1) would throw on it, and it has no
    // first or last unit to change.
    if (name.empty())
        return texts;
    texts.emplace_back(name.substr(1));
    texts.emplace_back(name.substr(0, name.size() - 1));
    texts.push_back(std::u16string(name) + u"s");
    texts.push_back(u" " + std::u16string(name));
    std::u16string flipped(name);
    // Bit 0x20 is what separates the two cases of an ASCII letter: 'F' (0x46) becomes 'f' (0x66).
    flipped[0] = static_cast<char16_t>(flipped[0] ^ 0x20);
    texts.push_back(flipped);
    std::u16string changed(name);
    changed.back() = static_cast<char16_t>(changed.back() + 1);
    texts.push_back(changed);
    return texts;
}

// The index answers, and reports, as the search in value order, for every
// name of each table and the texts near it: the game-event types (the
// largest table read), a table with equal names (the first wins), one with
// "Invalid" among its names, one name, none.
TEST(EnumNameField, TheIndexAnswersAsTheSearch)
{
    constexpr std::u16string_view kTwice[] = {u"Near", u"Far", u"Near", u"", u"Far", u""};
    constexpr std::u16string_view kWithInvalid[] = {u"Entity", u"Invalid", u"Close"};
    constexpr std::u16string_view kOne[] = {u"Only"};
    const EnumNames tables[] = {EnumNamesOf<GameEventType>(), kNames, kTwice, kWithInvalid, kOne, {}};
    for (const EnumNames names : tables) {
        // The caller provides the index's storage, sized for the number of names; declared first,
        // it also outlives the index.
        std::vector<int32_t> slots(EnumNameIndex::SlotCount(names.size()));
        const EnumNameIndex index(names, slots);
        std::vector<std::u16string> texts{u"", u"Invalid", u"invalid", u"Entit", u"\u00e9"};
        for (const std::u16string_view name : names) {
            const std::vector<std::u16string> near = NearMisses(name);
            texts.insert(texts.end(), near.begin(), near.end());
        }
        for (const std::u16string& text : texts) {
            TestKit::ReportCapture searched;
            const int32_t expected = EnumValueFromName(names, text);
            const std::string report = searched.Text();
            // One capture serves both conversions; without this the second text would still hold
            // the search's report.
            searched.Clear();
            EXPECT_EQ(EnumValueFromName(index, text), expected) << ToUtf8(text);
            EXPECT_EQ(searched.Text(), report);
        }
    }
    // The typed forms go through the index.
    EXPECT_EQ(EnumFromName<GameEventType>(u"PlayerCultureFlippedEnemyPlanet"),
              GameEventType::PlayerCultureFlippedEnemyPlanet);
    EXPECT_EQ(EnumFromName<GameEventType>(u"AllianceCeaseFireBroken"), GameEventType::AllianceCeaseFireBroken);
}

TEST(EnumNameField, ValuesTravelAsTheirNames)
{
    TestKit::RecordingArchive archive;
    WriteEnumField(archive, u"type", kNames, 2);
    // 7 lies past the table, so its number is lost: "Invalid" is written, and reads back as -1.
    WriteEnumField(archive, u"type", kNames, 7);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"type Far", "type Invalid"}));
    int32_t first = 0;
    int32_t second = 0;
    EXPECT_TRUE(ReadEnumField(archive, u"type", kNames, first));
    EXPECT_TRUE(ReadEnumField(archive, u"type", kNames, second));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, -1);
    // Nothing left to read: the value stays.
    int32_t untouched = 1;
    EXPECT_FALSE(ReadEnumField(archive, u"type", kNames, untouched));
    EXPECT_EQ(untouched, 1);
}

} // namespace
} // namespace Tarv
