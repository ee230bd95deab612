/*
 * Checks a holder for one value of text, integer, float, bool or colour, and its passage through
 * an archive. The round trips write a value under a name and read it back into a second holder.
 * Reading follows the type the receiving holder already has, so the tests give that holder a
 * default of the right type first. The last test puts a block of three holders through the text
 * and binary encodings and compares the exact bytes.
 */
#include "foundation/containers/Variant.h"
#include "support/GoldenArchive.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;

// A fresh archive per call keeps lines of earlier writes out of the result.
std::vector<std::string> WrittenLines(Variant<256>& variant)
{
    RecordingArchive archive;
    variant.Write(u"Label", archive);
    return archive.Lines();
}

TEST(Variant, WritesItsValueByType)
{
    // One holder goes through all the types in turn, so each step also shows that a setter
    // replaces the type and value left by the step before.
    Variant<256> variant;
    EXPECT_EQ(variant.GetType(), VariantType::Unset);
    EXPECT_TRUE(Equals(variant.GetString(), u""));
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
    EXPECT_EQ(WrittenLines(variant), (std::vector<std::string>{"Label 1 0.5 0 1"}));
}

Variant<256> Make(void (*set)(Variant<256>&))
{
    Variant<256> variant;
    set(variant);
    return variant;
}

// Compares through the getters of all types, not just the stored one. Getters of another type give
// zero or empty text, so a value left over from a different type would show up too.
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
    // Both holders have the same type but different values, such as 6112 and -1, so a read that
    // changes nothing fails the comparison.
    struct Case {
        const char* name;
        Variant<256> stored;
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
        Variant<256> read = c.defaults;
        // The recorded line carries no type. The type of the default decides how it is parsed: a
        // colour takes four numbers where an integer takes one.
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
    unset.Read(u"Setting", archive);
    EXPECT_EQ(unset.GetType(), VariantType::Unset);

    Variant<256> colour;
    colour.SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    colour.Read(u"Setting", archive);
    EXPECT_EQ(colour.GetColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // Neither failed read may consume the entry stored under the other name.
    EXPECT_FALSE(archive.AtEnd());
}

TEST(Variant, OtherTypesReadAsZero)
{
    Variant<256> variant;
    variant.SetFloat(3.5f);
    // Getters do not convert: 3.5 gives 0 as an integer, not 3, and false as a bool although it is
    // not zero.
    EXPECT_EQ(variant.GetInt(), 0);
    EXPECT_FALSE(variant.GetBool());
    EXPECT_TRUE(Equals(variant.GetString(), u""));
    EXPECT_EQ(variant.GetColor(), Color{});

    // The text is cut to 255 units, one less than the template argument. The source string is gone
    // by the next statement, so the holder must have its own copy.
    variant.SetString(std::u16string(300, u'x'));
    EXPECT_EQ(TextLength(variant.GetString()), 255);
}

// A settings block: variants stored one per line under their keys.
struct TwoSettings final : Archivable {
    Variant<256> port;
    Variant<256> name;
    Variant<256> colour;

    // Must name the fields in the same order as Write: the binary form stores no keys, just the
    // values one after another.
    void Read(Archive& archive) override
    {
        archive.ReadInline(u"GameHostPort", port);
        archive.ReadInline(u"PlayerName", name);
        archive.ReadInline(u"Color", colour);
    }
    void Write(Archive& archive) override
    {
        archive.WriteInline(u"GameHostPort", port);
        archive.WriteInline(u"PlayerName", name);
        archive.WriteInline(u"Color", colour);
    }
};

TEST(Variant, OneLineEachInTheFileArchives)
{
    // The text form packs the colour into hex digits, while the binary form stores four floats.
    // 6112 is 0x17e0, so its bytes start e0 17. The explicit lengths keep the zero bytes, at which
    // a plain C string would end, and the split literals stop a hex escape from swallowing a
    // following letter such as e.
    const TestKit::GoldenCase cases[] = {
        {{false, false}, TestKit::TextArchiveBytes("Settings\r\n"
                                                   "\tGameHostPort 6112\r\n"
                                                   "\tPlayerName \"text\"\r\n"
                                                   "\tColor ffff0000\r\n")},
        {{true, false},
         TestKit::BinaryArchiveBytes(std::string("\xe0\x17\x00\x00", 4) +                                 // 6112
                                     std::string("\x04\x00\x00\x00" "t\x00" "e\x00" "x\x00" "t\x00", 12) + // count, units
                                     std::string("\x00\x00\x80\x3f" "\x00\x00\x00\x00", 8) + // red, green
                                     std::string("\x00\x00\x00\x00" "\x00\x00\x80\x3f", 8))}, // blue, alpha
    };
    for (const TestKit::GoldenCase& c : cases) {
        SCOPED_TRACE(TestKit::EncodingName(c.encoding));
        TwoSettings settings;
        settings.port.SetInt(6112);
        settings.name.SetString(u"text");
        settings.colour.SetColor(Color::Named(NamedColor::Red));
        TestKit::ScratchFolder folder;
        TestKit::ExpectWrittenBytes(folder, settings, c.encoding, u"Settings", c.bytes);

        // The types have to be set before reading; the values differ from the written ones so that
        // a skipped field is noticed.
        TwoSettings read;
        read.port.SetInt(0);
        read.name.SetString(u"NewPlayer");
        read.colour.SetColor(Color{});
        TestKit::ExpectReadToEnd(folder, read, u"Settings");
        EXPECT_EQ(read.port.GetInt(), 6112);
        EXPECT_TRUE(Equals(read.name.GetString(), u"text"));
        EXPECT_EQ(read.colour.GetColor(), Color::Named(NamedColor::Red));
    }
}

} // namespace
} // namespace Tarv
