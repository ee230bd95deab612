/*
 * Follows textures through the texture system: acquired by name, shared and counted, loaded on the
 * device, dropped and remade as the device goes and returns, and released. Some tests use the
 * shared system and must release what they acquire, because the counts they check are totals;
 * others build their own. Device events are sent through the core and reach both kinds. The
 * background tests move textures from pending to ready to finished, and the last test checks the
 * pixel format tables used for sizes.
 */
#include "files/DataFileSystem.h"
#include "files/Settings.h"
#include "media/render/PixelFormat.h"
#include "media/render/TextureSystem.h"
#include "support/DebugTextCapture.h"
#include "support/RenderTesting.h"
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
    // The current folder is saved in the initialiser list, before the body replaces it.
    TexturesFolder() : saved_(GetTextureSystem().texturesFolder)
    {
        GetDataFileSystem().AddBaseRoot(u".");
        GetTextureSystem().texturesFolder = View(TestKit::Wide(folder_.Path()).c_str());
    }
    // Runs before the members are destroyed, so the system no longer points at the scratch folder
    // when that goes away.
    ~TexturesFolder() { GetTextureSystem().texturesFolder = saved_; }

    void AddImage(std::string_view name) const { TestKit::WriteFileBytes(folder_.File(name), "image"); }
    std::u16string Path(std::string_view name) const { return TestKit::Wide(folder_.File(name)); }

private:
    ScratchFolder folder_;
    // An owned copy, which keeps its text when the system's setting is overwritten.
    FixedString<256> saved_;
};

TEST(TextureSystem, TexturesAreSharedByBaseNameAndCounted)
{
    TextureSystem& system = GetTextureSystem();
    // Folder and extension are dropped from the name, with either slash, so this call and the next
    // both ask for "Ship" and get one texture.
    FileTexture* first = system.AcquireTextureImmediate(true, u"Textures\\Ship.dds");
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

    // Two acquires need two releases. The first lowers the count and the second removes the entry.
    system.ReleaseFileTexture(first);
    EXPECT_EQ(system.FileTextureCount(), 2);
    system.ReleaseFileTexture(second);
    ASSERT_EQ(system.FileTextureCount(), 1);
    EXPECT_EQ(system.FileTextureAt(0), lower); // later entries move up
    system.ReleaseFileTexture(lower);
    EXPECT_EQ(system.FileTextureCount(), 0);

    // Null and foreign textures are ignored.
    system.ReleaseFileTexture(nullptr);
    // This texture lives on the stack with a count of 1. If release did not check its list first,
    // it would drop the count to zero and treat the texture as its own.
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
    // The extension asked for has no say: a .png request finds the .dds, and a .dds request falls
    // back to the .tga when that is all there is.
    const Case cases[] = {
        {u"Interface\\Both.png", true, "Both.dds"},
        {u"Targa.dds", true, "Targa.tga"},
        {u"Missing.tga", false, ""},
    };
    for (const Case& c : cases) {
        FileTexture* texture = system.AcquireTextureImmediate(false, c.name);
        // A missing image still gives a texture object, so callers must look at fileFound or the
        // device texture, not at the pointer.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->fileFound, c.found);
        if (c.found) {
            // The leading "./" comes from the data root that the folder helper added.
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
    // A system of its own, so that filling it leaves the shared one alone.
    TextureSystem system;
    std::vector<FileTexture*> acquired;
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

TEST(TextureSystem, DeviceTexturesFollowTheDevice)
{
    TestKit::RenderBench bench;
    bench.root.AddFile("Textures/Ship.dds", "image");
    // The size is registered before the acquire because the device makes the texture during that
    // call.
    bench.device.images[u"Ship.dds"] = Platform::TextureDescription{128, 32, 3, 33};
    TextureSystem& system = GetTextureSystem();
    FileTexture* ship = system.AcquireTextureImmediate(false, u"Ship");
    FileTexture* missing = system.AcquireTextureImmediate(false, u"Missing");
    ASSERT_NE(ship->GetDeviceTexture(), nullptr);
    EXPECT_EQ(ship->GetWidth(), 128);
    EXPECT_EQ(ship->GetHeight(), 32);
    EXPECT_EQ(missing->GetDeviceTexture(), nullptr); // no image, nothing to load

    // Lost and reset leave managed textures alone; destroyed and created
    // drop and remake them.
    GetCore().NotifyDeviceLost();
    GetCore().NotifyDeviceReset();
    EXPECT_NE(ship->GetDeviceTexture(), nullptr);
    GetCore().NotifyDeviceDestroyed();
    EXPECT_EQ(ship->GetDeviceTexture(), nullptr);
    // Width and height come from the device texture, so they fall back to 0 while it is gone.
    EXPECT_EQ(ship->GetWidth(), 0);
    GetCore().NotifyDeviceCreated();
    EXPECT_EQ(ship->GetWidth(), 128);
    system.ReloadFileTextures();
    system.ReleaseFileTexture(missing);
    system.ReleaseFileTexture(ship);
    // Made when acquired, when the device came back and on the reload.
    EXPECT_EQ(bench.Calls("CreateTexture"), (std::vector<std::string>(3, "CreateTexture Ship.dds")));
    // The three releases pair with the three creations: when the device was destroyed, on the
    // reload and at the last release.
    EXPECT_EQ(bench.Calls("ReleaseTexture"), (std::vector<std::string>(3, "ReleaseTexture Ship.dds")));
}

TEST(TextureSystem, CubeTexturesAreSharedCountedAndBounded)
{
    TestKit::RenderBench bench;
    bench.root.AddFile("Textures/Sky.dds", "image");
    TextureSystem system;
    system.texturesFolder = u"Textures";
    FileCubeTexture* sky = system.AcquireCubeTexture(u"Skyboxes\\Sky.dds");
    EXPECT_EQ(system.AcquireCubeTexture(u"Sky"), sky);
    EXPECT_EQ(sky->referenceCount, 2);
    // The name given out is a fixed text, although sharing goes by base name. Code that needs the
    // file's name can't get it from here.
    EXPECT_EQ(sky->GetName(), u"Texture (no name)");
    EXPECT_NE(sky->GetDeviceTexture(), nullptr);
    // Destroyed and created again, the cube map comes back.
    GetCore().NotifyDeviceDestroyed();
    EXPECT_EQ(sky->GetDeviceTexture(), nullptr);
    GetCore().NotifyDeviceCreated();
    EXPECT_NE(sky->GetDeviceTexture(), nullptr);
    EXPECT_EQ(bench.Calls("CreateTexture Sky"),
              (std::vector<std::string>{"CreateTexture Sky.dds cube", "CreateTexture Sky.dds cube"}));

    // Starts at 1 because the sky already fills one place; 199 more make 200.
    for (int32_t i = 1; i < TextureSystem::kMaxCubeTextures; ++i)
        ASSERT_NE(system.AcquireCubeTexture(u"c" + TestKit::Wide(std::to_string(i))), nullptr);
    TestKit::ReportCapture capture;
    EXPECT_EQ(system.AcquireCubeTexture(u"one-too-many"), nullptr);
    EXPECT_EQ(capture.Text(), "Too many cube textures: 'one-too-many' is not loaded, 200 are in use.\n");
    EXPECT_EQ(system.AcquireCubeTexture(u"Sky"), sky); // still shared

    // The sky was acquired three times, the last time with the list full, so two releases leave it
    // in place and the third removes it.
    system.ReleaseCubeTexture(sky);
    system.ReleaseCubeTexture(sky);
    EXPECT_EQ(system.CubeTextureCount(), TextureSystem::kMaxCubeTextures);
    system.ReleaseCubeTexture(sky);
    EXPECT_EQ(system.CubeTextureCount(), TextureSystem::kMaxCubeTextures - 1);
    // One release came from the destroyed device and one from the last reference going.
    EXPECT_EQ(bench.Calls("ReleaseTexture Sky").size(), 2u);
}

TEST(TextureSystem, TheNoiseTextureLivesInTheDefaultPool)
{
    TestKit::RenderBench bench;
    TextureSystem system;
    {
        TestKit::ReportCapture capture;
        system.CreateNoiseTexture();
        EXPECT_EQ(capture.Text(), "Failed to find data file 'turbulence.dds'. (SubPath = Textures)\n");
    }
    // The noise object exists although its file was not found. That lets a later device reset try
    // again, once the file is there.
    EXPECT_EQ(system.NoiseTexture()->GetDeviceTexture(), nullptr);

    bench.root.AddFile("Textures/turbulence.dds", "noise");
    GetCore().NotifyDeviceReset();
    Noise3DTexture* noise = system.NoiseTexture();
    EXPECT_NE(noise->GetDeviceTexture(), nullptr);
    system.CreateNoiseTexture(); // made once
    EXPECT_EQ(system.NoiseTexture(), noise);
    // Default pool textures do not survive a lost device, so the noise texture must be dropped
    // here, where file textures are kept.
    GetCore().NotifyDeviceLost();
    EXPECT_EQ(noise->GetDeviceTexture(), nullptr);
    GetCore().NotifyDeviceDestroyed(); // managed: nothing to drop
    GetCore().NotifyDeviceCreated();
    GetCore().NotifyDeviceReset();
    // Two creations in all: one at the first reset and one when the device came back. The first
    // try, with no file, did not reach the device.
    EXPECT_EQ(bench.Calls("CreateTexture turbulence"),
              (std::vector<std::string>(2, "CreateTexture turbulence.dds volume")));
}

// The three textures of a loading phase: two that may load in the
// background and one that loads at once.
class BackgroundLoading : public testing::Test {
protected:
    BackgroundLoading()
    {
        for (const char* name : {"A.dds", "B.dds", "Now.dds"})
            bench.root.AddFile(std::string("Textures/") + name, "image");
        system.texturesFolder = u"Textures";
        // The loader must be active while the textures are acquired, since that is when each is
        // given its way of loading. The value -1 makes a texture load at once even so.
        system.BackgroundLoader().active = true;
        a = system.AcquireTexture(false, u"A", 5);
        b = system.AcquireTexture(false, u"B", 7);
        now = system.AcquireTexture(false, u"Now", -1);
        // Ending the phase leaves the two queued textures pending.
        system.BackgroundLoader().active = false;
    }

    TestKit::RenderBench bench;
    // Declared after the bench so that it is destroyed first, while the device it releases
    // textures on still exists.
    TextureSystem system;
    FileTexture* a = nullptr;
    FileTexture* b = nullptr;
    FileTexture* now = nullptr;
};

TEST_F(BackgroundLoading, TheMostRequestedTextureFinishesFirst)
{
    TextureLoader& loader = system.BackgroundLoader();
    EXPECT_TRUE(a->loadsInBackground);
    EXPECT_FALSE(now->loadsInBackground);
    EXPECT_NE(now->GetDeviceTexture(), nullptr);
    EXPECT_EQ(loader.PendingCount(), 2);

    // Pending: no device texture, and each request is counted.
    EXPECT_EQ(a->GetDeviceTexture(), nullptr);
    b->GetDeviceTexture();
    b->GetDeviceTexture();
    // The check on the device texture above was itself a request, which gives a its 1 against b's
    // 2.
    EXPECT_EQ(a->requestCount, 1);
    EXPECT_EQ(b->requestCount, 2);
    EXPECT_EQ(now->requestCount, 0);

    system.StepBackgroundLoader(); // nothing ready yet
    EXPECT_EQ(loader.PendingCount(), 2);
    // The texture a is made ready first, so b finishing first shows that the order of arrival does
    // not decide.
    loader.MarkReady(a);
    loader.MarkReady(b);
    EXPECT_TRUE(b->loadReady);
    EXPECT_EQ(loader.ReadyCount(), 2);

    // One step finishes one texture and leaves the other ready one for a later step.
    system.StepBackgroundLoader();
    EXPECT_TRUE(b->finished);
    EXPECT_FALSE(b->loadReady);
    EXPECT_NE(b->GetDeviceTexture(), nullptr);
    EXPECT_EQ(b->requestCount, 2); // no longer counted
    EXPECT_FALSE(a->finished);
    EXPECT_EQ(loader.ReadyCount(), 1);

    // Cancelling a ready texture finishes it without a device texture.
    system.CancelBackgroundLoad(a);
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(a->loadReady);
    EXPECT_EQ(loader.ReadyCount(), 0);
    EXPECT_EQ(a->GetDeviceTexture(), nullptr);
}

TEST_F(BackgroundLoading, ATextureLeavesTheQueueWhenReleasedOrDestroyed)
{
    TextureLoader& loader = system.BackgroundLoader();
    // Releasing a pending texture must take it off the queue too, or the loader would keep a
    // pointer to a texture that is gone.
    system.ReleaseFileTexture(a);
    EXPECT_EQ(loader.PendingCount(), 1);
    // The device going away takes b out; coming back queues it once.
    GetCore().NotifyDeviceDestroyed();
    EXPECT_EQ(loader.PendingCount(), 0);
    GetCore().NotifyDeviceCreated();
    // A second creation with no destruction between must not queue b twice.
    GetCore().NotifyDeviceCreated();
    EXPECT_EQ(loader.PendingCount(), 1);
    EXPECT_TRUE(loader.IsQueued(b));

    // With the setting off the step finishes nothing.
    Settings& settings = GetSettings();
    loader.MarkReady(b);
    settings.SetBool(kSettingIsTextureBackgroundLoadingOn, false);
    system.StepBackgroundLoader();
    // The settings are shared with other tests, so this one is put back straight after the step
    // that needed it off.
    settings.SetBool(kSettingIsTextureBackgroundLoadingOn, true);
    EXPECT_FALSE(b->finished);
    system.StepBackgroundLoader();
    EXPECT_TRUE(b->finished);
}

// Pads like "%-<width>s".
std::string Pad(std::string text, size_t width)
{
    // Longer text is left whole, as printf does. The test also keeps the unsigned subtraction
    // below from wrapping round.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

TEST_F(BackgroundLoading, TheMemoryReportListsTheLargestTexturesFirst)
{
    // 30 textures of 16 x 16 to 480 x 16 pixels at 32 bits: 1 to 30 KB.
    std::vector<FileTexture*> textures;
    for (int32_t i = 1; i <= 30; ++i) {
        const std::string name = "T" + std::to_string(i);
        bench.root.AddFile("Textures/" + name + ".dds", "image");
        // At 4 bytes a pixel, 16 * i by 16 pixels take i * 1024 bytes, so texture i uses exactly i
        // KB.
        bench.device.images[TestKit::Wide(name + ".dds")] = Platform::TextureDescription{16 * i, 16, 1, 2};
        textures.push_back(system.AcquireTextureImmediate(false, TestKit::Wide(name)));
    }
    // This texture was made in the fixture's constructor, before its size was set. Destroying and
    // creating the device makes it again at 4 x 4, which is 64 bytes.
    bench.device.images[u"Now.dds"] = Platform::TextureDescription{4, 4, 1, 2};
    GetCore().NotifyDeviceDestroyed();
    GetCore().NotifyDeviceCreated();

    TestKit::DebugTextCapture capture;
    system.WriteMemoryReport();
    ASSERT_EQ(capture.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = capture.blocks[0];
    EXPECT_EQ(block.position, (Point{10, 40}));
    EXPECT_EQ(block.separator, u' ');
    const std::vector<std::string> lines = block.Texts();
    ASSERT_EQ(lines.size(), 33u);
    // 31 textures with a device texture (the two pending ones have none):
    // 465 KB and 64 bytes.
    EXPECT_EQ(lines[0], "");
    // 1 + 2 + ... + 30 = 465 KB, and 465 / 1024 is about 0.454 MB; the extra 64 bytes do not
    // change the rounding.
    EXPECT_EQ(lines[1], "31 textures using 0.45 MB");
    EXPECT_EQ(lines[3], Pad("(Worst Textures)", 40) + " " + Pad("Size(MB)", 20) + " " + Pad("Dimensions", 20) + " " +
                            Pad("MipLevels", 20) + " " + Pad("Format", 20));
    EXPECT_EQ(block.lines[3].colour, Color::Named(NamedColor::Yellow));
    EXPECT_EQ(lines[4], Pad("T30", 40) + " " + Pad("0.03", 20) + " " + Pad("480 x 16", 20) + " " + Pad("1", 20) +
                            " " + Pad("A8R8G8B8", 20));
    EXPECT_TRUE(lines[28].starts_with("T6 ")); // the 25th largest
    EXPECT_EQ(lines[29], "...");
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], "Background loader has 2 queued and 0 finished.");
    EXPECT_EQ(block.lines[31].colour, Color::Named(NamedColor::Red));
    EXPECT_EQ(lines[32], "");
    // Looking at a pending texture for the report counts as a request.
    EXPECT_EQ(a->requestCount, 1);

    DynamicVector<TextureMemoryInfo> info;
    system.CollectTextureMemoryInfo(info);
    ASSERT_EQ(info.Count(), 31);
    // The collected list keeps the order of acquiring, with the pending textures left out; sorting
    // by size belongs to the report.
    EXPECT_EQ(info[0].name.View(), u"Now");
    EXPECT_EQ(info[1].width, 16);
    EXPECT_EQ(info[1].height, 16);
    EXPECT_EQ(info[1].bitsPerPixel, 32);

    for (FileTexture* texture : textures)
        system.ReleaseFileTexture(texture);
    system.ReleaseFileTexture(a);
    system.ReleaseFileTexture(b);
    capture.blocks.clear();
    system.WriteMemoryReport();
    // The one texture left takes 64 bytes, which rounds to 0.00.
    EXPECT_EQ(capture.blocks[0].Texts()[1], "1 textures using 0.00 MB");
    // With 24 fewer rows and no ellipsis, the loader's line moves up from 31 to 6.
    EXPECT_EQ(capture.blocks[0].Texts()[6], "Background loader is empty.");
}

TEST(PixelFormat, NamesAndBitsPerPixel)
{
    struct Case {
        int32_t format;
        std::string_view name;
        int32_t bits;
    };
    const Case cases[] = {
        {1, "R8G8B8", 24}, {2, "A8R8G8B8", 32},      {9, "???", 8},      {13, "A8B8G8R8", 0},
        {17, "A16B16G16R16", 64}, {33, "DXT1", 4},   {37, "DXT5", 8},    {46, "D24FS8", 32},
        {48, "???", 0},    {58, "???", 128},         {59, "???", 16},    {0, "???", 0},
        {60, "???", 0},    {-1, "???", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestKit::Narrow(FormatName(c.format)), c.name) << c.format;
        EXPECT_EQ(BitsPerPixel(c.format), c.bits) << c.format;
    }
    // Every mip level counts: 8 x 4 at 32 bits, then 4 x 2, 2 x 1, 1 x 1.
    EXPECT_EQ(TextureByteSize(Platform::TextureDescription{8, 4, 4, 2}), (32 + 8 + 2 + 1) * 4);
}

} // namespace
} // namespace Tarv
