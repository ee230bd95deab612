// Chat lines as shown: templates from the string table filled with names
// and texts as values, and what the lobby's chat entry does with them.

#include "net/chat/QORChatEntry.h"

#include "archive/FileArchiveSystem.h"
#include "files/StringSystem.h"
#include "support/LobbyTesting.h"
#include "support/RecordingLobbySockets.h"
#include "support/RenderTesting.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tarv::TestKit {
namespace {

// The English table of these tests: a template per kind but one, and one
// that asks for a number where a name comes.
std::string StringTable()
{
    // The ids are what the formatter looks up, the values are made up for these tests. Conversions
    // are filled left to right, so a line to one player takes sender, target and text in that
    // order. The received whisper has %d where its text comes; with %s there, the row for kind 6
    // below would expect "Bob whispers psst" and no longer show the fallback.
    const std::pair<const char*, const char*> entries[] = {
        {"IDSChatFormatQORJoinedChannel", "%s joined channel %s."},
        {"IDSChatFormatQORSentChannelMessage", "<%s> %s"},
        {"IDSChatFormatQORReceivedChannelMessage", "[%s] %s"},
        {"IDSChatFormatQORSentFriendMessage", "To friends, %s: %s"},
        {"IDSChatFormatQORReceivedFriendMessage", "Friend %s: %s"},
        {"IDSChatFormatQORSentWhisper", "To %s: %s"},
        {"IDSChatFormatQORSentWhisperFailed", "%s is not here (%s)"},
        {"IDSChatFormatQORReceivedWhisper", "%s whispers %d"},
        {"IDSChatFormatQORChannelAddPlayer", "%s arrives."},
        {"IDSChatFormatQORChannelRemovePlayer", "%s leaves."},
        {"IDSChatFormatQORFriendLoggedIn", "%s is online in %s."},
        {"IDSChatFormatQORFriendLoggedOut", "%s went offline."},
        {"IDSChatFormatQORFriendChangedChannel", "%s moved to %s."},
        {"IDSChatFormatGameMessageSentSendToAll", "(All) %s: %s"},
        {"IDSChatFormatGameMessageSentSendToAllies", "(Allies) %s: %s"},
        {"IDSChatFormatGameMessageSentSendToOne", "%s to %s: %s"},
        {"IDSChatFormatGameMessageSentSendToOneAlly", "%s to ally %s: %s"},
        {"IDSChatFormatGameMessageReceivedSendToAll", "%s: %s"},
        {"IDSChatFormatGameMessageReceivedSendToAllies", "%s (allies): %s"},
        {"IDSChatFormatGameMessageReceivedSendToOne", "%s whispers to %s: %s"},
        {"IDSChatFormatGameMessageReceivedSendToOneAlly", "%s whispers to ally %s: %s"},
        {"IDSChatFormatGameSetupChanged", "The game setup changed."},
        {"IDSChatFormatIgnoreNameAdded", "Ignoring %s."},
        {"IDSChatFormatIgnoreNameRemoved", "No longer ignoring %s."},
    };
    // The file starts with a UTF-8 byte order mark. The hex escape ends only because T is no hex
    // digit; a word starting with A to F would be swallowed by it. The count comes from the array,
    // so an added template keeps NumStrings right.
    std::string table = "\xEF\xBB\xBFTXT\r\nNumStrings " + std::to_string(std::size(entries)) + "\r\n";
    // Values are written between quotes without escaping, so the templates above contain no double
    // quote.
    for (const auto& [id, value] : entries)
        table += std::string("StringInfo\r\n\tID \"") + id + "\"\r\n\tValue \"" + value + "\"\r\n";
    return table;
}

class ChatFormatterTest : public ::testing::Test {
protected:
    // The string system is shared by the whole process, so the fixture swaps its contents instead
    // of owning one. The formatter member already exists when this body runs, and the tests rely
    // on it finding templates loaded afterwards.
    ChatFormatterTest()
    {
        // The file has to be in place before Reload, which would otherwise not find this table.
        root.AddFile("String/English.str", StringTable());
        GetStringSystem().Reload();
    }
    // A destructor's body runs before the members go, so the data root still exists here.
    // Reloading after the removal keeps these templates from staying in the shared string system
    // for later tests.
    ~ChatFormatterTest() override
    {
        root.RemoveFile("String/English.str");
        GetStringSystem().Reload();
    }

    // Declared before the root, this is constructed first and destroyed last, so it covers both
    // Reload calls, the one in the constructor and the one in the destructor.
    ScopedEnvironment language{"DRAVIX_LANGUAGE", std::nullopt};
    ScopedDataRoot root;
    ChatFormatter formatter;
};

// Cuts each UTF-16 unit down to one char, which is faithful for ASCII only. The expected texts
// here are ASCII; a name beyond it would need a comparison in UTF-16.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

TEST_F(ChatFormatterTest, EachKindOfLineFillsItsTemplate)
{
    // Three states of one friend: not logged in by default, in Main, and in Side. FriendStatus is
    // given pairs of them as before and after, and the difference picks the template; two equal
    // states give an empty line.
    QORPlayerInfo offline, online, elsewhere;
    offline.name = online.name = elsewhere.name = u"Bob";
    online.loggedIn = elsewhere.loggedIn = true;
    online.channel = u"Main";
    elsewhere.channel = u"Side";
    // The first argument of LobbyChat picks the template; 8 is past the last kind and gives an
    // empty text. GameMessage takes the Sent templates for true and the Received ones for false,
    // and its target shows only in the two ToOne kinds, so the others pass an empty one. Its kind
    // 4 is out of range and is empty too.
    const std::pair<FormattedChatLine, const char*> table[] = {
        {formatter.JoinedChannel(u"Main", u"Ann"), "Main joined channel Ann."},
        {formatter.LobbyChat(0, u"Ann", u"hi"), "<Ann> hi"},
        {formatter.LobbyChat(1, u"Bob", u"hi"), "[Bob] hi"},
        {formatter.LobbyChat(2, u"Ann", u"yo"), "To friends, Ann: yo"},
        {formatter.LobbyChat(3, u"Bob", u"yo"), "Friend Bob: yo"},
        {formatter.LobbyChat(4, u"Bob", u"psst"), "To Bob: psst"},
        {formatter.LobbyChat(5, u"Nobody", u"psst"), "Nobody is not here (psst)"},
        // A template asking for a number is not used: the program's own.
        {formatter.LobbyChat(6, u"Bob", u"psst"), "Bob: psst"},
        // No template at all: the table's fallback text.
        {formatter.LobbyChat(7, u"Server", u"restart"), "String Not Found"},
        {formatter.LobbyChat(8, u"Bob", u"x"), ""},
        {formatter.ChannelPlayer(true, u"Cid"), "Cid arrives."},
        {formatter.ChannelPlayer(false, u"Cid"), "Cid leaves."},
        {formatter.FriendStatus(offline, online), "Bob is online in Main."},
        {formatter.FriendStatus(online, offline), "Bob went offline."},
        {formatter.FriendStatus(online, elsewhere), "Bob moved to Side."},
        {formatter.FriendStatus(online, online), ""},
        {formatter.GameMessage(true, kGameChatToAll, u"Ann", u"", u"gg"), "(All) Ann: gg"},
        {formatter.GameMessage(true, kGameChatToAllies, u"Ann", u"", u"go"), "(Allies) Ann: go"},
        {formatter.GameMessage(true, kGameChatToOne, u"Ann", u"Bob", u"hi"), "Ann to Bob: hi"},
        {formatter.GameMessage(true, kGameChatToOneAlly, u"Ann", u"Cid", u"hi"), "Ann to ally Cid: hi"},
        {formatter.GameMessage(false, kGameChatToAll, u"Bob", u"", u"gg"), "Bob: gg"},
        {formatter.GameMessage(false, kGameChatToAllies, u"Bob", u"", u"go"), "Bob (allies): go"},
        {formatter.GameMessage(false, kGameChatToOne, u"Bob", u"Ann", u"hi"), "Bob whispers to Ann: hi"},
        {formatter.GameMessage(false, kGameChatToOneAlly, u"Bob", u"Ann", u"hi"), "Bob whispers to ally Ann: hi"},
        {formatter.GameMessage(false, 4, u"Bob", u"Ann", u"hi"), ""},
        {formatter.GameSetupChanged(), "The game setup changed."},
        {formatter.IgnoreNameChanged(true, u"Troll"), "Ignoring Troll."},
        {formatter.IgnoreNameChanged(false, u"Troll"), "No longer ignoring Troll."},
    };
    for (const auto& [line, expected] : table)
        EXPECT_EQ(Narrow(line.text), expected);
}

TEST_F(ChatFormatterTest, NamesAndTextsAreValuesAndTheirControlCharactersAreNotShown)
{
    // A peer's text full of conversions stays text; an escape sequence and a
    // line break become spaces.
    EXPECT_EQ(Narrow(formatter.LobbyChat(1, u"%s%n%d", u"%s %x %n").text), "[%s%n%d] %s %x %n");
    // One space replaces one control character, so CR and LF leave two between "line" and "break".
    // The escape character goes but its "[2J" stays as harmless text, and U+009B, a control
    // character above the ASCII range, is replaced as well, which leaves the space at the end.
    EXPECT_EQ(Narrow(formatter.LobbyChat(1, u"B\x1B[2Job", u"line\r\nbreak\u009B").text), "[B [2Job] line  break ");
}

TEST_F(ChatFormatterTest, EveryLineTakesTheColourOfItsKind)
{
    class Colors final : public ChatColorCallback {
    public:
        Color GetChatColor(ChatLineKind kind) const override
        {
            // Puts the kind's number into the red channel, so a test can read back which kind the
            // formatter asked for: kind 7 comes out as 0.07.
            return {static_cast<float>(kind) / 100.0f, 0.0f, 0.0f, 1.0f};
        }
    } colors;
    // The formatter gets a pointer to the callback, so colors is declared first and outlives it.
    const ChatFormatter colored(&colors);
    // Lobby chat number 6 is line kind 7, and the notice of an added ignore is 23: the two
    // numberings differ. Inserting a value into ChatLineKind shifts these numbers.
    EXPECT_FLOAT_EQ(colored.LobbyChat(6, u"Bob", u"x").color.red, 0.07f);
    EXPECT_FLOAT_EQ(colored.IgnoreNameChanged(true, u"x").color.red, 0.23f);
    // The fixture's formatter has no callback and falls back to a colour of its own, here with
    // full green.
    EXPECT_FLOAT_EQ(formatter.GameSetupChanged().color.green, 1.0f);
}

// The lobby's chat entry on a client whose sends are recorded.
class QORChatEntryTest : public ChatFormatterTest {
protected:
    QORChatEntryTest()
    {
        client.Connect(7000, 0);
        client.Update();
        // Forgets what connecting itself sent, so that a test finds only messages it caused.
        sockets.sent.clear();
    }

    // The chat messages sent: target, text and kind of each.
    std::vector<std::u16string> SentChat() const
    {
        // Messages whose first integer is not 13 are skipped. The offsets follow from the field
        // sizes in two-byte characters: the text starts at 8 and has 201, 8 + 402 = 410; the
        // target has 21, 410 + 42 = 452, where the kind is. A whisper to Bob reads "Bob|psst|2".
        std::vector<std::u16string> lines;
        for (const auto& bytes : sockets.sent) {
            WireReader in(bytes);
            if (in.Int(0) == 13)
                lines.push_back(FormatString(u"%s|%s|%d", in.Text(410, 21), in.Text(8, 201), in.Int(452)));
        }
        return lines;
    }

    // The order matters: the client is built from the listener and the sockets, and the entry from
    // the client and the ignore list, so each is declared after what it uses and destroyed before
    // it.
    RecordingLobbySockets sockets;
    LoggingLobbyListener listener;
    QORClient client{listener, sockets};
    IgnoreList ignores;
    QORChatEntry entry{client, ignores, formatter};
};

TEST_F(QORChatEntryTest, EnterSendsTheCommandsThatGoToTheLobbyAndEmptiesTheEntry)
{
    // A null second value means that nothing may be sent: game commands, help, an unknown command
    // and a whisper without a message. The last number is the kind, 0 for the channel, 1 for
    // friends and 2 for a whisper, which /w and /wf share.
    const std::pair<const char16_t*, const char16_t*> typed[] = {
        {u"hello", u"|hello|0"},         {u"/f hi friends", u"|hi friends|1"}, {u"/w Bob psst", u"Bob|psst|2"},
        {u"/wf Dee yo", u"Dee|yo|2"},   {u"/a everyone", nullptr},            {u"/wa Ally x", nullptr},
        {u"/?", nullptr},               {u"/dance", nullptr},                 {u"/w Bob", nullptr},
    };
    for (const auto& [line, sent] : typed) {
        // Cleared for each line, or a message of an earlier case would count for this one.
        sockets.sent.clear();
        entry.SetText(line);
        EXPECT_FALSE(entry.Enter().has_value());
        EXPECT_EQ(entry.Text(), u"");
        EXPECT_EQ(SentChat(), sent ? std::vector<std::u16string>{sent} : std::vector<std::u16string>{})
            << Narrow(line);
    }
}

TEST_F(QORChatEntryTest, IgnoreTogglesTheNameWithItsNoticeAndSendsNothing)
{
    entry.SetText(u"/ignore Troll");
    std::optional<FormattedChatLine> notice = entry.Enter();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(Narrow(notice->text), "Ignoring Troll.");
    // The search ignores case, and 0 is the index of the first name, not a failure; a missing name
    // gives -1.
    EXPECT_EQ(ignores.Find(u"troll"), 0);
    // The ignored sender's lines are dropped.
    EXPECT_FALSE(entry.ReceiveChatLine(u"TROLL", u"spam", 1).has_value());
    // The same command again takes the name off, so after it the sender's lines come through.
    entry.SetText(u"/ignore Troll");
    notice = entry.Enter();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(Narrow(notice->text), "No longer ignoring Troll.");
    EXPECT_TRUE(SentChat().empty());
    EXPECT_TRUE(entry.ReceiveChatLine(u"Troll", u"hi", 1).has_value());
}

TEST_F(QORChatEntryTest, AReceivedWhisperMakesItsSenderTheTargetOfTheNextReply)
{
    // Kind 6, a received whisper, records Bob for /r. The channel line of kind 1 from Cid comes
    // later but must not replace him.
    ASSERT_TRUE(entry.ReceiveChatLine(u"Bob", u"psst", 6).has_value());
    ASSERT_TRUE(entry.ReceiveChatLine(u"Cid", u"hello all", 1).has_value());
    entry.SetText(u"/r back at you");
    entry.Enter();
    EXPECT_EQ(SentChat(), std::vector<std::u16string>{u"Bob|back at you|2"});
}

TEST_F(QORChatEntryTest, ALineTypedWhileTheLobbyIsDownIsNeitherSentNorKept)
{
    client.Disconnect();
    // Cleared after Disconnect, so that anything sent while closing is not taken for the typed
    // line.
    sockets.sent.clear();
    entry.SetText(u"hello");
    entry.Enter();
    EXPECT_TRUE(sockets.sent.empty());
    EXPECT_EQ(entry.Text(), u"");
}

TEST_F(QORChatEntryTest, TheEntryHoldsAtMost199CharactersAndOpensWhispers)
{
    entry.SetText(std::u16string(300, u'x'));
    EXPECT_EQ(entry.Text().size(), 199u);
    // Replaces the 199 characters already there. The name is quoted because of its space, and the
    // blank at the end lets the message be typed directly.
    entry.OpenWhisperTo(u"Big Al");
    EXPECT_EQ(entry.Text(), u"/w \"Big Al\" ");
}

TEST_F(QORChatEntryTest, FriendAndChannelChangesAreShownOnlyWhileTheirSettingsAreOn)
{
    // The default state is logged out, so this pair is a real login that yields a line. Without a
    // change, the hidden case would pass whatever the setting was.
    QORPlayerInfo before, after;
    after.name = u"Bob";
    after.loggedIn = true;
    {
        ScopedSetting show(kSettingQorShowFriendChanges, true);
        EXPECT_TRUE(entry.FriendStatusChanged(before, after).has_value());
    }
    {
        ScopedSetting hide(kSettingQorShowFriendChanges, false);
        EXPECT_FALSE(entry.FriendStatusChanged(before, after).has_value());
    }
    ScopedSetting hide(kSettingQorShowChannelPlayerChanges, false);
    EXPECT_FALSE(entry.ChannelPlayerChanged(u"Cid", true).has_value());
}

TEST(IgnoreListTest, TogglingANameTwiceLeavesTheListAsItWasAndWritesTheFileEachTime)
{
    IgnoreList list;
    // Starts without a file, so the counts read below can only come from this list's own writes.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(std::filesystem::path(std::u16string(IgnoreList::FilePath())));
    const auto savedCount = [] {
        // Stays -1 if the file cannot be opened, which tells a missing file from a saved empty
        // list.
        int32_t count = -1;
        FileArchiveSystem& files = GetFileArchiveSystem();
        if (FileArchive* archive = files.OpenForRead(IgnoreList::FilePath(), false)) {
            archive->ReadInt(u"nameCount", count);
            files.Close(archive);
        }
        return count;
    };
    list.Add(u"Keep");
    EXPECT_TRUE(list.Toggle(u"Troll"));
    EXPECT_EQ(savedCount(), 2);
    // Matches "Troll" in spite of the case and removes it. Toggle returns true when it added the
    // name and false when it removed it.
    EXPECT_FALSE(list.Toggle(u"tRoLl"));
    EXPECT_EQ(savedCount(), 1);
    EXPECT_EQ(list.Names(), std::vector<std::u16string>{u"Keep"});
    EXPECT_EQ(list.Find(u"nobody"), -1);
}

} // namespace
} // namespace Tarv::TestKit
