/*
 * Fills a text list with the names of one kind's saved files and carries the selection across
 * switches of kind. ShowFilesOfKind stores the name selected in the kind being left, empties the
 * list, refills it from the installed source and looks up the new kind's stored name. SelectedSave
 * pairs the selected name with the current kind, and selection changes in the child list go on to
 * the callback.
 */
#include "ui/controls/FileNameListWindow.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "ui/controls/ScreenWindow.h"

#include <vector>

namespace Tarv {

FileNameListWindow::FileNameListWindow(const char16_t* windowName)
    : Window(windowName), fileNameList(u"fileNameList", kFontUsageListItem, 1, 1)
{
    consumesCursorClicks = false;
    AddChild(fileNameList);
}

FileNameListWindow::~FileNameListWindow()
{
    // The list is a member, destroyed after this body but before the Window base, so it is
    // unlinked while both still exist.
    RemoveAllChildren();
}

int32_t FileNameListWindow::FindItem(std::u16string_view text) const
{
    for (int32_t i = 0; i < fileNameList.items.Count(); ++i) {
        if (fileNameList.items[i].text.View() == text)
            return i;
    }
    return -1;
}

void FileNameListWindow::ShowFilesOfKind(int32_t kind, bool selectFirstWhenNothingRemembered)
{
    // This is a view into the selected item's text, so it has to be stored before RemoveAllItems
    // below. Showing the current kind again thus refreshes the list and can restore its selection.
    const std::u16string_view leaving = SelectedText();
    if (!leaving.empty() && IsSavedFileKind(fileKind))
        rememberedNames[fileKind] = leaving;
    fileKind = IsSavedFileKind(kind) ? kind : -1;
    fileNameList.RemoveAllItems();
    if (fileKind < 0)
        return;

    std::vector<SavedFileEntry> files;
    GetSavedFileSource().ListSavedFiles(fileKind, files);
    for (size_t i = 0; i < files.size(); ++i)
        fileNameList.AddItem(TextListItem::WithValue1(files[i].name.View(), static_cast<int32_t>(i)));

    const FixedString<kSavedFileNameCapacity>& remembered = rememberedNames[fileKind];
    // A stored name that is no longer listed selects nothing here, even with the flag set; the
    // first file is chosen only while no name is stored.
    if (!remembered.IsEmpty()) {
        const int32_t found = FindItem(remembered.View());
        if (found >= 0)
            fileNameList.SetItemSelected(found, true);
    } else if (selectFirstWhenNothingRemembered && !fileNameList.items.IsEmpty()) {
        fileNameList.SetItemSelected(0, true);
    }
}

std::u16string_view FileNameListWindow::SelectedText() const
{
    const int32_t selected = fileNameList.GetSelectedIndex();
    if (selected < 0 || selected >= fileNameList.items.Count())
        return {};
    return fileNameList.items[selected].text.View();
}

std::optional<SavedFileChoice> FileNameListWindow::SelectedSave() const
{
    const std::u16string_view name = SelectedText();
    if (fileKind < 0 || !IsSavedFileName(name))
        return std::nullopt;
    return SavedFileChoice{fileKind, FixedString<kSavedFileNameCapacity>(name)};
}

void FileNameListWindow::Read(Archive& archive)
{
    useDefArea = true;
    FieldReader fields(archive);
    fields(u"area", defArea);
    fields(u"itemGap", fileNameList.itemSpacing);
}

void FileNameListWindow::Relayout()
{
    if (useDefArea)
        ApplyDefLayout(*this, defArea);
}

void FileNameListWindow::OnChildSelectionChanged(Window&)
{
    if (callback)
        callback->OnFileNameSelectionChanged(*this);
}

} // namespace Tarv
