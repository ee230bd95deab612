#pragma once
// The one owner of textures loaded from image files. Callers acquire a
// texture by file name and release it when done; one FileTexture serves
// every name with the same base name (folder and extension ignored,
// compared case-sensitively) and is deleted when its last reference goes.
// Images are found as "<base>.dds", else "<base>.tga", in the textures
// folder through the data-file system, so mods can replace them. A texture
// whose image is missing still exists (fileFound false), so whatever names
// it keeps working.
//
// No render device is opened in this build: the system keeps the
// bookkeeping and never loads pixels.

#include "files/FolderTable.h"
#include "foundation/DynamicVector.h"
#include "foundation/FixedString.h"
#include "media/FileTexture.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class TextureSystem {
public:
    static constexpr int32_t kMaxFileTextures = 1000;

    TextureSystem() = default;
    TextureSystem(const TextureSystem&) = delete;
    TextureSystem& operator=(const TextureSystem&) = delete;
    ~TextureSystem();

    // The shared texture of the file's base name, its count raised; a new
    // one keeps the options it is created with. Null, with a report, when
    // kMaxFileTextures are already listed.
    FileTexture* AcquireFileTexture(std::u16string_view fileName, const TextureLoadOptions& options);
    FileTexture* AcquireTexture(bool loadFlag, std::u16string_view fileName, int32_t loadValue);
    FileTexture* AcquireTextureImmediate(bool loadFlag, std::u16string_view fileName);
    // Gives one reference back; the last one deletes the texture. Null and
    // textures this system does not list are ignored.
    void ReleaseFileTexture(FileTexture* texture);

    // The image of the file's base name, ".dds" first, then ".tga"; no
    // report when neither exists.
    bool FindTextureFile(std::u16string_view fileName, PathString& path) const;

    int32_t FileTextureCount() const { return fileTextures_.Count(); }
    FileTexture* FileTextureAt(int32_t index) const { return fileTextures_[index]; }

    // The data folder searched for images; the converter's entry sets it to
    // the "Textures" folder before anything loads.
    FixedString<256> texturesFolder;

private:
    // Listed in the order created.
    DynamicVector<FileTexture*> fileTextures_;
};

TextureSystem& GetTextureSystem();

// The file name without its folder and extension: the key textures are
// shared by.
FixedString<260> TextureBaseName(std::u16string_view fileName);

} // namespace Tarv
