#pragma once
// How the online screens fill their lists from the lobby client: the
// rebuild that keeps the selected row's text selected (and, for name
// lists, the scroll position), the word-wrapped chat line that scrolls to
// the end unless the user holds the scroll bar, and the colours of names.

#include "foundation/math/Color.h"
#include "net/chat/ChatFormatter.h"
#include "net/lobby/QORClient.h"
#include "ui/TextList.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

struct OnlineListRow {
    std::u16string text;
    Color colour;
    int32_t value = -1;
};

// Rebuilds the list from the rows, selecting the row of the text that was
// selected (none when no row has it); keepScroll restores the scroll
// position, clamped to the new rows.
void RebuildKeepingSelection(TextList& list, const std::vector<OnlineListRow>& rows, bool keepScroll);
// The text of the selected row; empty when none is.
std::u16string SelectedText(const TextList& list);
// Appends a word-wrapped line and, unless the scroll bar is held, shows it.
void AppendChatLine(TextList& list, const FormattedChatLine& line);

// The channel list's rows: the own name highlighted, friends positive.
std::vector<OnlineListRow> ChannelPlayerRows(const QORClient& lobby);
// The custom games' rows, each carrying its record's index.
std::vector<OnlineListRow> CustomGameRows(const QORClient& lobby);

} // namespace Tarv
