// A galaxy view whose frames the main view classifies: it draws the meshes
// the classification lists, where the count by sight distance would draw
// everything within 100000.
#include "galaxy/view/GalaxyView.h"
#include "input/mainview/MainViewClassifier.h"
#include "input/mainview/MainViewWorld.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class MainViewClassifierTest : public TestKit::MainViewWorld {
protected:
    void LookFrom(float distance)
    {
        const GalaxyPosition& centre = PositionOf(*planet);
        view.LookAt(centre.Offset({0.0f, 0.0f, -distance}), centre);
    }
    bool Recorded(const Entity& entity) const { return view.Records().Find(entity) != nullptr; }

    // After the scenario, so that its data root joins the scenario's.
    TestKit::RenderBench render;
    GalaxyView view{scenario.World()};
    MainViewClassifier classifier{scenario.World(), camera};
};

TEST_F(MainViewClassifierTest, TheViewDrawsWhatTheMainViewClassifies)
{
    view.classifier = &classifier;
    LookFrom(5000.0f);
    view.DrawFrame();
    EXPECT_TRUE(Listed(classifier.lists.meshes, cruiser));
    EXPECT_TRUE(Recorded(*cruiser));
    EXPECT_TRUE(Listed(classifier.lists.nearPlanets, planet));
    const size_t nearDraws = render.TakeDraws().size();
    // From 20000 the ships' meshes are beyond their distances (the
    // cruiser's 21010) and, with icons shown, no potentials: only the
    // planet is drawn.
    LookFrom(20000.0f);
    view.DrawFrame();
    EXPECT_FALSE(Listed(classifier.lists.meshes, cruiser));
    EXPECT_FALSE(Recorded(*cruiser));
    EXPECT_TRUE(Recorded(*planet));
    EXPECT_LT(render.TakeDraws().size(), nearDraws);
    // The count by sight distance draws the ships again.
    view.classifier = nullptr;
    view.DrawFrame();
    EXPECT_TRUE(Recorded(*cruiser));
}

} // namespace
} // namespace Tarv
