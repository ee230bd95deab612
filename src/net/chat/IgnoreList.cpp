/*
 * Holds the ignored names in the order they were added and writes the whole list to its file after
 * each change. Toggle is built on Find and Add, and the removal saves for itself. A failed save
 * does not undo the change in memory.
 */
#include "net/chat/IgnoreList.h"

#include "archive/FileArchiveSystem.h"
#include "files/FolderTable.h"
#include "foundation/text/Format.h"
#include "foundation/text/WideString.h"

#include <algorithm>

namespace Tarv {

int32_t IgnoreList::Find(std::u16string_view name) const
{
    const auto found = std::find_if(names_.begin(), names_.end(),
                                    [name](const std::u16string& listed) { return EqualsNoCase(listed, name); });
    return found == names_.end() ? -1 : static_cast<int32_t>(found - names_.begin());
}

// Does not look for an existing entry; Toggle calls Find first, which keeps its names from being
// listed twice.
void IgnoreList::Add(std::u16string_view name)
{
    names_.emplace_back(name.substr(0, kNameCapacity));
    Save();
}

bool IgnoreList::Toggle(std::u16string_view name)
{
    const int32_t index = Find(name);
    if (index < 0) {
        Add(name);
        // Add has already saved, so this path must not save again.
        return true;
    }
    names_.erase(names_.begin() + index);
    Save();
    return false;
}

std::u16string IgnoreList::FilePath()
{
    return FormatString(u"%s/%s", GetFolderPath(kFolderSetting), u"ignore.txt");
}

bool IgnoreList::Save() const
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(FilePath(), false, false);
    if (!archive)
        return false;
    int32_t count = static_cast<int32_t>(names_.size());
    archive->WriteInt(u"nameCount", count);
    for (const std::u16string& name : names_)
        archive->WriteString(u"name", name.c_str(), static_cast<int32_t>(kNameCapacity + 1));
    // The result of closing is the result of the save, so a failure reported there counts too.
    return files.Close(archive);
}

IgnoreList& GetIgnoreList()
{
    static IgnoreList list;
    return list;
}

} // namespace Tarv
