/*
 * Connects the lobby's chat text to the parser, the ignore list, the formatter and the lobby
 * client. Typed text goes from Enter through ParseLine to either the ignore list or the client.
 * Received events go the other way, through the ignore list or a setting to the formatter, and
 * yield no value when there is nothing to show. The parser calls back into this object for its
 * text and names.
 */
#include "net/chat/QORChatEntry.h"

#include "files/Settings.h"

namespace Tarv {

namespace {

constexpr int32_t kLobbyChatReceivedWhisper = 6;

std::optional<FormattedChatLine> Shown(FormattedChatLine line)
{
    if (line.IsEmpty())
        return std::nullopt;
    return line;
}

} // namespace

// The parser keeps a reference to this object, so the entry must stay where it was made: a copy's
// parser would still work on the original's text.
QORChatEntry::QORChatEntry(QORClient& client, IgnoreList& ignores, const ChatFormatter& formatter)
    : client_(client), ignores_(ignores), formatter_(formatter), parser_(*this)
{
}

std::optional<FormattedChatLine> QORChatEntry::Enter()
{
    const ChatCommand command = parser_.ParseLine();
    // Only after ParseLine, which reads this text; the command holds its own copies.
    text_.clear();
    std::optional<FormattedChatLine> notice;
    // Handled before the connection test, so the ignore list can be changed while offline.
    if (command.kind == ChatCommandKind::Ignore && !command.name.empty()) {
        const bool added = ignores_.Toggle(command.name);
        notice = formatter_.IgnoreNameChanged(added, command.name);
    }
    if (!client_.IsConnected() || command.message.empty())
        return notice;
    switch (command.kind) {
    case ChatCommandKind::Say: client_.SendChatMessage(kLobbyChatChannel, u"", command.message); break;
    case ChatCommandKind::Friends: client_.SendChatMessage(kLobbyChatFriends, u"", command.message); break;
    // Also serves /r, which the parser has already turned into a whisper with the partner's name.
    case ChatCommandKind::Whisper:
    case ChatCommandKind::WhisperFriend:
        client_.SendChatMessage(kLobbyChatWhisper, command.name, command.message);
        break;
    default: break;
    }
    return notice;
}

std::optional<FormattedChatLine> QORChatEntry::ReceiveChatLine(std::u16string_view sender, std::u16string_view text,
                                                               int32_t kind)
{
    // Tested before the reply list is touched, so an ignored whisperer does not become the partner
    // of the next /r.
    if (ignores_.Find(sender) >= 0)
        return std::nullopt;
    if (kind == kLobbyChatReceivedWhisper)
        parser_.Replies().AddName(sender);
    return Shown(formatter_.LobbyChat(kind, sender, text));
}

std::optional<FormattedChatLine> QORChatEntry::ChannelPlayerChanged(std::u16string_view name, bool added) const
{
    if (name.empty() || !GetSettings().GetBool(kSettingQorShowChannelPlayerChanges))
        return std::nullopt;
    return Shown(formatter_.ChannelPlayer(added, name));
}

std::optional<FormattedChatLine> QORChatEntry::FriendStatusChanged(const QORPlayerInfo& before,
                                                                   const QORPlayerInfo& after) const
{
    if (!GetSettings().GetBool(kSettingQorShowFriendChanges))
        return std::nullopt;
    return Shown(formatter_.FriendStatus(before, after));
}

// Appends in the client's order, which is the order Tab steps through. Allies get no names here,
// so completing /wa leaves the text unchanged.
void QORChatEntry::GetChatNames(ChatNameKind kind, ChatParserNameVector& names)
{
    if (kind == ChatNameKind::Audience) {
        for (const std::u16string& name : client_.ChannelPlayers())
            if (name != client_.SelectedPlayer())
                names.push_back(name);
    } else if (kind == ChatNameKind::Friends) {
        for (const QORPlayerInfo& info : client_.FriendStatuses())
            if (info.loggedIn)
                names.push_back(info.name);
    }
}

} // namespace Tarv
