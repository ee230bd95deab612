/*
 * Shares file and cube textures by base name and counts their references. Acquiring returns the
 * listed texture or creates and lists a new one; releasing the last reference takes it off the
 * list and deletes it, so each successful acquire needs one release. Device events are passed on
 * to the listed textures and the noise texture, which make or drop their device parts. A step call
 * finishes background loads one at a time, and the report methods read sizes from the device.
 */
#include "media/render/TextureSystem.h"

#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/ErrorReport.h"
#include "media/render/PixelFormat.h"

#include <algorithm>
#include <vector>

namespace Tarv {

TextureSystem::TextureSystem()
{
    GetCore().AddDeviceChangeCallback(this);
}

TextureSystem::~TextureSystem()
{
    // Unregistered first, so that no device event arrives while the textures are being deleted.
    GetCore().RemoveDeviceChangeCallback(this);
    if (GetCore().GetTextureCallback() == this)
        GetCore().SetTextureCallback(nullptr);
    // Deleted whatever their reference counts, so pointers still held elsewhere end here. This
    // runs in the body, while loader_, which the file textures point to, still exists.
    for (FileTexture* texture : fileTextures_)
        delete texture;
    for (FileCubeTexture* texture : cubeTextures_)
        delete texture;
}

FixedString<260> TextureBaseName(std::u16string_view fileName)
{
    // The base name is the key for sharing: "wall.tga" and "wall.dds" both become "wall" and so
    // give one texture.
    const FixedString<260> name = FileNameOf(fileName);
    return RemoveExtension(name.View());
}

namespace {

// The listed texture of that base name with its count raised, or null.
template <class T>
T* ShareListed(const DynamicVector<T*>& list, std::u16string_view baseName)
{
    for (T* texture : list) {
        if (texture->baseName.View() == baseName) {
            ++texture->referenceCount;
            return texture;
        }
    }
    return nullptr;
}

// Lists a new texture with one reference, made on the device at once.
template <class T>
T* ListNew(DynamicVector<T*>& list, T* texture)
{
    texture->CreateManaged();
    texture->referenceCount = 1;
    list.PushBack(texture);
    return texture;
}

// Gives one reference back; the last one takes the texture off the list
// (the later ones move up), off the device, and deletes it.
template <class T>
void ReleaseListed(DynamicVector<T*>& list, T* texture)
{
    // A pointer that is not listed, null included, is ignored without being followed. After two
    // acquires the first release only lowers the count to 1; the second deletes the texture.
    const int32_t index = list.IndexOf(texture);
    if (index < 0 || --texture->referenceCount > 0)
        return;
    list.RemoveAt(index);
    texture->ReleaseDefaultPool();
    texture->ReleaseManaged();
    delete texture;
}

} // namespace

FileTexture* TextureSystem::AcquireFileTexture(std::u16string_view fileName, const TextureLoadOptions& options)
{
    const FixedString<260> baseName = TextureBaseName(fileName);
    // A shared texture keeps the options of its first acquire; those passed now are not applied.
    // Sharing comes before the limit check, so it still works when the list is full.
    if (FileTexture* shared = ShareListed(fileTextures_, baseName.View()))
        return shared;
    if (fileTextures_.Count() >= kMaxFileTextures) {
        ReportError(u"Too many textures: '%s' is not loaded, %d are in use.\n", fileName, kMaxFileTextures);
        return nullptr;
    }
    PathString path;
    const bool found = FindTextureFile(fileName, path);
    // A file that is not found still gives a listed texture, with an empty path. Later requests
    // for the name share it without searching again, and callers get null only when the list is
    // full.
    auto* texture = new FileTexture(found ? path.View() : std::u16string_view(), baseName.View(), options, found);
    // Set before ListNew, which calls CreateManaged, so the texture already knows its loader and
    // whether to load in the background.
    texture->loader = &loader_;
    texture->loadsInBackground = loader_.active && options.loadValue != -1 &&
                                 GetSettings().GetBool(kSettingIsTextureBackgroundLoadingOn);
    return ListNew(fileTextures_, texture);
}

FileTexture* TextureSystem::AcquireTexture(bool loadFlag, std::u16string_view fileName, int32_t loadValue)
{
    return AcquireFileTexture(fileName, TextureLoadOptions{loadFlag, loadValue, -1});
}

FileTexture* TextureSystem::AcquireTextureImmediate(bool loadFlag, std::u16string_view fileName)
{
    // A load value of -1 keeps a newly made texture out of background loading. A texture already
    // listed is returned as it is.
    return AcquireTexture(loadFlag, fileName, -1);
}

void TextureSystem::ReleaseFileTexture(FileTexture* texture)
{
    ReleaseListed(fileTextures_, texture);
}

void TextureSystem::AddFileTextureReference(FileTexture* texture)
{
    // The pointer is looked up before it is followed, so one that is no longer listed changes
    // nothing.
    if (fileTextures_.Contains(texture))
        ++texture->referenceCount;
}

FileCubeTexture* TextureSystem::AcquireCubeTexture(std::u16string_view fileName)
{
    const FixedString<260> baseName = TextureBaseName(fileName);
    if (FileCubeTexture* shared = ShareListed(cubeTextures_, baseName.View()))
        return shared;
    if (cubeTextures_.Count() >= kMaxCubeTextures) {
        ReportError(u"Too many cube textures: '%s' is not loaded, %d are in use.\n", fileName, kMaxCubeTextures);
        return nullptr;
    }
    PathString path;
    const bool found = FindTextureFile(fileName, path);
    return ListNew(cubeTextures_, new FileCubeTexture(found ? path.View() : std::u16string_view(), baseName.View()));
}

void TextureSystem::ReleaseCubeTexture(FileCubeTexture* texture)
{
    ReleaseListed(cubeTextures_, texture);
}

bool TextureSystem::FindTextureFile(std::u16string_view fileName, PathString& path) const
{
    const FixedString<260> baseName = TextureBaseName(fileName);
    // The extension in the given name does not matter: a request for "wall.tga" tries "wall.dds"
    // first and "wall.tga" second.
    for (const std::u16string_view extension : {u".dds", u".tga"}) {
        PathString name(baseName.View());
        name.Append(extension);
        if (GetDataFileSystem().FindFile(texturesFolder.View(), path, name.View(), false))
            return true;
    }
    return false;
}

void TextureSystem::CreateNoiseTexture()
{
    // Made once and kept. Later calls return here, and the device callbacks look after it from
    // then on.
    if (noiseTexture_)
        return;
    noiseTexture_ = std::make_unique<Noise3DTexture>();
    noiseTexture_->CreateManaged();
    noiseTexture_->CreateDefaultPool();
}

void TextureSystem::ReloadFileTextures()
{
    // All are released before any is made again, so old and new device textures are not held side
    // by side. The texture objects and their counts stay, so pointers held by users remain good.
    for (FileTexture* texture : fileTextures_)
        texture->ReleaseManaged();
    for (FileTexture* texture : fileTextures_)
        texture->CreateManaged();
}

void TextureSystem::StepBackgroundLoader()
{
    // With the setting off nothing is taken from the loader, and ready textures wait. With it on,
    // one call finishes at most one texture, which spreads the cost over calls.
    if (!GetSettings().GetBool(kSettingIsTextureBackgroundLoadingOn))
        return;
    // The image data is ready, so the device texture is made of it now.
    if (FileTexture* finished = loader_.FinishMostRequested())
        finished->LoadDeviceTexture();
}

void TextureSystem::CancelBackgroundLoad(FileTexture* texture)
{
    loader_.Cancel(texture);
}

namespace {

// The texture pointer is borrowed and serves only while the report is being built.
struct TextureMemoryLine {
    FileTexture* texture;
    Platform::TextureDescription description;
    float megabytes;
};

} // namespace

void TextureSystem::CollectMemoryReport(DebugTextRender::StringList& lines)
{
    Platform::RenderDevice& device = GetCore().RenderDevice();
    std::vector<TextureMemoryLine> textures;
    float total = 0.0f;
    for (FileTexture* texture : fileTextures_) {
        Platform::DeviceTexture* deviceTexture = texture->GetDeviceTexture();
        // Textures without a device texture are left out of the count, the total and the list.
        if (!deviceTexture)
            continue;
        const Platform::TextureDescription description = device.DescribeTexture(deviceTexture);
        // Divided as a double and narrowed afterwards; 4194304 bytes give 4.00 MB.
        const float megabytes = static_cast<float>(static_cast<double>(TextureByteSize(description)) / 1048576.0);
        textures.push_back(TextureMemoryLine{texture, description, megabytes});
        total += megabytes;
    }
    std::sort(textures.begin(), textures.end(),
              [](const TextureMemoryLine& a, const TextureMemoryLine& b) { return a.megabytes > b.megabytes; });
    int32_t pending = 0;
    int32_t ready = 0;
    // With the setting off both counts stay 0 and the report calls the loader empty. Each count
    // takes the lock separately, so the two are not one snapshot.
    if (GetSettings().GetBool(kSettingIsTextureBackgroundLoadingOn)) {
        pending = loader_.PendingCount();
        ready = loader_.ReadyCount();
    }

    DebugTextRender::Print(lines, u"");
    DebugTextRender::Print(lines, u"%d textures using %.2f MB", static_cast<int32_t>(textures.size()), total);
    DebugTextRender::Print(lines, u"");
    DebugTextRender::PrintPlain(lines, Color::Named(NamedColor::Yellow), u"%-40s %-20s %-20s %-20s %-20s",
                                u"(Worst Textures)", u"Size(MB)", u"Dimensions", u"MipLevels", u"Format");
    int32_t shown = 0;
    for (const TextureMemoryLine& line : textures) {
        // Tested before printing, so the dots appear only when at least one more texture follows.
        // The total above still covers those not shown.
        if (shown == kMemoryReportTextures) {
            DebugTextRender::Print(lines, u"...");
            break;
        }
        const std::u16string dimensions =
            FormatString(u"%d x %d", line.description.width, line.description.height);
        DebugTextRender::Print(lines, u"%-40s %-20.2f %-20s %-20d %-20s", line.texture->baseName, line.megabytes,
                               dimensions, line.description.mipLevels, FormatName(line.description.format));
        ++shown;
    }
    DebugTextRender::Print(lines, u"");
    const Color red = Color::Named(NamedColor::Red);
    if (pending != 0 || ready != 0)
        DebugTextRender::PrintPlain(lines, red, u"Background loader has %d queued and %d finished.", pending, ready);
    else
        DebugTextRender::PrintPlain(lines, red, u"Background loader is empty.");
    DebugTextRender::Print(lines, u"");
}

void TextureSystem::WriteMemoryReport()
{
    DebugTextRender::StringList lines;
    CollectMemoryReport(lines);
    DebugTextRender::DrawStrings(Point{10, 40}, lines, DebugTextRender::kAlignLeft, true, u' ');
}

void TextureSystem::CollectTextureMemoryInfo(DynamicVector<TextureMemoryInfo>& list)
{
    Platform::RenderDevice& device = GetCore().RenderDevice();
    for (FileTexture* texture : fileTextures_) {
        Platform::DeviceTexture* deviceTexture = texture->GetDeviceTexture();
        if (!deviceTexture)
            continue;
        const Platform::TextureDescription description = device.DescribeTexture(deviceTexture);
        // Appended in list order; entries the caller's list already holds are kept.
        list.PushBack(TextureMemoryInfo{texture->baseName, description.width, description.height, 0,
                                        BitsPerPixel(description.format), 0});
    }
}

// Visits file textures, then cube textures, then the noise texture if it has been made. The action
// must not acquire or release textures, since that would change the lists during the loop.
template <class Action>
void TextureSystem::ForEachTexture(Action action)
{
    for (FileTexture* texture : fileTextures_)
        action(*texture);
    for (FileCubeTexture* texture : cubeTextures_)
        action(*texture);
    if (noiseTexture_)
        action(*noiseTexture_);
}

void TextureSystem::OnDeviceCreated()
{
    ForEachTexture([](Texture& texture) { texture.CreateManaged(); });
}

void TextureSystem::OnDeviceDestroyed()
{
    ForEachTexture([](Texture& texture) { texture.ReleaseManaged(); });
}

void TextureSystem::OnDeviceReset()
{
    ForEachTexture([](Texture& texture) { texture.CreateDefaultPool(); });
}

// Direct3D 9 cannot reset a device while default-pool resources exist, so they are dropped here
// and made again in OnDeviceReset. The managed part is left alone by both.
void TextureSystem::OnDeviceLost()
{
    ForEachTexture([](Texture& texture) { texture.ReleaseDefaultPool(); });
}

TextureSystem& GetTextureSystem()
{
    static TextureSystem system;
    // The static makes this run once, on the first call and after the system is constructed. The
    // destructor takes the callback back if it is still this system.
    static const bool installed = (GetCore().SetTextureCallback(&system), true);
    (void)installed;
    return system;
}

} // namespace Tarv
