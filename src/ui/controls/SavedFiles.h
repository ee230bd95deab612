#pragma once
// The saved files the screens list (files/SavedFilePaths.h: their kinds,
// folders and names). A layer above the toolkit may install its own
// source; without one the kinds' folders are listed as they lie.

#include "files/SavedFilePaths.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class SavedFileSource {
public:
    virtual ~SavedFileSource() = default;
    // The saved files of the kind, newest first; none for a kind outside
    // 0 .. 7. By default the kind's folder as it lies.
    virtual void ListSavedFiles(int32_t kind, std::vector<SavedFileEntry>& files);
};

// Installs the source (null: the folders); answers the previous one.
SavedFileSource* SetSavedFileSource(SavedFileSource* source);
SavedFileSource& GetSavedFileSource();

} // namespace Tarv
