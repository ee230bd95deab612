#pragma once
// The game's data files watched for changes: "Gameplay.constants" is read
// again into the program's constants and announced in the chat.

namespace Tarv {

void InstallGameWatchedFileSources();
void RemoveGameWatchedFileSources();

} // namespace Tarv
