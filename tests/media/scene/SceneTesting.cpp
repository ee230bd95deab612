/*
 * Implements the fakes that are more than one line long and the bench that installs them. Lookups
 * return false or null when a test has not enabled the answer, and leave the output argument as it
 * was.
 */
#include "media/scene/SceneTesting.h"

#include "entity/model/EntityDef.h"

namespace Tarv::TestKit {

namespace {

// One definition shared by all fake entities; being static, it outlives them.
EntityDef& SceneThingDefinition()
{
    static EmptyRecord<EntityDef> definition;
    return definition;
}

} // namespace

SceneThing::SceneThing() : Entity(SceneThingDefinition()) {}

// The cast is unchecked: an entity that is not a SceneThing gives undefined behaviour. Constness
// is dropped so that the counters can be raised.
SceneThing& FakeSceneEntities::Of(const Entity& entity)
{
    return const_cast<SceneThing&>(static_cast<const SceneThing&>(entity));
}

bool FakeSceneEntities::GetPlanet(const Entity& e, ScenePlanet& planet) const
{
    const SceneThing& thing = Of(e);
    if (!thing.isPlanet)
        return false;
    planet = thing.planet;
    // Overwrites whatever planet.skyboxScalars held, so tests set scalars instead.
    planet.skyboxScalars = thing.scalars;
    return true;
}

bool FakeSceneEntities::GetStar(const Entity& e, SceneStar& star) const
{
    if (!Of(e).isStar)
        return false;
    star = Of(e).star;
    return true;
}

bool FakeSceneEntities::GetBuildGhost(const Entity& e, int32_t, BuildGhost& ghost) const
{
    if (!Of(e).hasGhost)
        return false;
    ghost = Of(e).ghost;
    return true;
}

bool FakeSceneEntities::GetAboveAttachPoint(const Entity& e, Vector3& position) const
{
    if (!Of(e).hasAbove)
        return false;
    position = Of(e).above;
    return true;
}

const SceneCamera* FakeSceneGame::GetCamera(int32_t index) const
{
    return index == 0 && hasCamera ? &camera : nullptr;
}

bool FakeSceneGame::GetPlayerColor(int32_t player, Color& colour) const
{
    const auto found = playerColours.find(player);
    if (found == playerColours.end())
        return false;
    colour = found->second;
    return true;
}

bool FakeSceneGame::GetOwnerThemeBrush(const Entity&, int32_t kind, float alpha, ThemeBrush& brush) const
{
    // Recorded before the check, so refused requests are listed too.
    const_cast<FakeSceneGame*>(this)->themeKinds.push_back(kind);
    if (!hasThemeBrush)
        return false;
    brush.texture = themeTexture;
    brush.colour = Color{1.0f, 0.0f, 0.0f, alpha};
    return true;
}

SceneBench::SceneBench()
    : previousClock_(SetGameClock(&clock)), previousEntities_(SetSceneEntityCallback(&entities)),
      previousGame_(SetSceneGameCallback(&game))
{
}

SceneBench::~SceneBench()
{
    // Puts the earlier callbacks back in reverse order while the fakes still exist.
    SetSceneGameCallback(previousGame_);
    SetSceneEntityCallback(previousEntities_);
    SetGameClock(previousClock_);
}

SceneThing& SceneBench::Make()
{
    // Held by pointer, so references handed out earlier survive growth of the vector.
    things_.push_back(std::make_unique<SceneThing>());
    return *things_.back();
}

void AddSceneMesh(const ScopedDataRoot& root, const std::string& name)
{
    root.AddFile("Mesh/" + name + ".mesh", ReadFileBytes(TEST_DATA_DIR "/media/wedge.mesh"));
}

} // namespace Tarv::TestKit
