#include "convert/Converter.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/Utf.h"
#include "media/TextureSystem.h"
#include "platform/DebugOutput.h"

namespace Tarv {

namespace {

constexpr std::string_view kUsage = "Usage: dravix type src dest [format]\n"
                                    "\t-type can be mesh, particle, brushes, entity\n"
                                    "\t-format can be txt, bin. defaults to bin\n";

using Road = bool (*)(std::u16string_view, std::u16string_view, bool);

struct RoadEntry {
    std::u16string_view type;
    Road road;
};

// Tested in this order; the type is compared exactly.
constexpr RoadEntry kRoads[] = {
    {u"mesh", ConvertMesh},
    {u"MESH", ConvertMesh},
    {u"particle", ConvertParticle},
    {u"brushes", ConvertBrushes},
    {u"entity", ConvertEntity},
};

} // namespace

int32_t RunConverter(std::span<const std::u16string> arguments)
{
    CreateGlobalSingletons();
    // Before the arguments are looked at, so texture and brush loading find
    // their images relative to the data folder.
    GetTextureSystem().texturesFolder = GetFolderPath(kFolderTextures).View();
    // The data folders are found relative to the working directory.
    GetDataFileSystem().AddBaseRoot(u".");

    if (arguments.size() < 4) {
        Platform::WriteStandardOutput(kUsage);
        return kConvertUsage;
    }
    const std::u16string& type = arguments[1];
    const bool binary = !(arguments.size() > 4 && arguments[4] == u"txt");
    for (const RoadEntry& entry : kRoads) {
        if (type == entry.type)
            return entry.road(arguments[2], arguments[3], binary) ? kConvertWritten : kConvertFailed;
    }
    Platform::WriteStandardOutput(ToUtf8(type) + " is an unknown convert type");
    return kConvertUsage;
}

bool ReportRoadNotBuilt(std::u16string_view type)
{
    ReportError(u"The %s conversion is not part of this build yet.\n", type);
    return false;
}

} // namespace Tarv
