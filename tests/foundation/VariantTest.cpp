/*
 * Checks a value that holds one of several types and is saved under a label given by its owner.
 * The setters choose the type; Write then stores the value in the form of that type, and nothing
 * when unset. Read does not learn the type from the archive but uses the one the variant already
 * holds, so an owner has to set a default of the right type before loading.
 */
#include "foundation/Variant.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;

std::vector<std::string> WrittenLines(Variant<256>& variant)
{
    // A new archive for each call, so the lines show one write only.
    RecordingArchive archive;
    variant.Write(u"Label", archive);
    return archive.Lines();
}

TEST(Variant, WritesItsValueByType)
{
    Variant<256> variant;
    EXPECT_EQ(variant.GetType(), VariantType::Unset);
    EXPECT_TRUE(Equals(variant.GetString(), u""));
    // An unset variant adds no entry at all, not even an empty one.
    EXPECT_TRUE(WrittenLines(variant).empty());

    variant.SetInt(5);
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label 5"}));
    variant.SetString(u"text");
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label text"}));
    variant.SetFloat(0.5f);
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label 0.5"}));
    variant.SetBool(true);
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label 1"}));
    variant.SetColor(Color{1.0f, 0.5f, 0.0f, 1.0f});
    // The four components share a single entry under one label.
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label 1 0.5 0 1"}));
}

// Lets a table entry build its variant in place: a lambda without captures converts to the plain
// function pointer taken here.
Variant<256> Make(void (*set)(Variant<256>&))
{
    Variant<256> variant;
    set(variant);
    return variant;
}

// Asks for the value as every type, not just the held one. Getters of other types give their zero
// value, so those comparisons hold as well when type and value agree.
void ExpectSameValue(const Variant<256>& actual, const Variant<256>& expected)
{
    EXPECT_EQ(actual.GetType(), expected.GetType());
    EXPECT_TRUE(Equals(actual.GetString(), expected.GetString()));
    EXPECT_EQ(actual.GetInt(), expected.GetInt());
    EXPECT_EQ(actual.GetFloat(), expected.GetFloat());
    EXPECT_EQ(actual.GetBool(), expected.GetBool());
    EXPECT_EQ(actual.GetColor(), expected.GetColor());
}

TEST(Variant, ReadsTheValueOfItsOwnType)
{
    struct Case {
        const char* name;
        Variant<256> stored;
        // Has the same type as the stored value, which Read depends on, but a different value, so
        // a read that did nothing would fail the comparison.
        Variant<256> defaults; // what the owner holds before reading
    };
    const Case cases[] = {
        {"string", Make([](Variant<256>& v) { v.SetString(u"PlayerTech"); }),
         Make([](Variant<256>& v) { v.SetString(u"NewPlayer"); })},
        {"int", Make([](Variant<256>& v) { v.SetInt(6112); }), Make([](Variant<256>& v) { v.SetInt(-1); })},
        {"float", Make([](Variant<256>& v) { v.SetFloat(0.25f); }), Make([](Variant<256>& v) { v.SetFloat(1.0f); })},
        {"bool", Make([](Variant<256>& v) { v.SetBool(true); }), Make([](Variant<256>& v) { v.SetBool(false); })},
        {"colour", Make([](Variant<256>& v) { v.SetColor(Color{0.1f, 0.2f, 0.3f, 0.4f}); }),
         Make([](Variant<256>& v) { v.SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f}); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Variant<256> stored = c.stored;
        RecordingArchive archive;
        stored.Write(u"Setting", archive);
        // A working copy, since the table is const and Read overwrites the variant.
        Variant<256> read = c.defaults;
        read.Read(u"Setting", archive);
        ExpectSameValue(read, stored);
        EXPECT_TRUE(archive.AtEnd());
    }
}

TEST(Variant, UnsetOrMissingReadsChangeNothing)
{
    RecordingArchive archive;
    archive.WriteInt(u"Other", 3);

    Variant<256> unset;
    // Without a type there is nothing to ask the archive for, so the variant stays unset.
    unset.Read(u"Setting", archive);
    EXPECT_EQ(unset.GetType(), VariantType::Unset);

    Variant<256> colour;
    colour.SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    colour.Read(u"Setting", archive);
    // The label is missing, so the default set before the read survives.
    EXPECT_EQ(colour.GetColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The entry under the other label must still be waiting, not consumed by the failed lookups.
    EXPECT_FALSE(archive.AtEnd());
}

TEST(Variant, OtherTypesReadAsZero)
{
    Variant<256> variant;
    variant.SetFloat(3.5f);
    // Getters do not convert: 3.5 held as a float reads as 0, not 3.
    EXPECT_EQ(variant.GetInt(), 0);
    EXPECT_FALSE(variant.GetBool());
    EXPECT_TRUE(Equals(variant.GetString(), u""));
    EXPECT_EQ(variant.GetColor(), Color{});

    variant.SetString(std::u16string(300, u'x'));
    // A size of 256 leaves room for 255 characters, and the rest of the 300 is cut off.
    EXPECT_EQ(TextLength(variant.GetString()), 255);
}

} // namespace
} // namespace Tarv
