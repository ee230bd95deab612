#pragma once
// A per-user data root of its own for the life of the object, to hold the
// saved files the file name lists show: files are written into a kind's
// folder with a chosen last-write time.

#include "foundation/text/Utf.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"
#include "ui/controls/SavedFiles.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Tarv::TestKit {

class SavedFileFolders {
public:
    SavedFileFolders() : userRoot_("XDG_DATA_HOME", std::filesystem::absolute(scratch_.Path()).string()) {}

    // The kind's folder (made when missing).
    std::filesystem::path Folder(int32_t kind) const { return ToUtf8(SavedFileFolder(kind).View()); }
    // A file of that name, written `age` seconds before the newest here.
    void Write(int32_t kind, std::string_view fileName, int32_t age) const
    {
        const std::filesystem::path path = Folder(kind) / std::string(fileName);
        std::ofstream(path) << "saved";
        std::filesystem::last_write_time(path, kNewest - std::chrono::seconds(age));
    }
    void Remove(int32_t kind, std::string_view fileName) const
    {
        std::filesystem::remove(Folder(kind) / std::string(fileName));
    }

private:
    static inline const std::filesystem::file_time_type kNewest =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);

    ScratchFolder scratch_;
    ScopedEnvironment userRoot_;
};

} // namespace Tarv::TestKit
