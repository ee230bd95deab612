#pragma once
// The note the host tabs show while the lobby service tests whether
// players outside the local network can reach this computer; nothing
// otherwise. Definition labels: "area", "fontId", "isTestingStringId".

#include "foundation/text/FixedString.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

class QORClient;

// Whether the service's test of this computer runs (asked for or under
// way).
bool IsHostTestRunning(const QORClient& lobby);

class QORTestGameHostingStatusWindow final : public ScreenWindow {
public:
    explicit QORTestGameHostingStatusWindow(const QORClient& lobby)
        : ScreenWindow(u"QORTestGameHostingStatusWindow"), lobby_(lobby)
    {
    }

    void Read(Archive& archive) override;
    void Render(const Point& cursor) override;

    int32_t fontId = -1;
    FixedString<256> isTestingStringId;

private:
    const QORClient& lobby_;
};

} // namespace Tarv
