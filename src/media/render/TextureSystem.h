#pragma once
// The one owner of textures loaded from image files. Callers acquire a
// texture by file name and release it when done; one FileTexture serves
// every name with the same base name (folder and extension ignored,
// compared case-sensitively) and is deleted when its last reference goes.
// Images are found as "<base>.dds", else "<base>.tga", in the textures
// folder through the data-file system, so mods can replace them. A texture
// whose image is missing still exists (fileFound false), so whatever names
// it keeps working. Cube-map textures are shared and counted the same way;
// the one 3-D noise texture is made once at start-up.
//
// The lists are bounded (kMaxFileTextures, kMaxCubeTextures): a texture
// past them is refused with a report rather than written past a list.
//
// Device textures follow the render device (D3D9DeviceChangeCallback);
// without one, the system keeps its bookkeeping and loads no pixels.

#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"
#include "media/render/FileCubeTexture.h"
#include "media/render/FileTexture.h"
#include "media/render/Noise3DTexture.h"
#include "media/render/TextureLoader.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

// One line of the texture memory page.
struct TextureMemoryInfo {
    FixedString<256> name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0; // always 0 for file textures
    int32_t bitsPerPixel = 0;
    int32_t reserved = 0;
};

class TextureSystem final : public D3D9DeviceChangeCallback, public CoreTextureCallback {
public:
    static constexpr int32_t kMaxFileTextures = 1000;
    static constexpr int32_t kMaxCubeTextures = 200;
    // Texture lines of the memory report before "...".
    static constexpr int32_t kMemoryReportTextures = 25;

    TextureSystem();
    TextureSystem(const TextureSystem&) = delete;
    TextureSystem& operator=(const TextureSystem&) = delete;
    ~TextureSystem();

    // The shared texture of the file's base name, its count raised; a new
    // one keeps the options it is created with and is made (or queued) on
    // the device at once. Null, with a report, when kMaxFileTextures are
    // already listed.
    FileTexture* AcquireFileTexture(std::u16string_view fileName, const TextureLoadOptions& options);
    FileTexture* AcquireTexture(bool loadFlag, std::u16string_view fileName, int32_t loadValue);
    FileTexture* AcquireTextureImmediate(bool loadFlag, std::u16string_view fileName);
    // Gives one reference back; the last one deletes the texture. Null and
    // textures this system does not list are ignored.
    void ReleaseFileTexture(FileTexture* texture);
    // One more reference to a listed texture (others are ignored).
    void AddFileTextureReference(FileTexture* texture);

    // The same sharing and counting for cube-map textures.
    FileCubeTexture* AcquireCubeTexture(std::u16string_view fileName);
    void ReleaseCubeTexture(FileCubeTexture* texture);

    // The image of the file's base name, ".dds" first, then ".tga"; no
    // report when neither exists.
    bool FindTextureFile(std::u16string_view fileName, PathString& path) const;

    // Makes the noise texture (once; later calls keep the first).
    void CreateNoiseTexture();
    Noise3DTexture* NoiseTexture() const { return noiseTexture_.get(); }

    // Drops and remakes every file texture's device texture.
    void ReloadFileTextures();

    // The per-frame step of the background loader: while the setting
    // "IsTextureBackgroundLoadingOn" is on, the ready texture asked for
    // most is finished and made on the device.
    void StepBackgroundLoader();
    void CancelBackgroundLoad(FileTexture* texture);
    TextureLoader& BackgroundLoader() { return loader_; }

    // The memory report: totals, the largest textures (at most
    // kMemoryReportTextures, then "..."), and the loader's queues; drawn at
    // (10, 40) in columns split at spaces.
    void CollectMemoryReport(DebugTextRender::StringList& lines);
    void WriteMemoryReport();
    void CollectTextureMemoryInfo(DynamicVector<TextureMemoryInfo>& list);

    void OnDeviceCreated() override;
    void OnDeviceDestroyed() override;
    void OnDeviceReset() override;
    void OnDeviceLost() override;

    void ReloadAllTextures() override { ReloadFileTextures(); }
    void UpdateBackgroundLoading() override { StepBackgroundLoader(); }

    int32_t FileTextureCount() const { return fileTextures_.Count(); }
    FileTexture* FileTextureAt(int32_t index) const { return fileTextures_[index]; }
    int32_t CubeTextureCount() const { return cubeTextures_.Count(); }
    FileCubeTexture* CubeTextureAt(int32_t index) const { return cubeTextures_[index]; }

    // The data folder searched for images; the converter's entry sets it to
    // the "Textures" folder before anything loads.
    FixedString<256> texturesFolder;

private:
    // Every texture of the system: file, cube and noise.
    template <class Action>
    void ForEachTexture(Action action);

    // Listed in the order created.
    DynamicVector<FileTexture*> fileTextures_;
    DynamicVector<FileCubeTexture*> cubeTextures_;
    std::unique_ptr<Noise3DTexture> noiseTexture_;
    TextureLoader loader_;
};

// The process's texture system; it also takes the engine core's texture
// upkeep of each frame.
TextureSystem& GetTextureSystem();

// The file name without its folder and extension: the key textures are
// shared by.
FixedString<260> TextureBaseName(std::u16string_view fileName);

} // namespace Tarv
