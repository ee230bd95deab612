#pragma once
// The name of the lobby client's current chat channel under a label, used
// by the lobby's chat tab and the online game lobby. Definition labels:
// "area", "labelArea" and "valueArea" (relative to the area), "labelFontId",
// "valueFontId", "labelStringId".

#include "foundation/text/FixedString.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

class QORClient;

class ChannelNameWindow final : public ScreenWindow {
public:
    explicit ChannelNameWindow(const QORClient& lobby) : ScreenWindow(u"ChannelNameWindow"), lobby_(lobby) {}

    void Read(Archive& archive) override;
    void Render(const Point& cursor) override;

    IntRect labelArea;
    IntRect valueArea;
    int32_t labelFontId = -1;
    int32_t valueFontId = -1;
    FixedString<256> labelStringId;

private:
    const QORClient& lobby_;
};

} // namespace Tarv
