/*
 * Keeps one reference-counted FileTexture per base name in a flat list. Acquiring searches the
 * list by that key and either raises a count or creates an entry; releasing lowers the count and
 * deletes the entry at zero. Each successful acquire therefore needs one matching release.
 */
#include "media/TextureSystem.h"

#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

namespace Tarv {

TextureSystem::~TextureSystem()
{
    for (FileTexture* texture : fileTextures_)
        delete texture;
}

FixedString<260> TextureBaseName(std::u16string_view fileName)
{
    const FixedString<260> name = FileNameOf(fileName);
    return RemoveExtension(name.View());
}

FileTexture* TextureSystem::AcquireFileTexture(std::u16string_view fileName, const TextureLoadOptions& options)
{
    const FixedString<260> baseName = TextureBaseName(fileName);
    for (FileTexture* texture : fileTextures_) {
        if (texture->baseName.View() == baseName.View()) {
            ++texture->referenceCount;
            return texture;
        }
    }
    // Checked after the search, so a name already listed is still served when all 1000 places are
    // taken.
    if (fileTextures_.Count() >= kMaxFileTextures) {
        ReportError(u"Too many textures: '%s' is not loaded, %d are in use.\n", fileName, kMaxFileTextures);
        return nullptr;
    }
    // A failed search still makes an entry, with an empty path; later requests for that name share
    // it without searching the disk again.
    PathString path;
    const bool found = FindTextureFile(fileName, path);
    auto* texture = new FileTexture(found ? path.View() : std::u16string_view(), baseName.View(), options, found);
    texture->referenceCount = 1;
    fileTextures_.PushBack(texture);
    return texture;
}

FileTexture* TextureSystem::AcquireTexture(bool loadFlag, std::u16string_view fileName, int32_t loadValue)
{
    return AcquireFileTexture(fileName, TextureLoadOptions{loadFlag, loadValue, -1});
}

FileTexture* TextureSystem::AcquireTextureImmediate(bool loadFlag, std::u16string_view fileName)
{
    return AcquireTexture(loadFlag, fileName, -1);
}

void TextureSystem::ReleaseFileTexture(FileTexture* texture)
{
    // Looking the pointer up first means null or an unlisted texture is never dereferenced.
    const int32_t index = fileTextures_.IndexOf(texture);
    if (index < 0)
        return;
    if (--texture->referenceCount > 0)
        return;
    fileTextures_.RemoveAt(index);
    delete texture;
}

bool TextureSystem::FindTextureFile(std::u16string_view fileName, PathString& path) const
{
    const FixedString<260> baseName = TextureBaseName(fileName);
    // The extension asked for plays no part: "ui/panel.png" is searched as "panel.dds", then
    // "panel.tga".
    for (const std::u16string_view extension : {u".dds", u".tga"}) {
        PathString name(baseName.View());
        name.Append(extension);
        if (GetDataFileSystem().FindFile(texturesFolder.View(), path, name.View(), false))
            return true;
    }
    return false;
}

TextureSystem& GetTextureSystem()
{
    static TextureSystem system;
    return system;
}

} // namespace Tarv
