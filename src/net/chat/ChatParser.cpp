/*
 * Splits a typed chat line into command, name and message, turns it into a ChatCommand, and
 * rewrites the entry's text when Tab completes a name. ParseLine and CycleCompletion both start
 * from SplitLine on the entry's current text, and completion writes its result back through
 * FormatLine. No position is kept between two Tab presses: the name standing in the text is the
 * position. The reply names are stored here, while the other lists are fetched from the entry
 * again for each use.
 */
#include "net/chat/ChatParser.h"

#include "foundation/text/CaseMapping.h"
#include "foundation/text/WideString.h"

#include <algorithm>
#include <numeric>

namespace Tarv {

namespace {

void AppendBounded(std::u16string& part, char16_t c)
{
    if (part.size() < kChatPartCapacity)
        part.push_back(c);
}

void AppendBounded(std::u16string& part, std::u16string_view text)
{
    // The inner min keeps the unsigned subtraction from wrapping if the part were ever over the
    // limit. A part of 250 characters takes 5 more.
    part.append(text.substr(0, kChatPartCapacity - std::min(part.size(), kChatPartCapacity)));
}

bool IsCommand(std::u16string_view command, std::u16string_view name)
{
    return EqualsNoCase(command, name);
}

} // namespace

void ChatReplyNameList::AddName(std::u16string_view name)
{
    if (names_.size() >= kCapacity)
        names_.erase(names_.begin());
    // A name already listed is taken out and added again at the end, so it is not held twice and
    // MostRecent finds it. The comparison is exact, case included.
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end())
        names_.erase(found);
    names_.emplace_back(name.substr(0, kChatPartCapacity));
}

// Walks the line once, the mode telling which part the next character belongs to. The line /w "Al
// Bo" hi gives the command w, the name Al Bo and the message hi. Text without a leading slash is
// all message.
ParsedChatLine ChatParser::SplitLine(std::u16string_view line)
{
    enum class Mode { Command, Name, Message };
    ParsedChatLine parts;
    Mode mode = Mode::Message;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (i == 0 && c == u'/') {
            mode = Mode::Command;
        } else if (mode == Mode::Command) {
            if (c == u' ')
                mode = IsNamedCommand(parts.command) ? Mode::Name : Mode::Message;
            else
                AppendBounded(parts.command, c);
        } else if (mode == Mode::Name) {
            // The opening quote is kept in the name during the scan as the mark that spaces belong
            // to it and that the next quote ends it.
            const char16_t terminator = !parts.name.empty() && parts.name.front() == u'"' ? u'"' : u' ';
            if (c == terminator)
                mode = Mode::Message;
            else
                AppendBounded(parts.name, c);
        } else {
            AppendBounded(parts.message, c);
        }
    }
    // The mark has done its work and is not part of the name; the closing quote was never stored.
    if (!parts.name.empty() && parts.name.front() == u'"')
        parts.name.erase(0, 1);
    // After a closing quote the separating space is still unread and lands in the message. One
    // leading space is dropped here, also from a line that has no command.
    if (!parts.message.empty() && parts.message.front() == u' ')
        parts.message.erase(0, 1);
    return parts;
}

// Decides whether SplitLine reads a name after the command. The command r is not among them, so
// everything after "/r " is message.
bool ChatParser::IsNamedCommand(std::u16string_view command)
{
    for (const std::u16string_view named : {u"w", u"wf", u"wa", u"wr", u"ignore"})
        if (IsCommand(command, named))
            return true;
    return false;
}

// Puts a line together in the form SplitLine reads. The limit of 255 applies to the whole result,
// so an overlong line loses the end of its message.
std::u16string ChatParser::FormatLine(std::u16string_view command, std::u16string_view message,
                                      std::u16string_view name)
{
    std::u16string text;
    if (!command.empty()) {
        AppendBounded(text, u'/');
        AppendBounded(text, command);
        AppendBounded(text, u' ');
    }
    if (!name.empty()) {
        // Without quotes SplitLine would end the name at its first space and count the rest as
        // message.
        const bool quoted = name.find(u' ') != std::u16string_view::npos;
        if (quoted)
            AppendBounded(text, u'"');
        AppendBounded(text, name);
        if (quoted)
            AppendBounded(text, u'"');
        AppendBounded(text, u' ');
    }
    AppendBounded(text, message);
    return text;
}

int32_t ChatParser::GetNameDistance(std::u16string_view typed, std::u16string_view listed)
{
    typed = typed.substr(0, kChatPartCapacity);
    // Cutting the listed name to the typed length means letters not typed yet cost nothing.
    listed = listed.substr(0, std::min(typed.size(), kChatPartCapacity));
    // One row of the edit-distance table at a time.
    std::vector<int32_t> row(listed.size() + 1);
    // The row for no typed letters: reaching the first j listed letters takes j insertions.
    std::iota(row.begin(), row.end(), 0);
    for (size_t i = 1; i <= typed.size(); ++i) {
        int32_t diagonal = row[0];
        row[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= listed.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const int32_t above = row[j];
            const bool same = SimpleUpperCase(typed[i - 1]) == SimpleUpperCase(listed[j - 1]);
            // The cheapest of dropping a typed letter, inserting a listed one, or matching or
            // replacing. For "bx" against "Bob", cut to "Bo", the rows end in 2, 1 and 1, so the
            // distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

ChatCommand ChatParser::ParseLine() const
{
    const ParsedChatLine line = SplitLine(entry_.GetChatText());
    ChatCommand command;
    const std::u16string_view c = line.command;
    if (c == u"?")
        return {ChatCommandKind::Help, {}, {}};
    if (c.empty())
        command.kind = ChatCommandKind::Say;
    else if (IsCommand(c, u"a"))
        command.kind = ChatCommandKind::All;
    else if (IsCommand(c, u"f"))
        command.kind = ChatCommandKind::Friends;
    else if (IsCommand(c, u"w") || IsCommand(c, u"wr"))
        command.kind = ChatCommandKind::Whisper;
    else if (IsCommand(c, u"wa"))
        command.kind = ChatCommandKind::WhisperAlly;
    else if (IsCommand(c, u"wf"))
        command.kind = ChatCommandKind::WhisperFriend;
    else if (IsCommand(c, u"ignore"))
        command.kind = ChatCommandKind::Ignore;
    else if (IsCommand(c, u"r")) {
        // A reply becomes an ordinary whisper to the latest partner, so callers need no case for
        // it. Without a partner the command is Invalid.
        const std::u16string* partner = replies_.MostRecent();
        if (!partner)
            return {};
        return {ChatCommandKind::Whisper, *partner, line.message};
    } else
        return {};
    command.name = line.name;
    command.message = line.message;
    return command;
}

ChatParserNameVector ChatParser::Names(ChatNameKind kind) const
{
    if (kind == ChatNameKind::Replies)
        return replies_.Names();
    ChatParserNameVector names;
    entry_.GetChatNames(kind, names);
    return names;
}

void ChatParser::CycleName(const ParsedChatLine& line, ChatNameKind kind, bool wrap, bool reverse)
{
    const ChatParserNameVector names = Names(kind);
    if (names.empty())
        return;
    const auto count = static_cast<int32_t>(names.size());
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&line](const std::u16string& name) { return EqualsNoCase(name, line.name); });
    // A name not in the list counts as partly typed and is replaced by the nearest one, the
    // earliest on a tie. An empty name is at distance 0 from each, so it gets the first.
    if (found == names.end()) {
        const auto closest = std::min_element(names.begin(), names.end(), [&line](const auto& a, const auto& b) {
            return GetNameDistance(line.name, a) < GetNameDistance(line.name, b);
        });
        entry_.SetChatText(FormatLine(line.command, line.message, *closest));
        return;
    }
    // Forward steps towards the front of the list and reverse towards the back.
    int32_t index = static_cast<int32_t>(found - names.begin()) + (reverse ? 1 : -1);
    // The remainder of a negative number is negative or zero in C++, hence the added count: with
    // three names, -1 becomes 2 and 3 becomes 0.
    if (wrap)
        index = (index % count + count) % count;
    // Happens only without wrapping. Stepping past either end leaves the bare message, from which
    // the next Tab can start over.
    if (index < 0 || index >= count) {
        entry_.SetChatText(line.message);
        return;
    }
    entry_.SetChatText(FormatLine(line.command, line.message, names[static_cast<size_t>(index)]));
}

void ChatParser::CycleCompletion(bool reverse, int32_t entryType)
{
    const ParsedChatLine line = SplitLine(entry_.GetChatText());
    const std::u16string_view c = line.command;
    // Needs a non-empty list, which the callers check. Forward begins at the last name because
    // CycleName then moves towards the first.
    auto pick = [reverse](const ChatParserNameVector& names) { return reverse ? names.front() : names.back(); };
    if (IsCommand(c, u"a") || IsCommand(c, u"f")) {
        const ChatParserNameVector names = Names(IsCommand(c, u"a") ? ChatNameKind::Audience : ChatNameKind::Friends);
        entry_.SetChatText(names.empty() ? line.message : FormatLine(u"w", line.message, pick(names)));
    } else if (IsCommand(c, u"w")) {
        CycleName(line, ChatNameKind::Audience, false, reverse);
    } else if (IsCommand(c, u"wa")) {
        CycleName(line, ChatNameKind::Allies, true, reverse);
    } else if (IsCommand(c, u"wf")) {
        CycleName(line, ChatNameKind::Friends, true, reverse);
    } else if (IsCommand(c, u"wr")) {
        CycleName(line, ChatNameKind::Replies, true, reverse);
    } else if (IsCommand(c, u"r") || IsCommand(c, u"ignore")) {
        // Tab leaves these lines as they were typed.
        return;
    } else if (entryType == 1) {
        // Reached by plain text and by unknown commands, whose command is replaced. Friends are
        // offered only when the audience is empty.
        const ChatParserNameVector audience = Names(ChatNameKind::Audience);
        if (!audience.empty()) {
            entry_.SetChatText(FormatLine(u"w", line.message, pick(audience)));
            return;
        }
        const ChatParserNameVector friends = Names(ChatNameKind::Friends);
        if (!friends.empty())
            entry_.SetChatText(FormatLine(u"wf", line.message, pick(friends)));
    } else if (entryType == 2) {
        entry_.SetChatText(FormatLine(u"a", line.message, u""));
    }
}

} // namespace Tarv
