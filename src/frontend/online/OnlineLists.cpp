/*
 * Turns the lobby client's players and games into rows and puts rows into text lists. A refresh
 * builds all rows anew and hands them to the rebuild, which carries the selection over by text
 * because positions may shift; chat lines are appended instead.
 */
#include "frontend/online/OnlineLists.h"

#include "ui/InterfaceColors.h"

#include <algorithm>

namespace Tarv {

std::u16string SelectedText(const TextList& list)
{
    const int32_t selected = list.GetSelectedIndex();
    // Covers both no selection (negative) and an index past the last item.
    if (selected < 0 || selected >= list.items.Count())
        return {};
    return std::u16string(list.items[selected].text.View());
}

void RebuildKeepingSelection(TextList& list, const std::vector<OnlineListRow>& rows, bool keepScroll)
{
    // The selected text and scroll position must be saved before the items are removed.
    const std::u16string selected = SelectedText(list);
    const int32_t scroll = list.scrollBar.position;
    list.ClearSelection();
    list.RemoveAllItems();
    for (const OnlineListRow& row : rows) {
        TextListItem& item = list.AddItem(TextListItem(row.text, 0, row.colour));
        item.value1 = row.value;
    }
    // Among rows of equal text the first is selected; if "beta" moves from row 1 to row 2, row 2
    // is selected.
    for (int32_t i = 0; i < list.items.Count(); ++i) {
        if (!selected.empty() && list.items[i].text.View() == selected) {
            list.SetItemSelected(i, true);
            break;
        }
    }
    if (keepScroll) {
        // With minimum 0, total height 300 and page size 100, an old position of 250 becomes 200.
        // At height 60 the upper bound would be -40, so the inner max raises it to 0 and keeps the
        // clamp's range valid.
        list.scrollBar.SetPosition(
            std::clamp(scroll, list.scrollBar.minimum, std::max(list.scrollBar.minimum, list.totalHeight - list.scrollBar.pageSize)));
        list.scrollBar.NotifyChanged();
    }
}

void AppendChatLine(TextList& list, const FormattedChatLine& line)
{
    list.AddItem(TextListItem(line.text, 1, line.color));
    if (!list.scrollBar.isDragging)
        list.ScrollToItem(list.items.Count() - 1);
}

std::vector<OnlineListRow> ChannelPlayerRows(const QORClient& lobby)
{
    std::vector<OnlineListRow> rows;
    for (const std::u16string& name : lobby.ChannelPlayers()) {
        // The own name is tested first, so it stays highlighted even if it is also a friend.
        const char16_t* colour = name == lobby.SelectedPlayer() ? u"highlight"
                                 : lobby.IsFriend(name)         ? u"positive"
                                                                : u"normal";
        rows.push_back({name, GetInterfaceColor(colour)});
    }
    return rows;
}

std::vector<OnlineListRow> CustomGameRows(const QORClient& lobby)
{
    std::vector<OnlineListRow> rows;
    const std::vector<QORCustomGameInfo>& games = lobby.CustomGames();
    // The index refers to the client's current game list, so it holds only until that list
    // changes.
    for (size_t i = 0; i < games.size(); ++i)
        rows.push_back({ChatFormatter::Showable(games[i].gameName), Color::Named(NamedColor::White),
                        static_cast<int32_t>(i)});
    return rows;
}

} // namespace Tarv
