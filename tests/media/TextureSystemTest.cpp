/*
 * Checks how the texture system shares, finds and limits its textures. A name is cut down to its
 * base name, which is looked up among the listed textures before a new entry is made, and each
 * acquire is paired with a release that drops the entry at the last reference. The first two tests
 * use the process-wide system and compare absolute counts, so they need its list empty at the
 * start and leave it empty at the end. The limit is tested on a system of its own.
 */
#include "files/DataFileSystem.h"
#include "media/TextureSystem.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::ScratchFolder;

// Points the texture system at a scratch folder (a plain name under the
// working directory, which is a data root) for the life of the fixture.
class TexturesFolder {
public:
    // The earlier folder is saved here, before the body overwrites it, and the destructor puts it
    // back.
    TexturesFolder() : saved_(GetTextureSystem().texturesFolder)
    {
        GetDataFileSystem().AddBaseRoot(u".");
        GetTextureSystem().texturesFolder = View(TestKit::Wide(folder_.Path()).c_str());
    }
    ~TexturesFolder() { GetTextureSystem().texturesFolder = saved_; }

    // The content is no real image; with no device only the file's presence counts.
    void AddImage(std::string_view name) const { TestKit::WriteFileBytes(folder_.File(name), "image"); }
    std::u16string Path(std::string_view name) const { return TestKit::Wide(folder_.File(name)); }

private:
    ScratchFolder folder_;
    FixedString<256> saved_;
};

TEST(TextureSystem, TexturesAreSharedByBaseNameAndCounted)
{
    TextureSystem& system = GetTextureSystem();
    FileTexture* first = system.AcquireTextureImmediate(true, u"Textures\\Ship.dds");
    // Both names reduce to Ship, whichever slash and extension they use, so this returns the first
    // texture and its options false, 7 and 3 are dropped.
    FileTexture* second = system.AcquireFileTexture(u"Other/Ship.tga", TextureLoadOptions{false, 7, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->referenceCount, 2);
    EXPECT_EQ(first->GetName(), u"Ship");
    EXPECT_TRUE(first->options.loadFlag); // the options it was created with
    EXPECT_EQ(first->options.loadValue, -1);

    // Names differ by case: two textures.
    FileTexture* lower = system.AcquireTexture(false, u"ship", 2);
    EXPECT_NE(lower, first);
    EXPECT_EQ(system.FileTextureCount(), 2);

    // The count goes from 2 to 1, so the entry stays until the second release.
    system.ReleaseFileTexture(first);
    EXPECT_EQ(system.FileTextureCount(), 2);
    system.ReleaseFileTexture(second);
    ASSERT_EQ(system.FileTextureCount(), 1);
    EXPECT_EQ(system.FileTextureAt(0), lower); // later entries move up
    system.ReleaseFileTexture(lower);
    EXPECT_EQ(system.FileTextureCount(), 0);

    // Null and foreign textures are ignored.
    system.ReleaseFileTexture(nullptr);
    // It has a reference to lose but is not in the list, so a count still at 1 shows the release
    // left it alone.
    FileTexture foreign(u"", u"x", TextureLoadOptions{}, false);
    foreign.referenceCount = 1;
    system.ReleaseFileTexture(&foreign);
    EXPECT_EQ(foreign.referenceCount, 1);
}

TEST(TextureSystem, ImagesAreFoundAsDdsThenTga)
{
    TexturesFolder folder;
    folder.AddImage("Both.dds");
    folder.AddImage("Both.tga");
    folder.AddImage("Targa.tga");
    TestKit::ReportCapture capture;
    TextureSystem& system = GetTextureSystem();

    struct Case {
        std::u16string_view name;
        bool found;
        std::string_view file;
    };
    // The extension asked for is ignored: Both.png finds the dds although a tga exists too, and
    // Targa.dds falls back to the tga.
    const Case cases[] = {
        {u"Interface\\Both.png", true, "Both.dds"},
        {u"Targa.dds", true, "Targa.tga"},
        {u"Missing.tga", false, ""},
    };
    for (const Case& c : cases) {
        FileTexture* texture = system.AcquireTextureImmediate(false, c.name);
        // A missing image still yields a texture, with fileFound false and an empty path, so
        // callers can't take a non-null result as proof of a file.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->fileFound, c.found);
        if (c.found) {
            // The leading part is the base root "." that the fixture added.
            const std::u16string expected = u"./" + folder.Path(c.file);
            EXPECT_EQ(texture->path.View(), expected);
        } else {
            EXPECT_TRUE(texture->path.IsEmpty());
        }
        // No image is loaded without a device.
        EXPECT_EQ(texture->GetWidth(), 0);
        EXPECT_EQ(texture->GetHeight(), 0);
        system.ReleaseFileTexture(texture);
    }
    EXPECT_EQ(capture.Text(), ""); // a missing image is not reported
    EXPECT_EQ(system.FileTextureCount(), 0);
}

TEST(TextureSystem, TheListIsNeverOverrun)
{
    // A local system keeps the thousand entries out of the shared list.
    TextureSystem system;
    std::vector<FileTexture*> acquired;
    // The names t0 to t999 all differ, so each takes a place of its own.
    for (int32_t i = 0; i < TextureSystem::kMaxFileTextures; ++i)
        acquired.push_back(system.AcquireTextureImmediate(false, u"t" + TestKit::Wide(std::to_string(i))));
    TestKit::ReportCapture capture;
    EXPECT_EQ(system.AcquireTextureImmediate(false, u"one-too-many"), nullptr);
    EXPECT_EQ(capture.Text(), "Too many textures: 'one-too-many' is not loaded, 1000 are in use.\n");
    // A texture already listed is still shared.
    EXPECT_EQ(system.AcquireTextureImmediate(false, u"t5.tga"), acquired[5]);
    EXPECT_EQ(acquired[5]->referenceCount, 2);
    EXPECT_EQ(system.FileTextureCount(), TextureSystem::kMaxFileTextures);
}

} // namespace
} // namespace Tarv
