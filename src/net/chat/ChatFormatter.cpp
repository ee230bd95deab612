/*
 * Builds one display line, with its colour, for a chat event. Each event method picks a
 * ChatLineKind and passes its values to Line, which looks up the kind's template, fills in the
 * values and sets the colour. The values pass through Showable on the way, so the event methods
 * hand over raw text. LobbyChat and GameMessage reach their kinds by arithmetic, which makes the
 * order of ChatLineKind part of the logic here. An event that has no line comes back as an empty
 * FormattedChatLine.
 */
#include "net/chat/ChatFormatter.h"

#include "files/StringSystem.h"
#include "foundation/text/Format.h"

namespace Tarv {

namespace {

// The program's own formats, by the number of values, for a template that
// does not take them.
constexpr std::u16string_view kFallbacks[] = {u"", u"%s", u"%s: %s", u"%s > %s: %s"};

// True below the space, tab and line feed included, and from 0x7F to 0x9F; 0x20 and 0xA0 are
// already outside.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

const char16_t* ChatFormatter::TemplateId(ChatLineKind kind)
{
    // Indexed by the kind's value, so the entries must stand in the order of ChatLineKind.
    static constexpr const char16_t* kIds[] = {
        u"IDSChatFormatQORJoinedChannel",
        u"IDSChatFormatQORSentChannelMessage",
        u"IDSChatFormatQORReceivedChannelMessage",
        u"IDSChatFormatQORSentFriendMessage",
        u"IDSChatFormatQORReceivedFriendMessage",
        u"IDSChatFormatQORSentWhisper",
        u"IDSChatFormatQORSentWhisperFailed",
        u"IDSChatFormatQORReceivedWhisper",
        u"IDSChatFormatQORReceivedServerMessage",
        u"IDSChatFormatQORChannelAddPlayer",
        u"IDSChatFormatQORChannelRemovePlayer",
        u"IDSChatFormatQORFriendLoggedIn",
        u"IDSChatFormatQORFriendLoggedOut",
        u"IDSChatFormatQORFriendChangedChannel",
        u"IDSChatFormatGameMessageSentSendToAll",
        u"IDSChatFormatGameMessageSentSendToAllies",
        u"IDSChatFormatGameMessageSentSendToOne",
        u"IDSChatFormatGameMessageSentSendToOneAlly",
        u"IDSChatFormatGameMessageReceivedSendToAll",
        u"IDSChatFormatGameMessageReceivedSendToAllies",
        u"IDSChatFormatGameMessageReceivedSendToOne",
        u"IDSChatFormatGameMessageReceivedSendToOneAlly",
        u"IDSChatFormatGameSetupChanged",
        u"IDSChatFormatIgnoreNameAdded",
        u"IDSChatFormatIgnoreNameRemoved",
    };
    // Catches a kind added without its id, or an id without its kind, but not two entries that are
    // swapped. Count is one past the end and must not be passed as a kind.
    static_assert(std::size(kIds) == static_cast<size_t>(ChatLineKind::Count));
    return kIds[static_cast<size_t>(kind)];
}

std::u16string ChatFormatter::Showable(std::u16string_view text)
{
    std::u16string shown(text);
    // One character is replaced by one space, so the length stays the same and runs are not
    // merged.
    for (char16_t& c : shown)
        if (IsControl(c))
            c = u' ';
    return shown;
}

template <class... Args>
FormattedChatLine ChatFormatter::Line(ChatLineKind kind, const Args&... args) const
{
    FormattedChatLine line;
    const char16_t* format = GetStringSystem().GetString(TemplateId(kind));
    // The number of values selects the fallback: two values take "%s: %s". The table ends at
    // three, so a line with four values needs a new entry there first.
    line.text = FormatStringChecked(format, kFallbacks[sizeof...(Args)], Showable(args)...);
    if (colors_)
        line.color = colors_->GetChatColor(kind);
    else
        line.color.SetToNamedColor(NamedColor::White);
    return line;
}

FormattedChatLine ChatFormatter::JoinedChannel(std::u16string_view channel, std::u16string_view player) const
{
    return Line(ChatLineKind::JoinedChannel, channel, player);
}

FormattedChatLine ChatFormatter::LobbyChat(int32_t kind, std::u16string_view player, std::u16string_view text) const
{
    // Must come before the cast, since a larger number would land on kinds that are not lobby
    // chat.
    if (kind < 0 || kind > 7)
        return {};
    // Lobby kind 0 is SentChannelMessage, whose value is 1; so kind 6 becomes 7, ReceivedWhisper.
    return Line(static_cast<ChatLineKind>(static_cast<int32_t>(ChatLineKind::SentChannelMessage) + kind), player,
                text);
}

FormattedChatLine ChatFormatter::ChannelPlayer(bool added, std::u16string_view player) const
{
    return Line(added ? ChatLineKind::ChannelAddPlayer : ChatLineKind::ChannelRemovePlayer, player);
}

FormattedChatLine ChatFormatter::FriendStatus(const QORPlayerInfo& before, const QORPlayerInfo& after) const
{
    // Login changes are tested before the channel, so a friend who logs in on another channel
    // gives the login line alone.
    if (!before.loggedIn && after.loggedIn)
        return Line(ChatLineKind::FriendLoggedIn, after.name, after.channel);
    if (before.loggedIn && !after.loggedIn)
        return Line(ChatLineKind::FriendLoggedOut, after.name, after.channel);
    if (before.channel != after.channel)
        return Line(ChatLineKind::FriendChangedChannel, after.name, after.channel);
    return {};
}

FormattedChatLine ChatFormatter::GameMessage(bool sent, int32_t sendTo, std::u16string_view from,
                                             std::u16string_view to, std::u16string_view text) const
{
    // The sent and the received kinds are two groups of four in the same order. A received message
    // to one player is 18 + 2 = 20, GameReceivedToOne.
    const int32_t first = static_cast<int32_t>(sent ? ChatLineKind::GameSentToAll : ChatLineKind::GameReceivedToAll);
    switch (sendTo) {
    case kGameChatToAll: return Line(static_cast<ChatLineKind>(first), from, text);
    case kGameChatToAllies: return Line(static_cast<ChatLineKind>(first + 1), from, text);
    case kGameChatToOne: return Line(static_cast<ChatLineKind>(first + 2), from, to, text);
    case kGameChatToOneAlly: return Line(static_cast<ChatLineKind>(first + 3), from, to, text);
    default: return {};
    }
}

FormattedChatLine ChatFormatter::GameSetupChanged() const
{
    return Line(ChatLineKind::GameSetupChanged);
}

FormattedChatLine ChatFormatter::IgnoreNameChanged(bool added, std::u16string_view name) const
{
    return Line(added ? ChatLineKind::IgnoreNameAdded : ChatLineKind::IgnoreNameRemoved, name);
}

} // namespace Tarv
