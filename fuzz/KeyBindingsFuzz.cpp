// Feeds arbitrary file contents to the reader of the key-binding file
// "uimappings.setting", as a user's edited file would come. Whatever the
// bytes, every identifier ends with at most two bindings, each naming a
// device and an input it has (or the defaults' key code 0); the bindings
// read, saved and read again are the same. The files are memory files:
// nothing touches the disk.

#include "FuzzSupport.h"
#include "input/UserInputSystem.h"

#include <cstdlib>

namespace {

using namespace Tarv;

bool IsSound(const MappingInfo& binding)
{
    return binding.IsValid() || (binding.device == kDeviceKeyboard && binding.deviceInputID == 0);
}

bool SameBindings(const UserInputSystem& a, const UserInputSystem& b)
{
    for (int32_t id = 0; id < kUserInputIdCount; ++id) {
        const UserInputMappings& x = a.Mappings(id);
        const UserInputMappings& y = b.Mappings(id);
        if (x.count != y.count)
            return false;
        for (int32_t i = 0; i < x.count; ++i) {
            const MappingInfo& p = x.mappings[i];
            const MappingInfo& q = y.mappings[i];
            if (p.device != q.device || p.deviceInputID != q.deviceInputID || p.isAltDown != q.isAltDown ||
                p.isCtrlDown != q.isCtrlDown || p.isShiftDown != q.isShiftDown)
                return false;
        }
    }
    return true;
}

} // namespace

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
            if (!IsSound(mappings.mappings[i]))
                std::abort();
        }
    }
    if (!first.SaveMappings() || !again.LoadMappings() || !SameBindings(first, again))
        std::abort();
    return 0;
}
