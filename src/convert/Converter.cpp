/*
 * Runs one conversion from the command line: picks a road by type name, calls it with source,
 * destination and encoding, and turns its answer into an exit status. The checks at the end serve
 * the roads: CheckSourceRead judges a read, WriteDestination runs a write, and both send failures
 * through ReportNotConverted, which prints one line and returns false. Reasons come from the
 * platform layer's record of the last file failure, so that record is cleared before a road starts
 * and again before a write.
 */
#include "convert/Converter.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Utf.h"
#include "media/render/TextureSystem.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFile.h"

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

// Bytes as text: UTF-8 as it stands, each byte that is not part of it as
// \xHH.
std::u16string ShowBytes(std::string_view bytes)
{
    std::u16string shown;
    for (size_t at = 0; at < bytes.size();) {
        const size_t start = at;
        const char32_t cp = DecodeUtf8(bytes, at);
        // U+FFFD is both the decoder's mark for bad input and a real character; only the bytes EF
        // BF BD are the real one. A lone byte FF therefore shows as \xFF.
        if (cp == 0xFFFD && bytes.substr(start, at - start) != "\xEF\xBF\xBD") {
            shown += FormatString(u"\\x%02X", static_cast<int32_t>(static_cast<unsigned char>(bytes[start])));
            continue;
        }
        shown += FromUtf8(bytes.substr(start, at - start));
    }
    return shown;
}

// A name that is not text would be read or written under its U+FFFD
// replacement, another name: `source` and `destination` are the system's
// names where they are not text, else empty.
bool CheckNamesAreText(std::u16string_view sourceText, std::string_view source, std::string_view destination)
{
    // The source is tested first, so by the time the destination is refused `sourceText` is known
    // to be the exact name.
    if (!source.empty())
        return ReportNotConverted(ShowBytes(source),
                                  u"its name is not valid UTF-8, so it cannot be read by exactly that name.");
    if (!destination.empty())
        return ReportNotConverted(sourceText, FormatString(u"the destination name '%s' is not valid UTF-8, so "
                                                           u"nothing can be written by exactly that name.",
                                                           ShowBytes(destination)));
    return true;
}

// `native` holds the system's arguments where they differ from their text
// (empty: all are text).
int32_t Run(std::span<const std::u16string> arguments, std::span<const std::string_view> native)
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
    // Any format but an exact txt means binary, a missing or misspelled one included.
    const bool binary = !(arguments.size() > 4 && arguments[4] == u"txt");
    for (const RoadEntry& entry : kRoads) {
        if (type != entry.type)
            continue;
        // `native` is either empty or as long as `arguments`, so indexes 2 and 3 exist here. The
        // type is matched first, so an unknown type is reported ahead of a bad name.
        if (!native.empty() && !CheckNamesAreText(arguments[2], native[2], native[3]))
            return kConvertFailed;
        // Drops any failure recorded during the folder setup, which RefuseUnopened would otherwise
        // give as the reason for this source.
        Platform::ClearLastFileFailure();
        return entry.road(arguments[2], arguments[3], binary) ? kConvertWritten : kConvertFailed;
    }
    Platform::WriteStandardOutput(ToUtf8(type) + " is an unknown convert type\n");
    return kConvertUsage;
}

} // namespace

int32_t RunConverter(std::span<const std::u16string> arguments)
{
    return Run(arguments, {});
}

int32_t RunCommandLine(int argc, const char* const* argv)
{
    Platform::ConfigureForOneOutput();
    std::vector<std::u16string> arguments;
    std::vector<std::string_view> native;
    for (int i = 0; i < argc; ++i) {
        const std::string_view bytes(argv[i]);
        arguments.push_back(FromUtf8(bytes));
        // Text that does not turn back into the same bytes was not valid UTF-8; the original bytes
        // are kept for the refusal. The views point into `argv`, which outlives the call to Run.
        native.push_back(ToUtf8(arguments.back()) == bytes ? std::string_view() : bytes);
    }
    return Run(arguments, native);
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
        // Commas separate the phrases and "and" precedes the last: three kinds give "1 missing
        // label, 2 unreadable values and the file cut short".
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
    // The line goes in as an argument, not as the format, so a percent sign in a name is printed
    // as it is.
    ReportError(u"%s\n", line);
    // Constant, so that callers can report and fail in one return statement.
    return false;
}

bool RefuseUnopened(std::u16string_view source, std::u16string_view read)
{
    // Looks at the path after the open has failed; a file that is missing or not regular is named
    // as such ahead of any system reason.
    const Platform::FileStatus status = Platform::StatPath(Platform::NativePath(read.empty() ? source : read));
    if (!status.exists)
        return ReportNotConverted(source, u"it does not exist.");
    if (!status.regular)
        return ReportNotConverted(source, u"it is not a regular file.");
    if (const std::string& reason = Platform::LastFileFailure(); !reason.empty())
        return ReportNotConverted(source, FormatString(u"it could not be opened: %s.", FromUtf8(reason)));
    return ReportNotConverted(source, u"it could not be opened as an archive file.");
}

bool CheckSourceRead(std::u16string_view source, const FileReadOutcome& read, std::u16string_view leftOver)
{
    // The order decides which reason is given when several apply. Values left unread come last,
    // since damage or a read that broke off explains more, and `leftOver` replaces only that last
    // message.
    if (!read.opened)
        return RefuseUnopened(source);
    if (!read.damage.None())
        return ReportNotConverted(source, FormatString(u"reading it found %s.", DescribeDamage(read.damage)));
    if (read.failed)
        return ReportNotConverted(source, u"it could not be read to its end.");
    if (!read.atEnd)
        return ReportNotConverted(source, leftOver.empty() ? u"it holds values after those that were read."
                                                            : leftOver);
    return true;
}

bool WriteDestination(std::u16string_view source, std::u16string_view destination,
                      const std::function<bool()>& write)
{
    // Clears failures left by reading the source, so a reason found below belongs to this write.
    Platform::ClearLastFileFailure();
    if (write())
        return true;
    if (const std::string& reason = Platform::LastFileFailure(); !reason.empty())
        return ReportNotConverted(source,
                                  FormatString(u"'%s' could not be written: %s.", destination, FromUtf8(reason)));
    return ReportNotConverted(source, FormatString(u"'%s' could not be written.", destination));
}

} // namespace Tarv
