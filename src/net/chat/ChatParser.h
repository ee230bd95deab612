#pragma once
// The slash commands of a chat entry: "/w name message" whispers, "/r
// message" answers the last whisper partner, "/a" and "/f" choose the
// audience, "/ignore name" toggles the name on the ignore list. A name
// holding spaces is written in double quotes. The parser splits and builds
// such lines, and completes names with the Tab key; it knows nothing of
// the network.

#include "net/chat/ChatParserCallback.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

// Every part of a chat line holds at most this many characters.
constexpr size_t kChatPartCapacity = 255;

struct ParsedChatLine {
    std::u16string command;
    std::u16string name;
    std::u16string message;
};

enum class ChatCommandKind : int32_t {
    Invalid = 0,
    Help = 1,
    Say = 2,
    All = 3,
    Friends = 4,
    Whisper = 5,
    WhisperAlly = 6,
    WhisperFriend = 7,
    Ignore = 8,
};

struct ChatCommand {
    ChatCommandKind kind = ChatCommandKind::Invalid;
    std::u16string name;
    std::u16string message;
};

// The names whispers came from, oldest first, most recent last.
class ChatReplyNameList {
public:
    static constexpr size_t kCapacity = 20;
    void AddName(std::u16string_view name);
    const std::u16string* MostRecent() const { return names_.empty() ? nullptr : &names_.back(); }
    const std::vector<std::u16string>& Names() const { return names_; }

private:
    std::vector<std::u16string> names_;
};

class ChatParser {
public:
    explicit ChatParser(ChatParserCallback& entry) : entry_(entry) {}

    static ParsedChatLine SplitLine(std::u16string_view line);
    // w, wf, wa, wr and ignore (in any case): commands followed by a name.
    static bool IsNamedCommand(std::u16string_view command);
    static std::u16string FormatLine(std::u16string_view command, std::u16string_view message,
                                     std::u16string_view name);
    static std::u16string FormatWhisperTo(std::u16string_view name) { return FormatLine(u"w", u"", name); }
    static std::u16string FormatAll() { return FormatLine(u"a", u"", u""); }
    // How far a typed name is from a listed one: the case-blind edit
    // distance between the typed name and as many of the listed name's
    // first letters, so "bo" is nearest "Bob".
    static int32_t GetNameDistance(std::u16string_view typed, std::u16string_view listed);

    // The command of the entry's current text.
    ChatCommand ParseLine() const;
    // The Tab key. The lobby's entry is type 1, the game's type 2.
    void CycleCompletion(bool reverse, int32_t entryType);

    ChatReplyNameList& Replies() { return replies_; }

private:
    ChatParserNameVector Names(ChatNameKind kind) const;
    void CycleName(const ParsedChatLine& line, ChatNameKind kind, bool wrap, bool reverse);

    ChatParserCallback& entry_;
    ChatReplyNameList replies_;
};

} // namespace Tarv
