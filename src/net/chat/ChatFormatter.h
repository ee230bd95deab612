#pragma once
// Turns chat events of the online lobby and of the game into display
// lines: a text built from a string-table template and the colour of the
// line's kind. Names and texts from other players and from the service are
// filled into the template as values, never used as formats, and their
// control characters are shown as spaces so they cannot steer the screen.
// A template that does not take its arguments (a damaged string table) is
// replaced by a plain format of the program's own.

#include "foundation/math/Color.h"
#include "net/lobby/QORRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

enum class ChatLineKind : int32_t {
    JoinedChannel,
    // The lobby chat kinds 0 to 7, in order.
    SentChannelMessage,
    ReceivedChannelMessage,
    SentFriendMessage,
    ReceivedFriendMessage,
    SentWhisper,
    SentWhisperFailed,
    ReceivedWhisper,
    ReceivedServerMessage,
    ChannelAddPlayer,
    ChannelRemovePlayer,
    FriendLoggedIn,
    FriendLoggedOut,
    FriendChangedChannel,
    GameSentToAll,
    GameSentToAllies,
    GameSentToOne,
    GameSentToOneAlly,
    GameReceivedToAll,
    GameReceivedToAllies,
    GameReceivedToOne,
    GameReceivedToOneAlly,
    GameSetupChanged,
    IgnoreNameAdded,
    IgnoreNameRemoved,
    Count,
};

// The in-game chat's send-to kinds that have lines.
constexpr int32_t kGameChatToAll = 2;
constexpr int32_t kGameChatToAllies = 3;
constexpr int32_t kGameChatToOne = 5;
constexpr int32_t kGameChatToOneAlly = 6;

struct FormattedChatLine {
    std::u16string text;
    Color color;
    // No line at all (an unknown kind).
    bool IsEmpty() const { return text.empty(); }
};

// The colour of each kind of line: the chat colours of the HUD's colour
// table, which lives above this layer.
class ChatColorCallback {
public:
    virtual Color GetChatColor(ChatLineKind kind) const = 0;

protected:
    ~ChatColorCallback() = default;
};

class ChatFormatter {
public:
    // Without colours every line is opaque white.
    explicit ChatFormatter(const ChatColorCallback* colors = nullptr) : colors_(colors) {}
    virtual ~ChatFormatter() = default;

    FormattedChatLine JoinedChannel(std::u16string_view channel, std::u16string_view player) const;
    // Lobby chat kinds 0 to 7; any other gives an empty line.
    FormattedChatLine LobbyChat(int32_t kind, std::u16string_view player, std::u16string_view text) const;
    FormattedChatLine ChannelPlayer(bool added, std::u16string_view player) const;
    // A friend's change from one record to the next: logged in, logged out
    // or another channel; an empty line when none of those changed.
    FormattedChatLine FriendStatus(const QORPlayerInfo& before, const QORPlayerInfo& after) const;
    // The in-game lines by send-to kind: to all and to allies name the
    // sender, to one and to one ally the sender and the receiver.
    FormattedChatLine GameMessage(bool sent, int32_t sendTo, std::u16string_view from, std::u16string_view to,
                                  std::u16string_view text) const;
    FormattedChatLine GameSetupChanged() const;
    FormattedChatLine IgnoreNameChanged(bool added, std::u16string_view name) const;

    static const char16_t* TemplateId(ChatLineKind kind);
    // The text as it may be shown: each control character a space.
    static std::u16string Showable(std::u16string_view text);

private:
    template <class... Args>
    FormattedChatLine Line(ChatLineKind kind, const Args&... args) const;

    const ChatColorCallback* colors_;
};

} // namespace Tarv
