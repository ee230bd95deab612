/*
 * Ties the pip cloud brush layout file to the file watcher: one static source names the file and
 * holds its reload step, and installing and removing pass the same table.
 */
#include "facets/display/PresentationWatchedFiles.h"

#include "facets/display/PipCloudBrushInfo.h"
#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"

namespace Tarv {

namespace {

DataFileSource g_pipCloudBrushesSource(kFolderWindow, {PipCloudBrushInfo::kFileName},
                                       u"PipCloudBrushes Reloaded: %s", [] {
                                           // Unloading comes first, so the load does not run on
                                           // top of the old layouts.
                                           UnloadPipCloudBrushLayouts();
                                           LoadPipCloudBrushLayouts();
                                       });

const WatchedFileSourceEntry kPresentationSources[] = {{WatchedFileKind::PipCloudBrushes, &g_pipCloudBrushesSource}};

} // namespace

void InstallPresentationWatchedFileSources()
{
    InstallWatchedFileSources(kPresentationSources);
}

void RemovePresentationWatchedFileSources()
{
    RemoveWatchedFileSources(kPresentationSources);
}

} // namespace Tarv
