#pragma once
// The host settings tab of the online lobby: whether hosted games go
// through the lobby service's relay, and the service's test of whether
// players outside the local network can reach this computer, with its
// answer.

#include "frontend/online/OnlineScreenParts.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenCheckBox.h"
#include "ui/controls/ScreenLabel.h"

namespace Tarv {

class QORClient;

class QORHostSetupContentWindow final : public OnlineTabPage, public ScreenButtonCallback, public ScreenLabelCallback {
public:
    static constexpr int32_t kTextCapacity = 256;

    QORHostSetupContentWindow(QORClient& lobby, ScreenCheckBoxDef& checkBoxDef);

    // The tab, its parts, then the status texts' identifiers.
    void Read(Archive& archive) override;
    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    // The status label's text and colour follow the service's test.
    const char16_t* GetLabelText(ScreenLabel& label) override;
    Color GetLabelTextColor(ScreenLabel& label) override;

    BoolSettingCheckBox hostGameOnProxyServerCheckBox;
    FixedIconAndTextScreenButton testHostCapabilityButton{u"testHostCapabilityButton", this};
    FixedTextScreenLabel hostCapabilityLabel{u"hostCapabilityLabel"};
    ScreenLabel hostCapabilityStatus{u"hostCapabilityStatus", this};
    FixedString<kTextCapacity> statusTesting;
    FixedString<kTextCapacity> statusUnknown;
    FixedString<kTextCapacity> statusOutsideClientsCanJoin;
    FixedString<kTextCapacity> statusOutsideClientsCannotJoin;

private:
    // The status's text identifier and interface colour name; no text for
    // a result the service does not define.
    struct Status {
        const FixedString<kTextCapacity>* textId;
        const char16_t* colour;
    };
    Status CurrentStatus() const;

    QORClient& lobby_;
};

} // namespace Tarv
