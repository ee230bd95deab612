#pragma once
// The definitions and meshes of the galaxy tests (GALAXY_DATA_DIR), put in
// memory files and loaded once, for the targets that read galaxies:
// nothing touches the disk.

#include "FuzzSupport.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "support/GameSimulationClock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::Fuzz {

// Every file under the folder source, put in memory under root.
inline void PutFolder(const std::filesystem::path& source, const std::string& root)
{
    Platform::MemoryFiles& files = MemoryFilesOnly();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.Put(root + "/" + std::filesystem::relative(entry.path(), source).generic_string(), std::move(bytes));
    }
}

class GalaxyDataWorld {
public:
    GalaxyDataWorld() : GalaxyDataWorld(nullptr, "", u"") {}

    static constexpr char kRoot[] = "galaxy-data";

    // Every run starts at frame 0 with the streams as new, whatever the
    // last one ran, so that a failing input fails again on its own; its
    // bytes are the memory file "input".
    void StartRun(const uint8_t* data, size_t size)
    {
        clock.tick = 0;
        clock.seconds = 0.0;
        GetCore().SynchronisedRandom().Seed(5);
        GetCore().PresentationRandom().Seed(5);
        MemoryFilesOnly().Put("input", {data, size});
    }

    // The input and the copies a run wrote are gone before the next.
    static void EndRun()
    {
        MemoryFilesOnly().Remove("input");
        MemoryFilesOnly().Remove("copy");
        MemoryFilesOnly().Remove("again");
        MemoryFilesOnly().Remove("text");
    }

    EntitySystem definitions;
    EntityPool pool;
    TestKit::GameSimulationClock clock;

protected:
    // Another folder's files (overSource, put under overRoot) over the
    // galaxy tests', which they replace where both hold a file.
    GalaxyDataWorld(const char* overSource, const std::string& overRoot, std::u16string_view overRoot16)
    {
        SilenceReports();
        if (overSource) {
            PutFolder(overSource, overRoot);
            GetDataFileSystem().AddBaseRoot(overRoot16);
        }
        PutFolder(GALAXY_DATA_DIR, kRoot);
        GetDataFileSystem().AddBaseRoot(u"galaxy-data");
        definitions.LoadAll();
        SetEntitySystem(&definitions);
    }
};

} // namespace Tarv::Fuzz
