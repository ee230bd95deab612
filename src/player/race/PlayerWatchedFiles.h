#pragma once
// The player theme and picture files watched for changes: a changed
// definition file loads its whole set again, a changed group file that
// group alone.

namespace Tarv {

// Installs the sources of the program's theme and picture sets.
void InstallPlayerWatchedFileSources();
void RemovePlayerWatchedFileSources();

} // namespace Tarv
