#pragma once
// The definitions and meshes of the galaxy tests (GALAXY_DATA_DIR), put in
// memory files and loaded once, for the targets that read galaxies:
// nothing touches the disk.

#include "FuzzSupport.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "support/GameSimulationClock.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tarv::Fuzz {

class GalaxyDataWorld {
public:
    GalaxyDataWorld()
    {
        SilenceReports();
        Platform::MemoryFiles& files = MemoryFilesOnly();
        const std::filesystem::path source(GALAXY_DATA_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files.Put(std::string(kRoot) + "/" + std::filesystem::relative(entry.path(), source).generic_string(),
                      std::move(bytes));
        }
        GetDataFileSystem().AddBaseRoot(u"galaxy-data");
        definitions.LoadAll();
        SetEntitySystem(&definitions);
    }

    static constexpr char kRoot[] = "galaxy-data";

    EntitySystem definitions;
    EntityPool pool;
    TestKit::GameSimulationClock clock;
};

} // namespace Tarv::Fuzz
