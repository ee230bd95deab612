/*
 * Keeps the rows equal to the lobby client's players, in the same order, with a row selected
 * whenever there are any.
 */
#include "frontend/online/QORPlayerList.h"

#include "net/lobby/QORClient.h"

#include <algorithm>

namespace Tarv {

void QORPlayerList::Refresh(const QORClient& lobby)
{
    // Read before the selection is cleared. Only the position is kept, not the name: with row 3
    // remembered and three players left, row 2 is selected.
    const int32_t remembered = selection.Count() == 1 ? selection[0] : -1;
    ClearSelection();
    RemoveAllItems();
    for (const std::u16string& name : lobby.Players())
        AddItem(TextListItem(name, 0));
    if (items.Count() == 0)
        return;
    SetItemSelected(remembered >= 0 ? std::min(remembered, items.Count() - 1) : 0, true);
}

void QORPlayerList::RefreshIfChanged(const QORClient& lobby)
{
    const std::vector<std::u16string>& players = lobby.Players();
    // The counts are compared first, so that the loop stays inside both lists.
    bool same = static_cast<size_t>(items.Count()) == players.size();
    for (int32_t i = 0; same && i < items.Count(); ++i)
        same = items[i].text.View() == players[static_cast<size_t>(i)];
    if (!same)
        Refresh(lobby);
}

std::u16string QORPlayerList::GetSelectedName() const
{
    return std::u16string(items[selection[0]].text.View());
}

} // namespace Tarv
