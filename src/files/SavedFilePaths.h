#pragma once
// The saved files of a game: eight kinds (saved games, autosaves,
// recordings and autorecordings, each single player or multiplayer), each
// in its per-user folder with its extension (".save" for kinds 0 to 3,
// ".record" for 4 to 7).
//
// A saved file is named by its plain file name without the extension.
// Names come back from lists, typed fields and peers, so a name is turned
// into a path only when it is a plain file name: a name with a separator or
// ".." names no file, and never one outside its kind's folder.

#include "files/FolderTable.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

inline constexpr int32_t kSavedFileKindCount = 8;
inline constexpr int32_t kSavedFileNameCapacity = 256;
// The first of the record kinds.
inline constexpr int32_t kFirstRecordKind = 4;

struct SavedFileEntry {
    FixedString<kSavedFileNameCapacity> name; // without the extension
    int64_t lastWriteTime = 0;
};

bool IsSavedFileKind(int32_t kind);
// Empty for a kind outside 0 .. 7.
std::u16string_view SavedFileExtension(int32_t kind);
PathString SavedFileFolder(int32_t kind);
// A plain file name that fits a saved file's name.
bool IsSavedFileName(std::u16string_view name);
// The file of that name in the kind's folder; empty for a kind outside
// 0 .. 7 or a name that is not a saved file's name.
PathString SavedFilePath(int32_t kind, std::u16string_view name);
// The regular files of the kind's extension (any letter case) directly in
// its folder, newest first, those of one time by name; names that could
// not be handed back whole are left out.
void ListSavedFilesInFolder(int32_t kind, std::vector<SavedFileEntry>& files);

} // namespace Tarv
