/*
 * Pins down how the settings table behaves: typed values addressed by index, listeners told of
 * changes, groups reset to their defaults, and a versioned file to save to and load from. The
 * listener tests share one pattern: register a RecordingListener, clear what registration told it,
 * act, then compare the indices heard with a list written out by hand, so order and repeats count.
 * ChangeEverything supplies a table that differs from the defaults, so a reset or a load that
 * misses a value shows up. Saved files are compared byte for byte with a golden file.
 */
#include "files/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::ReportCapture;
using TestKit::ScratchFolder;
using TestKit::WriteFileBytes;

// Keeps indices in the order they arrive, repeats included. Registering replays the whole table
// into it, so tests clear heard before the step they want to observe.
class RecordingListener final : public SettingsCallback {
public:
    void OnSettingChanged(int32_t index) override { heard.push_back(index); }
    std::vector<int32_t> heard;
};

// Both ends are included: Range(9, 17) gives nine indices. A first above last gives an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last)
{
    std::vector<int32_t> indices;
    for (int32_t i = first; i <= last; ++i)
        indices.push_back(i);
    return indices;
}

// Appends the parts as given, without sorting or dropping duplicates, because the result stands
// for an order of notifications.
std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Moves every setting away from its default.
void ChangeEverything(Settings& settings)
{
    for (int32_t i = 0; i < kSettingCount; ++i) {
        // The type is asked of the setting itself, since a setter of another type would change the
        // type as well as the value.
        switch (settings.Get(i).GetType()) {
        case VariantType::Int:
            // One step up is enough to tell the values apart: MaxParticleCount goes from 6000 to
            // 6001, which the file version test relies on.
            settings.SetInt(i, settings.GetInt(i) + 1);
            break;
        case VariantType::Float:
            settings.SetFloat(i, settings.GetFloat(i) + 1.0f);
            break;
        case VariantType::Bool:
            settings.ToggleBool(i);
            break;
        default:
            settings.SetString(i, u"changed");
            break;
        }
    }
}

// Returns the raw bytes, so comparisons with it cover line ends and the byte order mark too.
std::string GoldenFile(const std::string& name)
{
    return ReadFileBytes(std::string(TEST_DATA_DIR) + "/files/" + name);
}

TEST(Settings, DefaultsAreTypedAndKeyed)
{
    Settings settings;
    std::set<std::u16string_view> keys;
    for (int32_t i = 0; i < kSettingCount; ++i) {
        EXPECT_NE(settings.Get(i).GetType(), VariantType::Unset) << i;
        keys.insert(Settings::Key(i));
    }
    // A set drops duplicates, so its size matches the count only if no two settings share a key.
    EXPECT_EQ(keys.size(), static_cast<size_t>(kSettingCount));
    // An index outside the table yields the empty key, so no real setting may use it.
    EXPECT_FALSE(keys.contains(u""));

    EXPECT_EQ(settings.GetInt(kSettingMaxParticleCount), 6000);
    EXPECT_EQ(Settings::Key(kSettingMaxParticleCount), u"MaxParticleCount");
    EXPECT_EQ(std::u16string(settings.GetString(kSettingPlayerName)), u"NewPlayer");
    EXPECT_EQ(std::u16string(settings.GetString(kSettingPrimaryPath)), u".\\");
    EXPECT_EQ(std::u16string(settings.GetString(kSettingSecondaryPath)), u"..\\..\\DataSource\\");
    EXPECT_EQ(settings.GetFloat(kSettingGamma), 0.5f);
    EXPECT_EQ(settings.GetFloat(kSettingZoomSensitivity), 0.4f);
    EXPECT_TRUE(settings.GetBool(kSettingEnableUPnPPortForwarding));
    EXPECT_FALSE(settings.GetBool(kSettingAreMouseButtonsSwapped));
    EXPECT_EQ(settings.GetInt(kSettingPlayerThemeIndex), -1);
    EXPECT_EQ(settings.GetInt(kSettingTiledScreenShotSize), 5);
    EXPECT_EQ(Settings::Key(kSettingKxHighestScenarioCompleted), u"KX_HIGHESTSCENARIOCOMPLETED");
    EXPECT_FALSE(settings.loaded);
}

TEST(Settings, IndicesOutsideTheTableAreIgnored)
{
    Settings settings;
    RecordingListener listener;
    settings.AddCallback(&listener);
    listener.heard.clear();
    // Valid indices run from 0 to kSettingCount - 1, which makes kSettingCount the first one past
    // the end.
    settings.SetInt(kSettingCount, 1);
    settings.SetString(-1, u"x");
    settings.ToggleBool(500);
    EXPECT_TRUE(listener.heard.empty());
    // Reading outside the table gives a neutral value, 0 or an empty key, instead of failing.
    EXPECT_EQ(settings.GetInt(kSettingCount), 0);
    EXPECT_EQ(Settings::Key(-1), u"");
    // The listener was passed by address and is destroyed before the settings, so it is taken off
    // while it still exists.
    settings.RemoveCallback(&listener);
}

TEST(Settings, SettersNotifyOnlyRealChangesExceptStringsAndToggles)
{
    Settings settings;
    RecordingListener first;
    RecordingListener second;
    settings.AddCallback(&first);
    // Registration tells a new listener about the whole table, in ascending order, so it can pick
    // up the current values.
    EXPECT_EQ(first.heard, Range(0, kSettingCount - 1));
    settings.AddCallback(&second);
    first.heard.clear();
    second.heard.clear();

    // These three calls store the value and type already held, so nobody is told.
    settings.SetInt(kSettingCalculateCheckSumTickFrequency, 50); // the default
    settings.SetFloat(kSettingGamma, 0.5f);
    settings.SetBool(kSettingShowNames, false);
    EXPECT_TRUE(first.heard.empty());

    settings.SetInt(kSettingCalculateCheckSumTickFrequency, 51);
    settings.SetString(kSettingPlayerName, u"NewPlayer"); // unchanged, told all the same
    settings.ToggleBool(kSettingShowNames);
    settings.SetBool(kSettingShowNames, true);
    // 50 to 51 is a change (41), the string is told regardless (0), and the toggle turns ShowNames
    // on (70). The SetBool after it finds true already there and adds nothing.
    const std::vector<int32_t> expected = {41, 0, 70};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
    EXPECT_TRUE(settings.GetBool(kSettingShowNames));

    // Another type counts as a change.
    first.heard.clear();
    settings.SetFloat(kSettingCalculateCheckSumTickFrequency, 0.0f);
    EXPECT_EQ(first.heard, std::vector<int32_t>{41});
    // The setter replaced the stored type along with the value: an integer setting written with
    // SetFloat is a float setting from then on.
    EXPECT_EQ(settings.Get(41).GetType(), VariantType::Float);

    settings.RemoveCallback(&first);
    settings.RemoveCallback(&first); // absent: ignored
    first.heard.clear();
    second.heard.clear();
    settings.SetInt(kSettingGameHostPort, 1);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, std::vector<int32_t>{kSettingGameHostPort});
    settings.RemoveCallback(&second);
}

TEST(Settings, AListenerThatLeavesWhileToldDoesNotSkipTheNext)
{
    class LeavingListener final : public SettingsCallback {
    public:
        explicit LeavingListener(Settings& settings) : settings_(settings) {}
        // Leaves from inside the callback, so the list of listeners shrinks while the settings are
        // still going through it.
        void OnSettingChanged(int32_t) override { settings_.RemoveCallback(this); }

    private:
        Settings& settings_;
    };
    Settings settings;
    LeavingListener leaving(settings);
    RecordingListener staying;
    settings.AddCallback(&leaving); // it leaves during its own first call
    settings.AddCallback(&leaving);
    settings.AddCallback(&staying);
    staying.heard.clear();
    // Sends the index directly, with no value changed. The staying listener must hear 7 exactly
    // once, neither passed over nor told twice.
    settings.NotifyChanged(7);
    EXPECT_EQ(staying.heard, std::vector<int32_t>{7});
    settings.RemoveCallback(&staying);
}

TEST(Settings, EachGroupResetsInItsOrder)
{
    // The lists give the order in which a reset tells its indices, which is not ascending
    // throughout: detail goes from 66 to 101, 102, 95, 74 and then back to 18. Moving a setting
    // within a reset means moving it here.
    const std::vector<int32_t> video = Join({Range(9, 17), {25}});
    const std::vector<int32_t> sound = Range(26, 33);
    const std::vector<int32_t> detail = Join({Range(61, 66), {101, 102, 95, 74}, Range(18, 24)});
    const std::vector<int32_t> interface =
        Join({{67, 68, 89, 69, 70, 71, 72, 73, 90}, Range(77, 84), Range(91, 94), {46, 47, 103, 104, 105, 130}});
    // These 72 indices have no case of their own and are covered by kResetEverything, which
    // handles them before the four groups. With video (10), sound (8), detail (17) and interface
    // (27) that makes 134, each index from 0 to 133 once.
    const std::vector<int32_t> general = Join({Range(0, 7),
                                               Range(34, 40),
                                               {8, 133, 42, 41, 43, 44, 45},
                                               Range(48, 60),
                                               {75, 85, 76, 86, 87, 88},
                                               Range(96, 100),
                                               Range(106, 129),
                                               {131, 132}});
    const struct {
        int32_t group;
        std::vector<int32_t> order;
    } cases[] = {
        {kResetVideo, video},
        {kResetSound, sound},
        {kResetDetail, detail},
        {kResetInterface, interface},
        {kResetEverything, Join({general, video, sound, detail, interface})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Settings settings;
        const Settings defaults;
        // Without this the comparisons below would pass even if the reset did nothing. It runs
        // before the listener is added, so its own changes are not recorded.
        ChangeEverything(settings);
        RecordingListener listener;
        settings.AddCallback(&listener);
        listener.heard.clear();
        settings.ResetDefaults(c.group);
        EXPECT_EQ(listener.heard, c.order);
        // All four getters are compared whatever the type is, which saves a switch; the type
        // itself is checked first.
        for (const int32_t index : c.order) {
            EXPECT_EQ(settings.Get(index).GetType(), defaults.Get(index).GetType());
            EXPECT_EQ(settings.GetInt(index), defaults.GetInt(index)) << index;
            EXPECT_EQ(settings.GetBool(index), defaults.GetBool(index)) << index;
            EXPECT_EQ(settings.GetFloat(index), defaults.GetFloat(index)) << index;
            EXPECT_EQ(std::u16string(settings.GetString(index)), std::u16string(defaults.GetString(index))) << index;
        }
        settings.RemoveCallback(&listener);
    }
}

TEST(Settings, MainViewOverlaysToggleOffAndBack)
{
    Settings settings;
    // ShowNames is off by default. With these two set, all eight overlays are on and the first
    // toggle has to switch off each of them.
    settings.SetBool(kSettingShowNames, true);
    settings.SetBool(kSettingShowTacticalGrid, true);
    const std::vector<int32_t> overlays = {90, 68, 67, 69, 91, 72, 73, 70};
    std::vector<bool> before;
    for (const int32_t index : overlays)
        before.push_back(settings.GetBool(index));

    RecordingListener listener;
    settings.AddCallback(&listener);
    listener.heard.clear();
    settings.ToggleMainViewOverlays();
    EXPECT_EQ(listener.heard, overlays); // every one of them was on
    for (const int32_t index : overlays)
        EXPECT_FALSE(settings.GetBool(index)) << index;

    listener.heard.clear();
    settings.ToggleMainViewOverlays();
    // On the way back 91 is told last instead of fifth; the others keep their order.
    EXPECT_EQ(listener.heard, (std::vector<int32_t>{90, 68, 67, 69, 72, 73, 70, 91}));
    for (size_t i = 0; i < overlays.size(); ++i)
        EXPECT_EQ(settings.GetBool(overlays[i]), before[i]) << overlays[i];

    // Resetting the interface forgets a pending restore.
    settings.ToggleMainViewOverlays();
    settings.ResetDefaults(kResetInterface);
    // With the restore forgotten, this toggle counts as a first one and switches the overlays off.
    // Had it survived the reset, the overlays would have come back on.
    settings.ToggleMainViewOverlays();
    EXPECT_FALSE(settings.GetBool(kSettingShowInfoCards));
    settings.RemoveCallback(&listener);
}

TEST(Settings, TheFileHoldsEverySettingInIndexOrder)
{
    ScratchFolder folder;
    Settings settings;
    ASSERT_TRUE(settings.Save(folder.WideFile("user.setting")));
    // Any new setting, changed default or change of format alters these bytes, so the golden file
    // has to change with it. The version test below compares with the same file.
    EXPECT_EQ(ReadFileBytes(folder.File("user.setting")), GoldenFile("user.setting"));
}

TEST(Settings, TheDefaultFileIsPerUser)
{
    const std::string path = TestKit::Narrow(Settings::DefaultFilePath().View());
    // Only the tail is compared, because the front of the path depends on the user and the
    // machine.
    EXPECT_TRUE(path.ends_with("/Velmora Games/Zorvane/Setting/user.setting")) << path;
}

TEST(Settings, LoadingReadsEveryValueBackAndTellsTheListeners)
{
    ScratchFolder folder;
    Settings saved;
    // Saving changed values matters: with defaults in the file, a value that Load skipped would go
    // unnoticed.
    ChangeEverything(saved);
    ASSERT_TRUE(saved.Save(folder.WideFile("user.setting")));

    Settings settings;
    RecordingListener listener;
    settings.AddCallback(&listener);
    listener.heard.clear();
    EXPECT_TRUE(settings.Load(folder.WideFile("user.setting"), false));
    for (int32_t i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(settings.GetInt(i), saved.GetInt(i)) << i;
        EXPECT_EQ(settings.GetBool(i), saved.GetBool(i)) << i;
        EXPECT_EQ(settings.GetFloat(i), saved.GetFloat(i)) << i;
        EXPECT_EQ(std::u16string(settings.GetString(i)), std::u16string(saved.GetString(i))) << i;
    }
    // Each index once, as it is read.
    EXPECT_EQ(listener.heard, Range(0, kSettingCount - 1));
    settings.RemoveCallback(&listener);
}

TEST(Settings, OtherVersionsOfTheFile)
{
    // The version 193 layout with LastSelectedUseQuickStart left out, as
    // versions 184 to 191 wrote it, and with every value changed.
    ScratchFolder folder;
    Settings changed;
    ChangeEverything(changed);
    ASSERT_TRUE(changed.Save(folder.WideFile("current")));
    const std::string current = ReadFileBytes(folder.File("current"));
    // Works on a copy, so current stays whole for the next case.
    auto withVersion = [&](int32_t version) {
        std::string bytes = current;
        const size_t quickStart = bytes.find("LastSelectedUseQuickStart");
        // Cuts from the key to the end of its line; the 2 takes the line break along, so no empty
        // line stays behind.
        bytes.erase(quickStart, bytes.find("\r\n", quickStart) + 2 - quickStart);
        // Searched after the cut, so the position fits the shortened text. The 11 below is the
        // length of "Version 193".
        const size_t at = bytes.find("Version 193");
        return bytes.replace(at, 11, "Version " + std::to_string(version));
    };

    // Version 190 appears twice to show what migrate decides: without it the file is replaced by
    // the defaults, with it the values are read and the file is left alone. Version 150 is
    // replaced even though migration is asked for. Version 200 is the one case where Load returns
    // false, and it leaves both the file and the defaults untouched.
    const struct {
        const char* name;
        int32_t version;
        bool migrate;
        bool loaded;
        bool rewritten;  // to the defaults, version 193
        bool valuesRead; // the changed values arrive
    } cases[] = {
        {"older, no migration", 190, false, true, true, false},
        {"older, migrated", 190, true, true, false, true},
        {"too old to migrate", 150, true, true, true, false},
        {"newer", 200, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = withVersion(c.version);
        WriteFileBytes(folder.File("user.setting"), original);
        ReportCapture capture;
        Settings settings;
        EXPECT_EQ(settings.Load(folder.WideFile("user.setting"), c.migrate), c.loaded);
        const std::string after = ReadFileBytes(folder.File("user.setting"));
        // A file that is not rewritten must keep its exact bytes, old version number included.
        EXPECT_EQ(after, c.rewritten ? GoldenFile("user.setting") : original);
        EXPECT_EQ(std::u16string(settings.GetString(kSettingPlayerName)), c.valuesRead ? u"changed" : u"NewPlayer");
        EXPECT_EQ(settings.GetInt(kSettingMaxParticleCount), c.valuesRead ? 6001 : 6000);
        // The missing line was skipped, not read into the next setting.
        EXPECT_FALSE(settings.GetBool(kSettingLastSelectedUseQuickStart));
        // LogOutput is off by default and was toggled on in the file, so it is true only if the
        // values arrived.
        EXPECT_EQ(settings.GetBool(kSettingLogOutput), c.valuesRead);
        if (c.valuesRead) {
            // A migrated load has to be silent, even though one setting has no line in the file.
            EXPECT_EQ(capture.Text(), "");
        }
    }
}

} // namespace
} // namespace Tarv
