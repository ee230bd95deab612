/*
 * Lets the player type a chat channel or pick one from a list, and asks the lobby to join it on
 * accept. Selecting a list item only fills the entry, so typed and picked names take the same path
 * through OnAccept. The list grows through AddVisitedChannel, separately from accepting.
 */
#include "frontend/online/ChangeChannelDialogWindow.h"

#include "archive/ArchiveFields.h"
#include "frontend/online/OnlineLists.h"
#include "net/lobby/QORClient.h"

#include <algorithm>

namespace Tarv {

ChangeChannelDialogWindow::ChangeChannelDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef)
    : FixedTitleDialogWindow(u"ChangeChannelDialogWindow", kDialogCancelAndAccept),
      channelNameTextEntry(u"channelNameTextEntry", entryDef, nullptr, kNameLength), lobby_(lobby)
{
    channelNameTextEntry.useDefArea = false;
    visitedChannelNamesTextList.useDefArea = false;
    visitedChannelNamesTextList.callback = this;
    AddChild(channelNameTextEntry);
    AddChild(visitedChannelNamesTextList);
}

bool ChangeChannelDialogWindow::AddVisitedChannel(std::u16string_view name)
{
    TextList& list = visitedChannelNamesTextList;
    // The flag is cleared as it is read, so the defaults are added once. Adding them before the
    // search keeps them first and lets it find a visited channel that is also a default.
    if (std::exchange(needsDefaultChannels, false)) {
        for (const FixedString<256>& id : defaultChannelNameStringIds) {
            if (const char16_t* text = LookUpText(id.View()))
                list.AddItem(TextListItem(text, 0));
        }
    }
    for (int32_t i = 0; i < list.items.Count(); ++i) {
        // The match is exact, so names differing only in case are listed separately.
        if (list.items[i].text.View() == name)
            return true;
    }
    list.AddItem(TextListItem(name, 0));
    return false;
}

bool ChangeChannelDialogWindow::OnAccept()
{
    // Without a connection no join is requested, but the entry is still cleared.
    if (lobby_.IsConnected())
        lobby_.JoinChatChannel(channelNameTextEntry.textEntry.Text());
    channelNameTextEntry.textEntry.SetText(u"");
    return true;
}

void ChangeChannelDialogWindow::OnSelectionChanged(TextList& list)
{
    channelNameTextEntry.textEntry.SetText(SelectedText(list));
}

void ChangeChannelDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    fields(u"channelNameTextEntry", channelNameTextEntry);
    fields(u"visitedChannelNamesTextList", visitedChannelNamesTextList);
    int32_t count = 0;
    fields(u"defaultChannelNameStringIdCount", count);
    // Holds the count within 0 to 32 before it sizes the vector: -1 reads no names and 40 reads
    // the first 32. These identifiers matter only until the first AddVisitedChannel call, since
    // reading does not set needsDefaultChannels again.
    defaultChannelNameStringIds.assign(static_cast<size_t>(std::clamp(count, 0, kDefaultChannelCapacity)), {});
    for (FixedString<256>& id : defaultChannelNameStringIds)
        fields(u"channelName", id);
}

void ChangeChannelDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    const Point origin = BoxOrigin();
    channelNameTextEntry.SetArea(OffsetRect(channelNameTextEntry.own.area, origin));
    visitedChannelNamesTextList.SetArea(OffsetRect(visitedChannelNamesTextList.defArea, origin));
}

} // namespace Tarv
