#pragma once
// The presentation facets' watched data files: the pip clouds' segment
// brushes, unloaded and loaded again when "PipCloudBrush.brushlayout"
// changes.

namespace Tarv {

void InstallPresentationWatchedFileSources();
void RemovePresentationWatchedFileSources();

} // namespace Tarv
