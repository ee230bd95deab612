#pragma once
// A panel of one player's lobby record: the status, and as the status
// allows the latency, the chat channel, the game and the game counts.
// The record is asked of the owner on every draw. Texts the service sent
// are shown as values with their control characters as spaces.
// Definition labels: "area", "statusLabel", "status", "latencyLabel",
// "latency", "gameCountsLabel", "gameCounts", "channelNameLabel",
// "channelName", "gameNameLabel", "gameName", "statusStringId-<status>"
// for the four statuses, "gameCountsTextFormat".

#include "foundation/text/FixedString.h"
#include "net/lobby/QORRecords.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenWindow.h"

#include <array>
#include <string>

namespace Tarv {

class QORPlayerInfoWindowCallback {
public:
    // Valid while the window draws.
    virtual const QORPlayerInfo& GetPlayerInfo() = 0;

protected:
    ~QORPlayerInfoWindowCallback() = default;
};

class QORPlayerInfoWindow final : public ScreenWindow, public ScreenLabelCallback {
public:
    static constexpr int32_t kStatusCount = 4;

    explicit QORPlayerInfoWindow(QORPlayerInfoWindowCallback& callback);

    void Read(Archive& archive) override;
    void Render(const Point& cursor) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;
    Color GetLabelTextColor(ScreenLabel& label) override;

    QORPlayerInfoWindowCallback& callback;
    FixedTextScreenLabel statusLabel{u"statusLabel"};
    ScreenLabel status{u"status", this};
    FixedTextScreenLabel latencyLabel{u"latencyLabel"};
    ScreenLabel latency{u"latency", this};
    FixedTextScreenLabel channelNameLabel{u"channelNameLabel"};
    ScreenLabel channelName{u"channelName", this};
    FixedTextScreenLabel gameNameLabel{u"gameNameLabel"};
    ScreenLabel gameName{u"gameName", this};
    FixedTextScreenLabel gameCountsLabel{u"gameCountsLabel"};
    ScreenLabel gameCounts{u"gameCounts", this};
    std::array<FixedString<256>, kStatusCount> statusStringIds;
    FixedString<256> gameCountsTextFormat;

private:
    // The texts of this draw, held while the labels paint them.
    std::u16string latencyText_;
    Color latencyColor_;
    std::u16string channelText_;
    std::u16string gameText_;
    std::u16string gameCountsText_;
};

} // namespace Tarv
