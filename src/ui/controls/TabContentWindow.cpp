/*
 * Looks up a page's tab text from its identifier at each request, and reads the tab's icon and
 * text fields.
 */
#include "ui/controls/TabContentWindow.h"

#include "archive/ArchiveFields.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

const char16_t* FixedIconAndTextTabContentWindow::GetTabText()
{
    return LookUpText(tabTextId.View());
}

// Not virtual, so a derived page has to call it from its own Read.
void FixedIconAndTextTabContentWindow::ReadTabButton(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"tabButtonIcon", tabIcon);
    fields(u"tabButtonText", tabTextId);
}

} // namespace Tarv
