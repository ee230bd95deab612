// The play-sound pages of the game debug menu ("Sound", 'i' from the root:
// 'd' effects, 'e' weapons, 'f' dialogue, 'g' interface, 'h' music) over
// the program's sound data: 53 weapon sounds, 2 other effects, a dialogue
// line, an interface sound and a track.
#include "support/DebugTextCapture.h"
#include "support/SoundTesting.h"
#include "support/SystemMessageCapture.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// Walks the menu's sound pages by typing key letters and checks the lines drawn, the voices
// started and the messages raised. The fixture loads the sound records, shows the menu and types
// 'i', so a test's first letter already acts on the "Sound" page. From there one letter opens a
// kind of sound, the next a group of up to 26 and a third plays a sound, while '<' climbs one
// page.
class DebugMenuSoundPages : public testing::Test {
protected:
    DebugMenuSoundPages()
    {
        TestKit::SoundDataFiles files;
        for (int32_t i = 0; i < 53; ++i) {
            files.effects.push_back(TestKit::EffectRecord(u"WEAPON_GUN" + TestKit::Wide(std::to_string(i))));
            files.effects.back().is3D = true;
        }
        for (const char16_t* name : {u"EXPLOSION_A", u"EXPLOSION_B"}) {
            files.effects.push_back(TestKit::EffectRecord(name));
            files.effects.back().is3D = true;
        }
        files.effects.push_back(TestKit::EffectRecord(u"VOICE_HELLO", SoundType::Dialogue));
        files.effects.push_back(TestKit::EffectRecord(u"CLICK", SoundType::UI));
        files.music.push_back(TestKit::MusicRecord(u"TRACK_ONE"));
        sounds.Load(files);
        menu.shown = true;
        menu.OnCharacter(u'i');
    }
    std::vector<std::string> Lines()
    {
        TestKit::DebugTextCapture capture;
        menu.UpdateAndDraw();
        return capture.blocks.back().Texts();
    }

    TestKit::SoundBench sounds;
    GameDebugMenu menu;
};

// 53 sounds: two full groups of 26 and one of a single sound.
TEST_F(DebugMenuSoundPages, WeaponSoundsComeInGroupsOfTwentySix)
{
    menu.OnCharacter(u'e');
    const std::vector<std::string> lines = Lines();
    // Nine lines: the blank one, the title, an empty one, three groups, an empty one, the way back
    // and a final empty one.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "    Play Weapon Sound");
    EXPECT_EQ(lines[3], "[a] 0   -> 26 ");
    EXPECT_EQ(lines[4], "[b] 26  -> 52 ");
    // The upper bound is the start plus 26, not cut to the 53 sounds.
    EXPECT_EQ(lines[5], "[c] 52  -> 78 ");
    menu.OnCharacter(u'c');
    const std::vector<std::string> third = Lines();
    EXPECT_EQ(third[1], "    Select Sound");
    EXPECT_EQ(third[3], "[a] WEAPON_GUN52");
    EXPECT_EQ(third[5], "[<] Play Weapon Sound");
}

TEST_F(DebugMenuSoundPages, OpeningAPageAgainLeavesOneSetOfEntries)
{
    menu.OnCharacter(u'd');
    menu.OnCharacter(u'<');
    menu.OnCharacter(u'd');
    // Both explosions fit in one group, so a second set of entries would make this 2.
    ASSERT_EQ(menu.playEffectSound.items.Count(), 1);
    menu.OnCharacter(u'a');
    EXPECT_EQ(Lines()[3], "[a] EXPLOSION_A");
    EXPECT_EQ(Lines()[4], "[b] EXPLOSION_B");
}

TEST_F(DebugMenuSoundPages, AThreeDimensionalSoundNeedsASelectedEntity)
{
    TestKit::SystemMessageCapture messages;
    // Effects page, first group, then EXPLOSION_A, which is marked 3D; the menu was given no
    // selection.
    for (const char16_t key : std::u16string_view(u"daa"))
        menu.OnCharacter(key);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Need entity selected to play 3D sound."});
}

TEST_F(DebugMenuSoundPages, DialogueAndInterfaceSoundsPlayAsTheyAre)
{
    for (const char16_t key : std::u16string_view(u"faa<<gaa"))
        menu.OnCharacter(key);
    EXPECT_EQ(sounds.TakeVoices(), (std::vector<std::string>{"VOICE_HELLO", "CLICK"}));
    // Playing a sound leaves its group page open, so two steps lead back to "Sound".
    menu.OnCharacter(u'<');
    menu.OnCharacter(u'<');
    menu.OnCharacter(u'h');
    EXPECT_EQ(Lines()[3], "[a] 0   -> 26 ");
}

} // namespace
} // namespace Tarv
