/*
 * Builds, reads and places the single text entry that derived dialogs share, leaving them to
 * decide what accepting it does.
 */
#include "frontend/online/OneEntryDialogWindow.h"

#include "archive/ArchiveFields.h"

namespace Tarv {

OneEntryDialogWindow::OneEntryDialogWindow(const char16_t* windowName, int32_t buttonStyle, const char16_t* entryName,
                                           ScreenTextEntryDef& entryDef, int32_t length)
    : FixedTitleDialogWindow(windowName, buttonStyle), entry(entryName, entryDef, nullptr, length)
{
    entry.useDefArea = false;
    AddChild(entry);
}

void OneEntryDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    // The entry's own name doubles as its label in the definition, so renaming the entry changes
    // which field is read.
    fields(entry.name, entry);
}

void OneEntryDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    PlaceInBox(entry, BoxOrigin());
}

} // namespace Tarv
