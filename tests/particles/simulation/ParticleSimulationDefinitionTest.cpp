/*
 * Checks how particle simulation definitions are written, read back, filled by their factories and
 * tied to textures. Whole definitions go through real files in a scratch folder and are compared
 * byte for byte with fixtures or literals. Single emitters and affectors go through a recording
 * archive instead, whose entries are edited between Write and Read to imitate files that the
 * writer would not produce. The tests of oversized and damaged input share one idea: a field that
 * comes after the bad part must still arrive with its value. The last two tests use the global
 * texture system, so they measure against its current count and give back what they took.
 */
#include "archive/ArchiveTesting.h"
#include "media/render/TextureSystem.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

const std::string kFixtures = std::string(TEST_DATA_DIR) + "/particles/";

// Every emitter shape and affector kind as the factories make them.
void CreateOneOfEach(ParticleSimulationDefinition& definition)
{
    // Types are created in ascending order from 0, so an object's index in its list equals its
    // type. FactoriesMakeTheClassOfEachKnownType relies on that when it compares Type() with i.
    for (int32_t type = 0; type <= kParticleEmitterRing; ++type)
        definition.CreateEmitter(type);
    for (int32_t type = 0; type <= kParticleAffectorSizeOscillator; ++type)
        definition.CreateAffector(type);
}

// The defaults and the field order of every kind, as reviewed in the
// fixture's text.
TEST(ParticleSimulationDefinition, DefaultsWriteTheCanonicalText)
{
    ParticleSimulationDefinition definition;
    CreateOneOfEach(definition);
    TestKit::ScratchFolder folder;
    // The first argument picks the encoding: false writes text, true writes binary.
    ASSERT_TRUE(definition.Save(false, folder.WideFile("Defaults.particle")));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("Defaults.particle")),
              TestKit::ReadFileBytes(kFixtures + "Defaults.particle"));
}

TEST(ParticleSimulationDefinition, AnEmptyDefinitionWritesSixValues)
{
    ParticleSimulationDefinition definition;
    TestKit::ScratchFolder folder;
    ASSERT_TRUE(definition.Save(false, folder.WideFile("empty.txt")));
    // The text form starts with a UTF-8 byte order mark and the tag TXT, ends its lines with CR
    // LF, indents fields by one tab and prints floats with six decimals. A change to any of these
    // breaks the comparison.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("empty.txt")), "\xEF\xBB\xBFTXT\r\n"
                                                                 "ParticleSimulation\r\n"
                                                                 "\tHasInfiniteLifeTime FALSE\r\n"
                                                                 "\tTotalLifeTime 10.000000\r\n"
                                                                 "\tNumEmitters 0\r\n"
                                                                 "\tNumAffectors 0\r\n"
                                                                 "\tlength 0.000000\r\n");
    ASSERT_TRUE(definition.Save(true, folder.WideFile("empty.bin")));
    // The length is passed explicitly because the literal contains zero bytes, at the first of
    // which a plain conversion to std::string would stop. It is 4 bytes of tag, 1 for the bool and
    // 4 x 4 for the numbers, 21 in all. Ten is the little-endian float 0x41200000. No labels are
    // stored, so only the order tells the fields apart.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("empty.bin")), std::string("BIN\n"
                                                                            "\x00"             // HasInfiniteLifeTime
                                                                            "\x00\x00\x20\x41" // TotalLifeTime 10
                                                                            "\x00\x00\x00\x00" // NumEmitters
                                                                            "\x00\x00\x00\x00" // NumAffectors
                                                                            "\x00\x00\x00\x00", // length
                                                                            21));
}

TEST(ParticleSimulationDefinition, LoadNamesTheDefinitionAfterItsFile)
{
    TestKit::ScratchFolder folder;
    ParticleSimulationDefinition saved;
    ASSERT_TRUE(saved.Save(true, folder.WideFile("Big_Explosion.particle")));
    // Saving names the definition as well: the file name without its folder and extension.
    EXPECT_EQ(saved.name, u"Big_Explosion");

    ParticleSimulationDefinition loaded;
    const std::u16string path = folder.WideFile("Big_Explosion.particle");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.path, path);
    EXPECT_EQ(loaded.name, u"Big_Explosion");

    TestKit::ReportCapture capture;
    EXPECT_FALSE(loaded.Load(folder.WideFile("Missing.particle")));
    EXPECT_EQ(loaded.path, path); // unchanged when the file cannot be opened
    EXPECT_EQ(loaded.name, u"Big_Explosion");
}

// A definition reads on past damage: missing lines keep their defaults,
// except the ints read through -1 and the names of enumerations, which read
// as -1 ("Invalid"); unknown types are reported and their blocks passed
// over by indentation. Written back, what was read gives the canonical form.
TEST(ParticleSimulationDefinition, TextFilesReadOnPastMissingLinesAndUnknownTypes)
{
    struct Case {
        const char* source;
        const char* expected;
        std::string reports;
    };
    // A name that is no enumeration value, such as Cone, gives two reports: the failed conversion
    // and the skipped block. MeshSurface and Exposed_By_Controller convert but have no class, so
    // they give only the second. Each case's reports are matched as one string, so their order and
    // the entry numbers count too.
    const Case cases[] = {
        {"MissingLines.particle", "MissingLines.expected.particle",
         "Text FileArchive missing Label.\n\nFile: " + kFixtures + "MissingLines.particle\nLabel: BillboardAnchor\n"},
        {"UnknownTypes.particle", "UnknownTypes.expected.particle",
         "Failed to convert 'Cone' to an enum value.\n"
         "Particle simulation EmitterType \"Cone\" (entry 1) has no class; its EmitterContents block is skipped.\n"
         "Particle simulation EmitterType \"MeshSurface\" (entry 2) has no class; its EmitterContents block is "
         "skipped.\n"
         "Failed to convert 'drag' to an enum value.\n"
         "Particle simulation AffectorType \"drag\" (entry 0) has no class; its AffectorContents block is skipped.\n"
         "Particle simulation AffectorType \"Exposed_By_Controller\" (entry 2) has no class; its AffectorContents "
         "block is skipped.\n"
         "Particle simulation AffectorType \"Invalid\" (entry 3) has no class; its AffectorContents block is "
         "skipped.\n"},
    };
    TestKit::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ParticleSimulationDefinition definition;
        TestKit::ReportCapture capture;
        FileReadOutcome read;
        // Load returns false for a damaged file even though it read to the end. The outcome tells
        // the cases apart: the file was opened and reading did not fail, but damage was noted. The
        // definition stays usable, which the Save below depends on.
        EXPECT_FALSE(definition.Load(TestKit::Wide(kFixtures + c.source), &read));
        EXPECT_TRUE(read.opened);
        EXPECT_FALSE(read.failed);
        EXPECT_FALSE(read.damage.None());
        EXPECT_TRUE(capture.Contains(c.reports)) << capture.Text();
        ASSERT_TRUE(definition.Save(false, folder.WideFile("out.particle")));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("out.particle")), TestKit::ReadFileBytes(kFixtures + c.expected));
    }
}

TEST(ParticleSimulationDefinition, FactoriesMakeTheClassOfEachKnownType)
{
    ParticleSimulationDefinition definition;
    CreateOneOfEach(definition);
    ASSERT_EQ(definition.emitters.Count(), 3);
    ASSERT_EQ(definition.affectors.Count(), 11);
    const std::u16string_view emitterNames[] = {u"Point", u"Sphere", u"Ring"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(definition.emitters[i]->Type(), i);
        EXPECT_EQ(definition.emitters[i]->Name(), emitterNames[i]); // named after its type
        EXPECT_EQ(definition.emitters[i]->Definition(), &definition);
        EXPECT_EQ(ParticleEmitterTypeNames()[i], emitterNames[i]);
    }
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(definition.affectors[i]->Type(), i);
    EXPECT_EQ(ParticleAffectorTypeNames()[kParticleAffectorExposedByController], u"Exposed_By_Controller");

    // Types without a class make nothing.
    for (const int32_t type : {-1, int32_t{kParticleEmitterMeshSurface}, 4})
        EXPECT_EQ(definition.CreateEmitter(type), nullptr);
    for (const int32_t type : {-1, int32_t{kParticleAffectorExposedByController}, 12})
        EXPECT_EQ(definition.CreateAffector(type), nullptr);
    // A refused type must not take up a slot, so both lists are as long as before.
    EXPECT_EQ(definition.emitters.Count(), 3);
    EXPECT_EQ(definition.affectors.Count(), 11);
}

TEST(ParticleSimulationDefinition, FullListsRefuseMore)
{
    ParticleSimulationDefinition definition;
    for (int32_t i = 0; i < ParticleSimulationDefinition::kMaxEmitters; ++i)
        ASSERT_NE(definition.CreateEmitter(kParticleEmitterPoint), nullptr);
    for (int32_t i = 0; i < ParticleSimulationDefinition::kMaxAffectors; ++i)
        ASSERT_NE(definition.CreateAffector(kParticleAffectorDrag), nullptr);
    // The capture starts after the lists are filled, so its whole text can be compared with just
    // the two refusals.
    TestKit::ReportCapture capture;
    EXPECT_EQ(definition.CreateEmitter(kParticleEmitterRing), nullptr);
    EXPECT_EQ(definition.CreateAffector(kParticleAffectorFade), nullptr);
    EXPECT_EQ(definition.emitters.Count(), ParticleSimulationDefinition::kMaxEmitters);
    EXPECT_EQ(definition.affectors.Count(), ParticleSimulationDefinition::kMaxAffectors);
    // The number requested is the length the list would have had: 10 + 1 emitters and 15 + 1
    // affectors.
    EXPECT_EQ(capture.Text(), "NumEmitters exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger "
                              "number is needed bug a programmer!\n"
                              "NumAffectors exceeds the maximum allowed. 16 requested but only 15 allowed. If a "
                              "larger number is needed bug a programmer!\n");
}

std::vector<bool> FlagsOf(const ParticleAffector& affector)
{
    std::vector<bool> flags;
    // Asks for every possible index, also those without an emitter, so the result has ten flags
    // whatever the definition holds.
    for (int32_t k = 0; k < ParticleAffector::kMaxAttachedEmitters; ++k)
        flags.push_back(affector.AppliesToEmitter(k));
    return flags;
}

// Flag k: emitter k is one the affector names. Emitters created later and
// renamed emitters keep the attachment.
TEST(ParticleSimulationDefinition, AffectorsFollowTheEmittersTheyName)
{
    ParticleSimulationDefinition definition;
    ParticleAffector* affector = definition.CreateAffector(kParticleAffectorDrag);
    affector->AttachEmitterName(u"Ring");
    affector->AttachEmitterName(u"Ring"); // named twice, still one flag
    affector->AttachEmitterName(u"Nothing");
    // The definition has no emitters yet, so no name can match and every flag is false.
    affector->RecomputeEmitterFlags();
    EXPECT_EQ(FlagsOf(*affector), std::vector<bool>(10, false));

    definition.CreateEmitter(kParticleEmitterPoint);
    // The ring is the second emitter, so it has index 1. Its default name "Ring" matches the name
    // attached earlier, and the flag appears without another call to RecomputeEmitterFlags.
    ParticleEmitter* ring = definition.CreateEmitter(kParticleEmitterRing);
    EXPECT_EQ(FlagsOf(*affector),
              (std::vector<bool>{false, true, false, false, false, false, false, false, false, false}));

    // Renaming replaces one matching entry in the affector's list: {Ring, Ring, Nothing} loses its
    // first "Ring" and gains "Shockwave" at the end, giving {Ring, Nothing, Shockwave}.
    ring->SetName(u"Shockwave");
    EXPECT_EQ(affector->FindAttachedEmitterName(u"Shockwave"), 2); // moved to the end
    EXPECT_EQ(affector->FindAttachedEmitterName(u"Ring"), 0);      // the second "Ring" remains
    EXPECT_TRUE(affector->AppliesToEmitter(1));

    affector->RemoveAttachedEmitterName(7); // outside the list: nothing
    EXPECT_EQ(affector->AttachedEmitterNames().Count(), 3);
    // Index 2 is "Shockwave". The names left, "Ring" and "Nothing", match no emitter any more, so
    // flag 1 is cleared by the removal itself.
    affector->RemoveAttachedEmitterName(2);
    EXPECT_FALSE(affector->AppliesToEmitter(1));
}

// A "ParticleSimulation" block naming two emitters and one affector more
// than the lists hold.
class OversizedBlock final : public Archivable {
public:
    void Read(Archive&) override {}
    void Write(Archive& archive) override
    {
        // The emitters and affectors are built directly on the stack with this owner and never go
        // through its factories, which would refuse the eleventh emitter and the sixteenth
        // affector.
        ParticleSimulationDefinition owner;
        archive.WriteBool(u"HasInfiniteLifeTime", true);
        archive.WriteFloat(u"TotalLifeTime", 3.0f);
        // The labels, their order and the counts have to agree with what
        // ParticleSimulationDefinition reads, since the block is written by hand. A count that
        // differs from the entries after it would put the reader out of step.
        archive.WriteInt(u"NumEmitters", 12);
        for (int32_t i = 0; i < 12; ++i) {
            ParticleEmitter_Point emitter(&owner);
            emitter.SetName(Name(u"E", i));
            archive.WriteString(u"EmitterType", u"Point", 256);
            archive.WriteObject(u"EmitterContents", emitter);
        }
        archive.WriteInt(u"NumAffectors", 16);
        for (int32_t i = 0; i < 16; ++i) {
            ParticleAffector_Drag affector(&owner);
            affector.SetName(Name(u"A", i));
            // E1 is the second emitter and so has index 1 after loading, which the test checks
            // through AppliesToEmitter(1).
            affector.AttachEmitterName(u"E1");
            archive.WriteString(u"AffectorType", u"Drag", 256);
            archive.WriteObject(u"AffectorContents", affector);
        }
        // Comes after both lists, so it reads back as 7.5 only if the extra entries were consumed
        // exactly.
        archive.WriteFloat(u"length", 7.5f);
    }

    static std::u16string Name(std::u16string_view prefix, int32_t i)
    {
        return std::u16string(prefix) + TestKit::Wide(std::to_string(i));
    }
};

// The extra entries are read into scratch objects and dropped, so what
// follows them is read in step, in both encodings.
TEST(ParticleSimulationDefinition, EntriesPastTheListsAreConsumed)
{
    // The binary form has no labels to find the place again, so an extra entry that was not read
    // in full would shift everything after it. The text form is checked for the same result.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        TestKit::ScratchFolder folder;
        OversizedBlock block;
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("big"), block, {binary, false}, u"ParticleSimulation"));
        ParticleSimulationDefinition definition;
        TestKit::ReportCapture capture;
        // Too many entries are reported but do not make the load fail, unlike the unknown types
        // and missing lines above.
        ASSERT_TRUE(definition.Load(folder.WideFile("big")));
        ASSERT_EQ(definition.emitters.Count(), 10);
        ASSERT_EQ(definition.affectors.Count(), 15);
        // The first entries are the ones kept: E0 to E9 stay while E10 and E11 are dropped, and
        // likewise A15 among the affectors.
        EXPECT_EQ(definition.emitters[9]->Name(), u"E9");
        EXPECT_EQ(definition.affectors[14]->Name(), u"A14");
        EXPECT_TRUE(definition.affectors[14]->AppliesToEmitter(1));
        EXPECT_EQ(definition.length, 7.5f);
        EXPECT_EQ(capture.Text(), "NumEmitters exceeds the maximum allowed. 12 requested but only 10 allowed. If a "
                                  "larger number is needed bug a programmer!\n"
                                  "NumAffectors exceeds the maximum allowed. 16 requested but only 15 allowed. If a "
                                  "larger number is needed bug a programmer!\n");
    }
}

// The recorded entries of one object, with a counted list replaced by
// `count` items named by `item`.
void ReplaceCountedList(TestKit::RecordingArchive& archive, std::u16string_view countLabel,
                        std::u16string_view itemLabel, int32_t count)
{
    auto& entries = archive.Entries();
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.label == countLabel; });
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_NE(at, entries.end());
    at->numbers = {static_cast<double>(count)};
    auto items = at + 1;
    // The old items are the unbroken run of entries with the item label right after the count. If
    // there are none, the range is empty and erase removes nothing.
    auto end = std::find_if(items, entries.end(), [&](const auto& e) { return e.label != itemLabel; });
    items = entries.erase(items, end);
    // Each item goes in front of the one before, so counting down leaves them in rising order: for
    // a count of 3, N2, N1 and N0 are inserted and read back as N0, N1, N2. The returned iterator
    // is carried on because an insertion can invalidate the old one.
    for (int32_t i = count - 1; i >= 0; --i)
        items = entries.insert(items, {std::u16string(itemLabel), {}, OversizedBlock::Name(u"N", i)});
}

// Texture names past the two slots and attached names past ten are
// consumed; the fields after them are read in step.
TEST(ParticleSimulationDefinition, NamesPastTheirSlotsAreConsumed)
{
    ParticleEmitter_Point source(nullptr);
    // This field and DragCoefficient below are set to values of their own so that the test can see
    // whether the fields after an overfull list still line up.
    source.textureAnimationName = u"Frames";
    TestKit::RecordingArchive emitterArchive;
    source.Write(emitterArchive);
    ReplaceCountedList(emitterArchive, u"numTextures", u"textureName", 3);

    ParticleAffector_Drag drag(nullptr);
    drag.DragCoefficient = 0.25f;
    TestKit::RecordingArchive affectorArchive;
    drag.Write(affectorArchive);
    ReplaceCountedList(affectorArchive, u"numAttachedEmitters", u"attachedEmitterName", 12);

    TestKit::ReportCapture capture;
    ParticleEmitter_Point emitter(nullptr);
    emitter.Read(emitterArchive);
    EXPECT_EQ(emitter.TextureNames()[0], u"N0");
    EXPECT_EQ(emitter.TextureNames()[1], u"N1");
    EXPECT_EQ(emitter.textureAnimationName, u"Frames");
    // Being at the end shows that no entry was left over: the third texture name was read although
    // there are only two slots for it.
    EXPECT_TRUE(emitterArchive.AtEnd());

    ParticleAffector_Drag affector(nullptr);
    affector.Read(affectorArchive);
    // Of N0 to N11 the first ten are kept, so the last one held is N9.
    EXPECT_EQ(affector.AttachedEmitterNames().Count(), 10);
    EXPECT_EQ(affector.AttachedEmitterNames()[9], u"N9");
    EXPECT_EQ(affector.DragCoefficient, 0.25f);
    EXPECT_TRUE(affectorArchive.AtEnd());
    EXPECT_TRUE(capture.Contains("numTextures exceeds the maximum allowed. 3 requested but only 2 allowed."));
    EXPECT_TRUE(capture.Contains("numAttachedEmitters exceeds the maximum allowed. 12 requested but only 10 allowed."));
}

// Attached names are read whole and kept to 63 characters.
TEST(ParticleSimulationDefinition, LongAttachedNamesKeepTheirStart)
{
    const std::u16string longName(100, u'x');
    ParticleAffector_Fade source(nullptr);
    TestKit::RecordingArchive archive;
    source.Write(archive);
    ReplaceCountedList(archive, u"numAttachedEmitters", u"attachedEmitterName", 1);
    // Replaces the text of the single item, N0, with 100 characters; the list keeps the first 63
    // of them.
    for (auto& entry : archive.Entries()) {
        if (entry.label == u"attachedEmitterName")
            entry.text = longName;
    }
    ParticleAffector_Fade affector(nullptr);
    affector.Read(archive);
    ASSERT_EQ(affector.AttachedEmitterNames().Count(), 1);
    EXPECT_EQ(affector.AttachedEmitterNames()[0], longName.substr(0, 63));
}

// A text line that leaves out an int read through -1 sets it to -1.
TEST(ParticleSimulationDefinition, MissingAnchorReadsAsNoAnchor)
{
    ParticleEmitter_Point source(nullptr);
    TestKit::RecordingArchive archive;
    source.Write(archive);
    auto& entries = archive.Entries();
    entries.erase(std::find_if(entries.begin(), entries.end(),
                               [](const auto& e) { return e.label == u"BillboardAnchor"; }));
    ParticleEmitter_Point emitter(nullptr);
    emitter.Read(archive);
    EXPECT_EQ(emitter.BillboardAnchor(), -1);
    EXPECT_EQ(emitter.AnchorExtents(), BillboardExtents{});
    // The missing anchor is an ordinary state, not a lasting one: setting an anchor afterwards
    // gives extents again.
    emitter.SetBillboardAnchor(7);
    EXPECT_EQ(emitter.AnchorExtents(), (BillboardExtents{-0.5f, 1.0f, 0.5f, 0.0f}));
}

// Textures are acquired by name from the texture system and given back by
// Clear.
TEST(ParticleSimulationDefinition, ResourcesComeAndGoWithTheTextureSystem)
{
    ParticleSimulationDefinition definition;
    ASSERT_TRUE(definition.Load(TestKit::Wide(std::string(EXAMPLES_DIR) + "/ShipExplosion.particle")));
    // Taken as a starting point because the texture system is shared and may already hold
    // textures; the checks below look only at the difference.
    const int32_t before = GetTextureSystem().FileTextureCount();
    TestKit::ReportCapture capture; // the example's images are not there
    definition.LoadResources();
    const ParticleEmitter& sparks = *definition.emitters[0];
    // The texture counts as loaded although its image is missing: the emitter holds a named object
    // for it.
    ASSERT_EQ(sparks.LoadedTextureCount(), 1);
    EXPECT_EQ(sparks.TextureAt(0)->GetName(), u"spark");
    EXPECT_EQ(sparks.TextureAt(1), nullptr);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), before + 1);
    definition.LoadResources(); // again: nothing is held twice
    EXPECT_EQ(sparks.TextureAt(0)->referenceCount, 1);
    // The emitter behind `sparks` goes with the list, so the reference must not be used after this
    // call.
    definition.Clear();
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), before);
    EXPECT_EQ(definition.emitters.Count(), 0);
}

// With the texture list full an emitter holds no texture, and counts none,
// however often it is loaded.
TEST(ParticleSimulationDefinition, AFullTextureListLeavesNothingCounted)
{
    TextureSystem& textures = GetTextureSystem();
    TestKit::ReportCapture capture;
    std::vector<FileTexture*> filling;
    // Starts at the current count, so just the free places are taken. The names differ by number
    // so that each one needs a place of its own rather than sharing an earlier texture.
    for (int32_t i = textures.FileTextureCount(); i < TextureSystem::kMaxFileTextures; ++i)
        filling.push_back(textures.AcquireFileTexture(TestKit::Wide("filler" + std::to_string(i)), {}));
    ParticleSimulationDefinition definition;
    ASSERT_TRUE(definition.Load(TestKit::Wide(std::string(EXAMPLES_DIR) + "/ShipExplosion.particle")));
    const ParticleEmitter& sparks = *definition.emitters[0];
    // Loading three times would show a count that grew with each failed attempt.
    for (int32_t load = 0; load < 3; ++load) {
        definition.LoadResources();
        EXPECT_EQ(sparks.TextureAt(0), nullptr);
        EXPECT_EQ(sparks.LoadedTextureCount(), 0);
    }
    EXPECT_TRUE(capture.Contains("Too many textures: 'spark' is not loaded, 1000 are in use.\n"));
    definition.Clear();
    // Each filler was acquired once and is released once, which gives the shared list its room
    // back for later tests.
    for (FileTexture* texture : filling)
        textures.ReleaseFileTexture(texture);
}

} // namespace
} // namespace Tarv
