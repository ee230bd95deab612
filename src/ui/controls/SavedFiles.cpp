/*
 * Routes requests for saved files through one installed source object, whose base implementation
 * lists the kind's folder directly; a derived source overrides ListSavedFiles.
 */
#include "ui/controls/SavedFiles.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

void SavedFileSource::ListSavedFiles(int32_t kind, std::vector<SavedFileEntry>& files)
{
    ListSavedFilesInFolder(kind, files);
}

SavedFileSource* SetSavedFileSource(SavedFileSource* source)
{
    return InstalledCallback<SavedFileSource>::Set(source);
}

SavedFileSource& GetSavedFileSource()
{
    return InstalledCallback<SavedFileSource>::Get();
}

} // namespace Tarv
