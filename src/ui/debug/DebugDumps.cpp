/*
 * Writes engine state to text files in the debug folder and reports the outcome as a system
 * message. A dump builds its path with DebugDumpPath, opens it through OpenDump, which sets the
 * size limit, and prints its lines. The texture dump opens and closes its file in one activation,
 * while the rendering dump keeps its file open in the menu item until Close is called.
 */
#include "ui/debug/DebugDumps.h"

#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "files/WatchedFiles.h"
#include "foundation/SystemMessage.h"
#include "foundation/text/Format.h"
#include "media/render/FileTexture.h"
#include "media/render/PixelFormat.h"
#include "media/render/TextureSystem.h"
#include "foundation/Core.h"
#include "platform/RenderDevice.h"

namespace Tarv {

namespace {

void PostDumped(std::u16string_view path)
{
    AddSystemMessage(FormatString(u"Dumped: %s", path));
}

// A new text file of the dump's size limit; null when it cannot be opened.
OpenedFile* OpenDump(std::u16string_view path)
{
    OpenedFile* file = OpenFile(path, FileAccess::Write, FileMode::Text);
    // The limit is set straight after opening, before a caller can print a line.
    if (file)
        LimitFileSize(file, static_cast<uint64_t>(kMaxDumpBytes));
    return file;
}

void WriteTextureLine(OpenedFile* file, FileTexture& texture)
{
    Platform::DeviceTexture* deviceTexture = texture.GetDeviceTexture();
    if (!deviceTexture) {
        FilePrintf(file, u"%-100s - Not Loaded\n", texture.GetName());
        return;
    }
    const Platform::TextureDescription description = GetCore().RenderDevice().DescribeTexture(deviceTexture);
    // Size of the top mip level alone: 1024 x 1024 at 32 bits gives 4.0. The cast comes first so
    // that the whole product is computed as a double and not in integers.
    const double megabytes = static_cast<double>(description.width) * description.height *
                             BitsPerPixel(description.format) / 8.0 / (1024.0 * 1024.0);
    FilePrintf(file, u"%-100s %-10.1f %4dx%-4d %-10s %-10d %-10d %-12d %-10d\n", texture.GetName(), megabytes,
               description.width, description.height, FormatName(description.format), texture.options.loadValue,
               description.mipLevels, description.mipLevels, texture.referenceCount);
}

} // namespace

PathString DebugDumpPath(std::u16string_view fileName)
{
    // The slash and the name must fit too: a folder of 20 characters with "Dump-Memory.txt" needs
    // 20 + 1 + 15 = 36, which must stay below kCapacity.
    PathString path = GetFolderPath(kFolderDebug);
    // A path cut short would name another file, or one outside the folder.
    if (path.IsEmpty() || !IsPlainName(fileName) ||
        static_cast<size_t>(path.Length()) + 1 + fileName.size() >= static_cast<size_t>(PathString::kCapacity))
        return {};
    path.Append(u"/");
    path.Append(fileName);
    return path;
}

void DumpMemoryDebugMenuItem::Activate(bool)
{
    DebugDumpPath(u"Dump-Memory.txt");
    AddSystemMessage(u"Memory Dump Failed!");
}

void DumpWatchedFilesDebugMenuItem::Activate(bool)
{
    const PathString path = DebugDumpPath(u"Dump-WatchedFiles.txt");
    if (GetWatchedFiles().files.Dump(path.View()))
        PostDumped(path.View());
    else
        AddSystemMessage(u"Watched Files Dump Failed!");
}

void DumpTexturesDebugMenuItem::Activate(bool)
{
    const PathString path = DebugDumpPath(u"Dump-Textures.txt");
    OpenedFile* file = OpenDump(path.View());
    if (!file) {
        AddSystemMessage(u"Textures Dump Failed!");
        return;
    }
    FilePrintf(file, u"%-100s %-10s %-9s %-10s %-10s %-10s %-12s %-10s\n", u"Name", u"SizeInMB", u"Size", u"Format",
               u"Quality", u"MipMaps", u"FileMipMaps", u"RefCount");
    FilePrintf(file, u"\nVisible Mesh Textures\n\n");
    FilePrintf(file, u"\nAll Textures\n\n");
    TextureSystem& textures = GetTextureSystem();
    for (int32_t i = 0; i < textures.FileTextureCount(); ++i)
        WriteTextureLine(file, *textures.FileTextureAt(i));
    // The outcome is known only at closing, so the success message waits for its result.
    if (CloseFile(file))
        PostDumped(path.View());
    else
        AddSystemMessage(u"Textures Dump Failed!");
}

void DumpRenderingDebugMenuItem::Activate(bool)
{
    // An earlier dump may still be open, and assigning dumpFile below would lose the pointer
    // needed to close it.
    Close();
    const PathString path = DebugDumpPath(dumpFileName);
    dumpFile = OpenDump(path.View());
    if (dumpFile)
        PostDumped(path.View());
}

void DumpRenderingDebugMenuItem::Close()
{
    if (!dumpFile)
        return;
    CloseFile(dumpFile);
    // Cleared so that a further Close, such as the destructor's, does not close the same file
    // twice.
    dumpFile = nullptr;
}

} // namespace Tarv
