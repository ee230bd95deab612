/*
 * Adapts a text list to a definition: Read stores the rectangle and the item gap, and Relayout
 * later turns that rectangle into an area measured from the parent.
 */
#include "ui/controls/ScreenTextList.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

ScreenTextList::ScreenTextList(const char16_t* windowName) : ScreenTextList(windowName, kFontUsageListItem) {}

ScreenTextList::ScreenTextList(const char16_t* windowName, int32_t listFont) : TextList(windowName, listFont, 1, 1) {}

void ScreenTextList::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", defArea);
    fields(u"itemGap", itemSpacing);
}

void ScreenTextList::Relayout()
{
    // With useDefArea cleared, the area stays as last set by other code.
    if (useDefArea)
        ApplyDefLayout(*this, defArea);
}

} // namespace Tarv
