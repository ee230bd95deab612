#pragma once
// What a chat parser asks of its text entry: the entry's text, and the
// names the Tab key completes from.

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {

using ChatParserNameVector = std::vector<std::u16string>;

// The kinds of names completion cycles through.
enum class ChatNameKind : int32_t { Audience = 0, Allies = 1, Friends = 2, Replies = 3 };

class ChatParserCallback {
public:
    virtual std::u16string GetChatText() = 0;
    virtual void SetChatText(std::u16string_view text) = 0;
    // The names of the kind (never asked for the replies, which the parser
    // keeps itself).
    virtual void GetChatNames(ChatNameKind kind, ChatParserNameVector& names) = 0;

protected:
    ~ChatParserCallback() = default;
};

} // namespace Tarv
