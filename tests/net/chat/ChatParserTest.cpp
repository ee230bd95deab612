// Typed chat lines: their parts, their commands, and the Tab key.

#include "net/chat/ChatParser.h"

#include <gtest/gtest.h>

#include <map>

namespace Tarv {
namespace {

// Stands in for the chat box: the parser reads the line and writes its completion through these
// calls, and a test sets or checks the two fields directly.
class FakeEntry final : public ChatParserCallback {
public:
    std::u16string GetChatText() override { return text; }
    void SetChatText(std::u16string_view newText) override { text = newText; }
    // A kind that a test never filled gets an empty list, since the map's operator[] creates one.
    void GetChatNames(ChatNameKind kind, ChatParserNameVector& out) override { out = names[kind]; }

    std::u16string text;
    std::map<ChatNameKind, ChatParserNameVector> names;
};

TEST(ChatParserTest, TypedLinesSplitIntoCommandNameAndMessageAndParseIntoCommands)
{
    // The first three parts are what SplitLine returns; the kind and the parsed parts are what
    // ParseLine makes of the same line.
    struct Case {
        std::u16string line;
        std::u16string command, name, message;
        ChatCommandKind kind;
        std::u16string parsedName, parsedMessage;
    };
    using K = ChatCommandKind;
    // The split keeps the command as typed, and only parsing ignores its case. Only /w, /wr, /wa,
    // /wf and /ignore take a name; after other commands the rest is message, as in "/r name
    // message". An invalid command gives up both parts: "/dance now" splits off "now" but parses
    // to nothing.
    const Case cases[] = {
        {u"testing", u"", u"", u"testing", K::Say, u"", u"testing"},
        {u"/w name message", u"w", u"name", u"message", K::Whisper, u"name", u"message"},
        {u"/w \"name\" message", u"w", u"name", u"message", K::Whisper, u"name", u"message"},
        {u"/w \"Big Al\" hi there", u"w", u"Big Al", u"hi there", K::Whisper, u"Big Al", u"hi there"},
        {u"/W Ann hi", u"W", u"Ann", u"hi", K::Whisper, u"Ann", u"hi"},
        {u"/wr Ann hi", u"wr", u"Ann", u"hi", K::Whisper, u"Ann", u"hi"},
        {u"/wa name message", u"wa", u"name", u"message", K::WhisperAlly, u"name", u"message"},
        {u"/wf Bob yo", u"wf", u"Bob", u"yo", K::WhisperFriend, u"Bob", u"yo"},
        {u"/a to everyone", u"a", u"", u"to everyone", K::All, u"", u"to everyone"},
        {u"/F just friends", u"F", u"", u"just friends", K::Friends, u"", u"just friends"},
        {u"/ignore Troll", u"ignore", u"Troll", u"", K::Ignore, u"Troll", u""},
        {u"/IGNORE \"Two Words\"", u"IGNORE", u"Two Words", u"", K::Ignore, u"Two Words", u""},
        {u"/?", u"?", u"", u"", K::Help, u"", u""},
        {u"/dance now", u"dance", u"", u"now", K::Invalid, u"", u""},
        // With an empty reply list /r has no one to answer.
        {u"/r name message", u"r", u"", u"name message", K::Invalid, u"", u""},
        // The space after the command ends it; one more leading space of
        // the message goes.
        {u"/a   spaced", u"a", u"", u" spaced", K::All, u"", u" spaced"},
        {u"", u"", u"", u"", K::Say, u"", u""},
        {u"a/w b", u"", u"", u"a/w b", K::Say, u"", u"a/w b"},
    };
    // Shared by all cases, and the whispers come before the /r row. That row stays invalid only
    // because parsing a whisper does not add its name to the reply list.
    FakeEntry entry;
    ChatParser parser(entry);
    for (const Case& c : cases) {
        const ParsedChatLine parts = ChatParser::SplitLine(c.line);
        const std::string shown(c.line.begin(), c.line.end());
        EXPECT_EQ(parts.command, c.command) << shown;
        EXPECT_EQ(parts.name, c.name) << shown;
        EXPECT_EQ(parts.message, c.message) << shown;
        // SplitLine is static and takes the line as an argument, but ParseLine fetches it from the
        // entry, so the text must be set first.
        entry.text = c.line;
        const ChatCommand command = parser.ParseLine();
        EXPECT_EQ(command.kind, c.kind) << shown;
        EXPECT_EQ(command.name, c.parsedName) << shown;
        EXPECT_EQ(command.message, c.parsedMessage) << shown;
    }
}

TEST(ChatParserTest, SlashRAnswersTheMostRecentWhisperPartnerWithTheWholeText)
{
    FakeEntry entry;
    ChatParser parser(entry);
    // With a partner known, /r comes back as an ordinary whisper. It takes no name from the line,
    // so "name" remains part of the message.
    parser.Replies().AddName(u"Ann");
    entry.text = u"/r name message";
    const ChatCommand command = parser.ParseLine();
    EXPECT_EQ(command.kind, ChatCommandKind::Whisper);
    EXPECT_EQ(command.name, u"Ann");
    EXPECT_EQ(command.message, u"name message");
}

TEST(ChatParserTest, EveryPartIsBoundedTo255Characters)
{
    const std::u16string longName(300, u'n');
    const std::u16string longText(300, u'm');
    // The line has 3 + 300 + 1 + 300 = 604 characters; name and message are each cut to 255 on
    // their own.
    const ParsedChatLine parts = ChatParser::SplitLine(u"/w " + longName + u" " + longText);
    EXPECT_EQ(parts.name.size(), 255u);
    EXPECT_EQ(parts.message.size(), 255u);
    // Here the limit holds for the whole line, command and name included. The message is passed
    // before the name, although the line shows it after.
    EXPECT_EQ(ChatParser::FormatLine(u"w", longText, longName).size(), 255u);
}

TEST(ChatParserTest, FormattedLinesQuoteNamesWithSpaces)
{
    EXPECT_EQ(ChatParser::FormatLine(u"w", u"message", u"name 2"), u"/w \"name 2\" message");
    EXPECT_EQ(ChatParser::FormatLine(u"", u"message", u""), u"message");
    EXPECT_EQ(ChatParser::FormatWhisperTo(u"name"), u"/w name ");
    EXPECT_EQ(ChatParser::FormatAll(), u"/a ");
}

TEST(ChatParserTest, TheReplyListKeepsTheTwentyMostRecentNamesOnce)
{
    ChatReplyNameList replies;
    // Fills the list to its limit with A to T, so adding U pushes out A and leaves B in front.
    for (int32_t i = 0; i < 20; ++i)
        replies.AddName(std::u16string(1, static_cast<char16_t>(u'A' + i)));
    replies.AddName(u"U");
    ASSERT_EQ(replies.Names().size(), 20u);
    EXPECT_EQ(replies.Names().front(), u"B");
    // A full list drops its oldest (B) before it moves C to the end.
    replies.AddName(u"C");
    // Dropping B leaves the 19 names C to U. Moving C to the end keeps that number and puts D in
    // front.
    ASSERT_EQ(replies.Names().size(), 19u);
    EXPECT_EQ(replies.Names().front(), u"D");
    EXPECT_EQ(*replies.MostRecent(), u"C");
}

TEST(ChatParserTest, TabCompletesNamesByTheLinesCommand)
{
    struct Case {
        const char* what;
        std::u16string before;
        bool reverse;
        int32_t type;
        std::u16string after;
    };
    // Without reverse the completion steps back, with it forward. Past either end of the audience
    // /w loses its command and name, while /wf goes from Dee round to Eve. "ci" is not listed, so
    // it only becomes Cid without a step; "bob" counts as listed and does step, to Ann. Lines
    // without a name start at the first name with reverse and at the last without.
    const Case cases[] = {
        // /w cycles the audience without wrapping.
        {"w back", u"/w Bob hi", false, 1, u"/w Ann hi"},
        {"w back past the first", u"/w Ann hi", false, 1, u"hi"},
        {"w forward", u"/w Bob hi", true, 1, u"/w Cid hi"},
        {"w forward past the last", u"/w Cid hi", true, 1, u"hi"},
        // A name not listed becomes the closest.
        {"w closest", u"/w ci hi", false, 1, u"/w Cid hi"},
        {"w case", u"/w bob hi", false, 1, u"/w Ann hi"},
        // /wf wraps through the friends, /wr through the replies.
        {"wf wraps", u"/wf Dee yo", false, 1, u"/wf Eve yo"},
        {"wr wraps", u"/wr Rex yo", true, 1, u"/wr Rex yo"},
        // /wa with no allies changes nothing.
        {"wa none", u"/wa Zed yo", false, 1, u"/wa Zed yo"},
        // Audience commands become whispers to the first or last name.
        {"a to whisper", u"/a hello", true, 1, u"/w Ann hello"},
        {"f to whisper", u"/f hello", false, 1, u"/w Eve hello"},
        {"r unchanged", u"/r hello", false, 1, u"/r hello"},
        {"ignore unchanged", u"/ignore Ann", false, 1, u"/ignore Ann"},
        // A plain line in the lobby whispers, in a game goes to all.
        {"lobby plain", u"hello", false, 1, u"/w Cid hello"},
        {"game plain", u"hello", false, 2, u"/a hello"},
    };
    for (const Case& c : cases) {
        // A new entry and parser for each case, as completion rewrites the text. Allies are left
        // unfilled on purpose for the /wa case.
        FakeEntry entry;
        entry.names[ChatNameKind::Audience] = {u"Ann", u"Bob", u"Cid"};
        entry.names[ChatNameKind::Friends] = {u"Dee", u"Eve"};
        ChatParser parser(entry);
        // As the only reply, Rex is his own neighbour, so wrapping returns to him.
        parser.Replies().AddName(u"Rex");
        entry.text = c.before;
        parser.CycleCompletion(c.reverse, c.type);
        EXPECT_EQ(entry.text, c.after) << c.what;
    }
}

TEST(ChatParserTest, APlainLobbyLineWithoutAudienceWhispersAFriendOrStaysAsItIs)
{
    FakeEntry entry;
    ChatParser parser(entry);
    entry.text = u"hi";
    parser.CycleCompletion(false, 1);
    EXPECT_EQ(entry.text, u"hi");
    // The audience is still empty, so the friends are used, with /wf instead of /w, and reverse
    // picks the first of them.
    entry.names[ChatNameKind::Friends] = {u"Dee", u"Eve"};
    parser.CycleCompletion(true, 1);
    EXPECT_EQ(entry.text, u"/wf Dee hi");
}

TEST(ChatParserTest, TheNameDistanceComparesTheTypedLettersWithoutCase)
{
    // Only as many letters as were typed are compared, so a beginning of a name has distance 0. A
    // typed letter beyond the name's end counts as a difference: "xyz" against "Bo" is two wrong
    // letters and one extra, 3.
    EXPECT_EQ(ChatParser::GetNameDistance(u"bo", u"Bob"), 0);
    EXPECT_EQ(ChatParser::GetNameDistance(u"bx", u"Bob"), 1);
    EXPECT_EQ(ChatParser::GetNameDistance(u"xyz", u"Bo"), 3);
    // Nothing typed is equally close to any name.
    EXPECT_EQ(ChatParser::GetNameDistance(u"", u"Bob"), 0);
}

} // namespace
} // namespace Tarv
