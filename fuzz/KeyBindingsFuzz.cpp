// Feeds arbitrary file contents to the reader of the key-binding file
// "uimappings.setting", as a user's edited file would come. Whatever the
// bytes, every identifier ends with at most two bindings, each naming a
// device and an input it has; the bindings read, saved and read again are
// the same. The files are memory files: nothing touches the disk.

#include "FuzzSupport.h"
#include "input/UserInputSystem.h"

#include <cstdlib>

using namespace Tarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    Fuzz::MemoryFilesOnly().Clear();
    Fuzz::MemoryFilesOnly().Put("uimappings.setting", {data, size});

    static UserInputSystem first;
    static UserInputSystem again;
    first.SetFilePath(u"uimappings.setting");
    again.SetFilePath(u"uimappings.setting");
    if (!first.LoadMappings())
        return 0;
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        const UserInputMappings& mappings = first.Mappings(id);
        if (mappings.count < 0 || mappings.count > UserInputMappings::kMaxMappings)
            std::abort();
        for (int32_t i = 0; i < mappings.count; ++i) {
            if (!mappings.mappings[i].IsValid())
                std::abort();
        }
    }
    if (!first.SaveMappings() || !again.LoadMappings() || !first.HasSameBindings(again))
        std::abort();
    return 0;
}
