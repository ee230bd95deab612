#pragma once
// What the online lobby's chat entry does, apart from the widget that
// shows it: the text typed (at most 199 characters), Enter and Tab, the
// whisper opened from a player list, and the received lines it formats for
// the lobby's chat windows. It sends through the lobby client and answers
// the parser's questions from the client's lists.

#include "net/chat/ChatFormatter.h"
#include "net/chat/ChatParser.h"
#include "net/chat/IgnoreList.h"
#include "net/lobby/QORClient.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tarv {

class QORChatEntry final : private ChatParserCallback {
public:
    static constexpr size_t kTextCapacity = 199;

    QORChatEntry(QORClient& client, IgnoreList& ignores, const ChatFormatter& formatter);

    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string_view text) { SetChatText(text); }

    // Enter: runs the typed line and empties the entry. An ignore command
    // gives its notice line.
    std::optional<FormattedChatLine> Enter();
    // Tab, with the modifier held as the reverse flag.
    void Tab(bool reverse) { parser_.CycleCompletion(reverse, 1); }
    void OpenWhisperTo(std::u16string_view name) { SetChatText(ChatParser::FormatWhisperTo(name)); }

    // A lobby chat line received: none from an ignored sender; a received
    // whisper makes its sender the partner of the next /r.
    std::optional<FormattedChatLine> ReceiveChatLine(std::u16string_view sender, std::u16string_view text,
                                                     int32_t kind);
    // Other players' channel joins and leaves, while the setting
    // QorShowChannelPlayerChanges is on.
    std::optional<FormattedChatLine> ChannelPlayerChanged(std::u16string_view name, bool added) const;
    // Friends' changes, while the setting QorShowFriendChanges is on.
    std::optional<FormattedChatLine> FriendStatusChanged(const QORPlayerInfo& before, const QORPlayerInfo& after) const;

    ChatParser& Parser() { return parser_; }

private:
    std::u16string GetChatText() override { return text_; }
    void SetChatText(std::u16string_view text) override { text_ = text.substr(0, kTextCapacity); }
    void GetChatNames(ChatNameKind kind, ChatParserNameVector& names) override;

    QORClient& client_;
    IgnoreList& ignores_;
    const ChatFormatter& formatter_;
    ChatParser parser_;
    std::u16string text_;
};

} // namespace Tarv
