/*
 * Checks that a scene data file changed on disk is loaded again into the element that uses it. The
 * fixture writes three files into a data root, loads the post-process values and owns the list of
 * watched files. The test registers the scene's files, starts the watch, replaces the files one
 * after another and drains the list until the matching system message turns up. Messages pile up
 * in one capture, so each wait names the running total, not the number caused by one edit.
 */
#include "media/scene/SceneWatchedFiles.h"

#include "media/scene/PostProcess.h"
#include "media/scene/SceneTesting.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tarv {
namespace {

using namespace std::chrono_literals;

// Value i is written as first + i, so a file made from 5.0 holds 5, 6, 7 and so on, and differs
// from one made from 1.0 in each value.
std::string PostProcessData(float first)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < PostProcess::kValueCount; ++i)
        lines.push_back(TestKit::Narrow(PostProcess::ValueLabel(i)) + " " + std::to_string(first + i));
    return TestKit::SceneTextFile(lines);
}

// The post-process data and the two skybox property files in a data root,
// watched while watching is on.
class SceneWatching : public testing::Test {
protected:
    SceneWatching()
    {
        root.AddFile("GameInfo/PostProcessData.postprocessdata", PostProcessData(1.0f));
        root.AddFile("GameInfo/SkyBoxProperties.skyboxstarsdata", TestKit::SceneTextFile({"starsMesh \"Stars\""}));
        root.AddFile("GameInfo/SkyBoxProperties.skyboxbackdropdata", TestKit::SceneTextFile({"numProperties 0"}));
        post.Load();
    }
    // Members are destroyed after this body, so the list is emptied and the holder stopped while
    // the data root still exists.
    ~SceneWatching() override
    {
        holder.files.Clear();
        holder.Stop();
    }

    std::string PathOf(std::string_view name) const { return TestKit::Narrow(root.Root()) + "/GameInfo/" + std::string(name); }
    // The bytes are complete under another name before they are moved over the watched one, so the
    // watched path does not show a half-written file.
    void Edit(std::string_view name, const std::string& bytes)
    {
        TestKit::WriteFileBytes(PathOf(name) + ".next", bytes);
        TestKit::MoveIntoPlaceLater(PathOf(name) + ".next", PathOf(name));
    }
    // Reloads are delivered by Drain on this thread, so the wait has to keep calling it. A timeout
    // of ten seconds gives false, which lets the caller stop before it indexes a message that
    // never came.
    bool WaitForMessages(size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (chat.messages.size() < count && std::chrono::steady_clock::now() < deadline) {
            holder.files.Drain(nullptr);
            std::this_thread::sleep_for(1ms);
        }
        return chat.messages.size() >= count;
    }

    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::ReportCapture reports;
    TestKit::ScopedDataRoot root;
    TestKit::SystemMessageCapture chat;
    PostProcess post;
    WatchedFilesHolder holder;
};

TEST_F(SceneWatching, TheSceneFilesAreWatchedInTheirOrderAndReloadedIntoTheirElements)
{
    // Held in an optional so that the test can end its life halfway through.
    std::optional<SceneWatchedFiles> watch(std::in_place, SceneElements{.postProcess = &post});
    RegisterWatchedFiles(holder);
    std::vector<std::string> ours;
    for (int32_t i = 0; i < holder.files.FileCount(); ++i) {
        // Only paths under the data root are compared, so anything else in the list cannot upset
        // the expected order.
        const std::string path = TestKit::Narrow(holder.files.PathAt(i).View());
        if (path.starts_with(TestKit::Narrow(root.Root())))
            ours.push_back(path);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{PathOf("SkyBoxProperties.skyboxbackdropdata"),
                                              PathOf("SkyBoxProperties.skyboxstarsdata"),
                                              PathOf("PostProcessData.postprocessdata")}));

    holder.files.Start();
    Edit("PostProcessData.postprocessdata", PostProcessData(5.0f));
    ASSERT_TRUE(WaitForMessages(1));
    EXPECT_EQ(chat.messages[0], "PostProcessDef Reloaded: " + PathOf("PostProcessData.postprocessdata"));
    EXPECT_EQ(post.values[PostProcess::kGaussianMultiplier], 5.0f);

    // Either property file reloads the skybox.
    Edit("SkyBoxProperties.skyboxstarsdata", TestKit::SceneTextFile({"starsMesh \"Other\""}));
    ASSERT_TRUE(WaitForMessages(2));
    EXPECT_EQ(chat.messages[1], "Skybox Properties Reloaded: " + PathOf("SkyBoxProperties.skyboxstarsdata"));
    Edit("SkyBoxProperties.skyboxbackdropdata", TestKit::SceneTextFile({"numProperties 0"}));
    ASSERT_TRUE(WaitForMessages(3));
    EXPECT_EQ(chat.messages[2], "Skybox Properties Reloaded: " + PathOf("SkyBoxProperties.skyboxbackdropdata"));

    // Gone with the watcher: the next registration leaves them out.
    watch.reset();
    RegisterWatchedFiles(holder);
    for (int32_t i = 0; i < holder.files.FileCount(); ++i)
        EXPECT_FALSE(TestKit::Narrow(holder.files.PathAt(i).View()).starts_with(TestKit::Narrow(root.Root())));
}

} // namespace
} // namespace Tarv
