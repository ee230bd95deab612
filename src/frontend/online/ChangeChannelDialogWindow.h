#pragma once
// The dialog that changes the lobby chat channel: a channel name entry and
// the list of channels visited (the default channels first, listed once a
// channel was joined). Accepting asks the service to join the channel;
// the channel changes when the service confirms it. Definition
// "QORChangeChannelDialog": the dialog's labels, "titleTextId",
// "channelNameTextEntry", "visitedChannelNamesTextList" (their areas
// relative to the dialog's box), then "defaultChannelNameStringIdCount"
// and that many "channelName" string identifiers.

#include "ui/controls/DialogWindow.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"

#include <string_view>
#include <vector>

namespace Tarv {

class QORClient;

class ChangeChannelDialogWindow final : public FixedTitleDialogWindow, public TextListCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORChangeChannelDialog";
    static constexpr int32_t kNameLength = 20;
    static constexpr int32_t kListFont = 1;
    // Default channels beyond these are not read.
    static constexpr int32_t kDefaultChannelCapacity = 32;

    ChangeChannelDialogWindow(QORClient& lobby, ScreenTextEntryDef& entryDef);

    // True when the name was listed already.
    bool AddVisitedChannel(std::u16string_view name);

    bool IsAcceptEnabled() override { return !channelNameTextEntry.textEntry.Text().empty(); }
    bool OnAccept() override;
    void OnOpened() override { channelNameTextEntry.Focus(); }
    void OnSelectionChanged(TextList& list) override;
    void Read(Archive& archive) override;
    void OnAreaChanged() override;

    ScreenTextEntry channelNameTextEntry;
    ScreenTextList visitedChannelNamesTextList{u"visitedChannelNamesTextList", kListFont};
    std::vector<FixedString<256>> defaultChannelNameStringIds;
    bool needsDefaultChannels = true;

private:
    QORClient& lobby_;
};

} // namespace Tarv
