#include "convert/Converter.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Utf.h"
#include "media/render/TextureSystem.h"
#include "platform/DebugOutput.h"

#include <string>
#include <vector>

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

namespace {

// "1 missing label", "2 missing labels" and so on, for each kind found.
std::u16string DescribeDamage(const ReadDamage& damage)
{
    struct Phrase {
        ReadDamage::Kind kind;
        std::u16string_view one;
        std::u16string_view many;
    };
    static constexpr Phrase kPhrases[] = {
        {ReadDamage::MissingLabel, u"1 missing label", u"%d missing labels"},
        {ReadDamage::UnreadableValue, u"1 unreadable value", u"%d unreadable values"},
        {ReadDamage::LossyText, u"1 text that could not be kept whole", u"%d texts that could not be kept whole"},
        {ReadDamage::SkippedBlock, u"1 block of an unknown kind", u"%d blocks of an unknown kind"},
        {ReadDamage::CutShort, u"the file cut short", u"the file cut short"},
    };
    std::vector<std::u16string> found;
    for (const Phrase& phrase : kPhrases) {
        const int32_t count = damage.Count(phrase.kind);
        if (count > 0)
            found.push_back(count == 1 ? std::u16string(phrase.one) : FormatString(phrase.many, count));
    }
    std::u16string text;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0)
            text += i + 1 == found.size() ? u" and " : u", ";
        text += found[i];
    }
    return text;
}

} // namespace

bool ReportNotConverted(std::u16string_view source, std::u16string_view why)
{
    // One line whatever the names hold: a line break read from a damaged
    // file is shown, not obeyed.
    std::u16string line;
    for (const char16_t c : FormatString(u"'%s' was not converted: %s", source, why)) {
        if (c == u'\n')
            line += u"\\n";
        else if (c == u'\r')
            line += u"\\r";
        else
            line += c;
    }
    ReportError(u"%s\n", line);
    return false;
}

bool CheckSourceRead(std::u16string_view source, const FileReadOutcome& read, std::u16string_view leftOver)
{
    if (!read.opened)
        return ReportNotConverted(source, u"it could not be opened as an archive file.");
    if (!read.damage.None())
        return ReportNotConverted(source, FormatString(u"reading it found %s.", DescribeDamage(read.damage)));
    if (read.failed)
        return ReportNotConverted(source, u"it could not be read to its end.");
    if (!read.atEnd)
        return ReportNotConverted(source, leftOver.empty() ? u"it holds values after those that were read."
                                                            : leftOver);
    return true;
}

bool CheckWritten(std::u16string_view source, std::u16string_view destination, bool written)
{
    if (written)
        return true;
    return ReportNotConverted(source, FormatString(u"'%s' could not be written.", destination));
}

} // namespace Tarv
