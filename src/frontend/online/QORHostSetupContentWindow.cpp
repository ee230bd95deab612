/*
 * Shows what the lobby client knows of the host test and starts a new one on request. Nothing
 * about the test is stored here: the status label's text and its colour each go through
 * CurrentStatus, which asks the lobby client afresh. The status texts are kept as identifiers,
 * filled by Read and looked up when the label asks for its text.
 */
#include "frontend/online/QORHostSetupContentWindow.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "frontend/online/QORTestGameHostingStatusWindow.h"
#include "net/lobby/QORClient.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

QORHostSetupContentWindow::QORHostSetupContentWindow(QORClient& lobby, ScreenCheckBoxDef& checkBoxDef)
    : OnlineTabPage(u"QORHostSetupContentWindow"),
      hostGameOnProxyServerCheckBox(u"hostGameOnProxyServerCheckBox", checkBoxDef, kSettingQorHostGameOnProxyServer),
      lobby_(lobby)
{
    parts.Add(*this, {{u"hostGameOnProxyServerCheckBox", hostGameOnProxyServerCheckBox},
                      {u"testHostCapabilityButton", testHostCapabilityButton},
                      {u"hostCapabilityLabel", hostCapabilityLabel},
                      {u"hostCapabilityStatus", hostCapabilityStatus}});
}

void QORHostSetupContentWindow::Read(Archive& archive)
{
    OnlineTabPage::Read(archive);
    FieldReader fields(archive);
    fields(u"hostCapabilityStatusStringTesting", statusTesting);
    fields(u"hostCapabilityStatusStringUnknown", statusUnknown);
    fields(u"hostCapabilityStatusStringOutsideClientsCanJoin", statusOutsideClientsCanJoin);
    fields(u"hostCapabilityStatusStringOutsideClientsCannotJoin", statusOutsideClientsCannotJoin);
}

bool QORHostSetupContentWindow::IsWindowEnabled(Window& child)
{
    // The test button is disabled while a test runs, so it cannot ask for a second one meanwhile;
    // other children stay enabled.
    return &child != &testHostCapabilityButton || !IsHostTestRunning(lobby_);
}

void QORHostSetupContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &testHostCapabilityButton)
        lobby_.RequestGameHostTest();
}

QORHostSetupContentWindow::Status QORHostSetupContentWindow::CurrentStatus() const
{
    // A running test comes first, whatever result HostCapability holds at that moment.
    if (IsHostTestRunning(lobby_))
        return {&statusTesting, u"highlight"};
    // 0 is the good answer and 1 the bad one, so the value must not be read as a yes or no to
    // joining. A value outside -1 to 1 gives two null pointers, which the getters turn into no
    // text and a default Color.
    switch (lobby_.HostCapability()) {
    case -1: return {&statusUnknown, u"subValue"};
    case 0: return {&statusOutsideClientsCanJoin, u"positive"};
    case 1: return {&statusOutsideClientsCannotJoin, u"negative"};
    default: return {nullptr, nullptr};
    }
}

const char16_t* QORHostSetupContentWindow::GetLabelText(ScreenLabel&)
{
    const Status status = CurrentStatus();
    return status.textId ? LookUpText(status.textId->View()) : nullptr;
}

Color QORHostSetupContentWindow::GetLabelTextColor(ScreenLabel& label)
{
    const Status status = CurrentStatus();
    return status.colour ? FadedBy(GetInterfaceColor(status.colour), label.alpha) : Color();
}

} // namespace Tarv
