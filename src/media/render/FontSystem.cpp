/*
 * Loads one font definition per usage and passes device creation and destruction on to each font.
 */
#include "media/render/FontSystem.h"

#include "files/FolderTable.h"

namespace Tarv {

FontSystem::FontSystem()
{
    // The device's owner outlives the fonts.
    GetCore();
}

FontSystem::~FontSystem()
{
    // Leaves the receivers while fonts_ still exists, so no device callback can reach destroyed
    // fonts.
    UnloadFonts();
}

bool FontSystem::LoadFonts()
{
    const PathString folder = GetFolderPath(kFolderFont);
    for (int32_t usage = 0; usage < kFontUsageCount; ++usage) {
        PathString fileName(GetFontUsageName(usage));
        fileName.Append(u".font");
        fonts_[usage].Load(fileName.View(), folder.View());
    }
    // Joined after every definition has been read, because joining while a device exists makes the
    // device fonts from them.
    GetCore().AddDeviceChangeCallback(this);
    return true;
}

void FontSystem::UnloadFonts()
{
    GetCore().RemoveDeviceChangeCallback(this);
}

Font* FontSystem::GetFont(int32_t usage)
{
    if (usage < 0 || usage >= kFontUsageCount)
        return nullptr;
    return &fonts_[usage];
}

void FontSystem::OnDeviceCreated()
{
    for (Font& font : fonts_)
        font.CreateDeviceFont();
}

void FontSystem::OnDeviceDestroyed()
{
    for (Font& font : fonts_)
        font.ReleaseDeviceFont();
}

FontSystem& GetFontSystem()
{
    static FontSystem system;
    return system;
}

} // namespace Tarv
