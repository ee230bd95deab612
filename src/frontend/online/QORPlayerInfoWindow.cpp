/*
 * Draws one player's record, which it asks of its owner through the callback and does not keep.
 * Render runs first in a draw: it shows or hides the labels by status and prepares the texts as
 * members. The labels then fetch those texts and their colours through GetLabelText and
 * GetLabelTextColor. The status text is the exception, looked up straight from the record.
 */
#include "frontend/online/QORPlayerInfoWindow.h"

#include "archive/ArchiveFields.h"
#include "foundation/text/Format.h"
#include "net/chat/ChatFormatter.h"
#include "ui/InterfaceColors.h"
#include "ui/PingFormat.h"

namespace Tarv {

QORPlayerInfoWindow::QORPlayerInfoWindow(QORPlayerInfoWindowCallback& owner)
    : ScreenWindow(u"QORPlayerInfoWindow"), callback(owner)
{
    for (Window* child : std::initializer_list<Window*>{&statusLabel, &status, &latencyLabel, &latency,
                                                        &channelNameLabel, &channelName, &gameNameLabel, &gameName,
                                                        &gameCountsLabel, &gameCounts})
        AddChild(*child);
}

void QORPlayerInfoWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", own.area);
    fields(u"statusLabel", statusLabel);
    fields(u"status", status);
    fields(u"latencyLabel", latencyLabel);
    fields(u"latency", latency);
    fields(u"gameCountsLabel", gameCountsLabel);
    fields(u"gameCounts", gameCounts);
    fields(u"channelNameLabel", channelNameLabel);
    fields(u"channelName", channelName);
    fields(u"gameNameLabel", gameNameLabel);
    fields(u"gameName", gameName);
    // The ids are stored by the numeric value of the status, the same index GetLabelText uses, so
    // kStatusCount must cover each value of QORPlayerStatus.
    for (int32_t i = 0; i < kStatusCount; ++i) {
        const std::u16string label =
            u"statusStringId-" + std::u16string(QORPlayerStatusName(static_cast<QORPlayerStatus>(i)));
        fields(label, statusStringIds[static_cast<size_t>(i)]);
    }
    fields(u"gameCountsTextFormat", gameCountsTextFormat);
}

void QORPlayerInfoWindow::Render(const Point&)
{
    const QORPlayerInfo& info = callback.GetPlayerInfo();
    const QORPlayerStatus shown = info.Status();
    // A player in a chat lobby shows the channel, one in a started game shows the game, and one in
    // a game's lobby shows both.
    const bool loggedIn = shown != QORPlayerStatus::NotLoggedIn;
    const bool inChannel = shown == QORPlayerStatus::InChatLobby || shown == QORPlayerStatus::InGameLobby;
    const bool inGame = shown == QORPlayerStatus::InGameLobby || shown == QORPlayerStatus::InStartedGame;
    for (Window* child : std::initializer_list<Window*>{&latencyLabel, &latency, &gameCountsLabel, &gameCounts})
        child->SetVisible(loggedIn);
    channelNameLabel.SetVisible(inChannel);
    channelName.SetVisible(inChannel);
    gameNameLabel.SetVisible(inGame);
    gameName.SetVisible(inGame);

    PingText ping = FormatPingTimeAndColor(info.latency, alpha);
    latencyText_ = std::move(ping.text);
    latencyColor_ = ping.colour;
    channelText_ = ChatFormatter::Showable(info.channel);
    gameText_ = ChatFormatter::Showable(info.gameName);
    // The format comes from the definition's text, so the expected pattern of three integers is
    // passed with it. A text that is not found becomes an empty format, not a null pointer.
    const char16_t* format = LookUpText(gameCountsTextFormat.View());
    gameCountsText_ = FormatStringChecked(format ? format : u"", u"%d / %d / %d", info.gameCounts[0],
                                          info.gameCounts[1], info.gameCounts[2]);
}

const char16_t* QORPlayerInfoWindow::GetLabelText(ScreenLabel& label)
{
    if (&label == &status)
        return LookUpText(statusStringIds[static_cast<size_t>(callback.GetPlayerInfo().Status())].View());
    // The pointers returned here point into members filled by Render, so they hold until the next
    // draw changes them.
    if (&label == &latency)
        return latencyText_.c_str();
    if (&label == &channelName)
        return channelText_.c_str();
    if (&label == &gameName)
        return gameText_.c_str();
    // The game counts are the one callback label left, as the fixed labels do not ask here.
    return gameCountsText_.c_str();
}

Color QORPlayerInfoWindow::GetLabelTextColor(ScreenLabel& label)
{
    // The latency colour was made with the window's alpha in Render, so it is not faded a second
    // time.
    if (&label == &latency)
        return latencyColor_;
    const bool notLoggedIn = &label == &status && callback.GetPlayerInfo().Status() == QORPlayerStatus::NotLoggedIn;
    return FadedBy(GetInterfaceColor(notLoggedIn ? u"negative" : u"highlight"), alpha);
}

} // namespace Tarv
