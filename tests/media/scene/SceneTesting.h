/*
 * Lets scene code run without a real game: a test writes plain fields, the code under test asks
 * through the installed callbacks, and the fakes answer from those fields. Traffic the other way
 * is kept for checking, as counters on the entity and as lists of chat lines, theme kinds and
 * death effects in the game. The callbacks are global, so scene code has to run while a SceneBench
 * is alive.
 */
#pragma once
// Fakes for the scene's tests: a fake entity that carries plain values for
// every question the scene asks, the entity and game callbacks that answer
// from them, and a bench that installs both and sets up camera 0.

#include "entity/model/Entity.h"
#include "foundation/GameClock.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"
#include "support/RenderTesting.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tarv::TestKit {

// Holds the answers for one entity. The defaults describe something plain: no mesh, no facets, no
// owner, neither planet nor star, in the galaxy and with construction progress at 1. A test
// changes just the fields its case needs.
class SceneThing final : public Entity {
public:
    SceneThing();

    int32_t renderKind = kRenderKindNone;
    Mesh* mesh = nullptr;
    float meshRadius = 0.0f;
    std::set<SceneFacet> facets;
    GalaxyBasis basis;
    float radius = 0.0f;
    float cameraDistance = 0.0f;
    ShadowRange shadow;
    Entity* light = nullptr;
    int32_t owner = -1;
    SceneOrbitBody orbit;
    // The flags isPlanet, isStar, hasGhost and hasAbove open the value that follows them. Filling
    // in planet or star without its flag has no effect, because the lookup still returns false.
    bool isPlanet = false;
    ScenePlanet planet;
    // Copied over planet.skyboxScalars whenever the planet is asked for.
    std::vector<SkyboxScalars> scalars;
    bool isStar = false;
    SceneStar star;
    Entity* starOf = nullptr;
    float progress = 1.0f;
    bool buildEffect = false;
    bool hasGhost = false;
    BuildGhost ghost;
    SceneBuffs buffs;
    bool hasAbove = false;
    Vector3 above;
    int32_t hyperspace = 0;
    Mesh* shieldMesh = nullptr;
    bool inGalaxy = true;
    // Returned for any camera index, so a test that cares about the camera or the frame sets
    // cameraIndex and frameStamp in the record itself.
    SceneRenderRecord record;

    // Counts calls to PrepareMesh; refreshed does the same for RefreshSkyboxResources. Neither
    // call does anything else.
    int32_t prepared = 0;
    int32_t refreshed = 0;
};

// Has no state of its own: answers are read from the entity passed in, which must be a SceneThing.
// Camera indices are ignored, so all cameras see the same mesh and record.
class FakeSceneEntities final : public SceneEntityCallback {
public:
    int32_t GetRenderKind(const Entity& e) const override { return Of(e).renderKind; }
    Mesh* GetMesh(const Entity& e) const override { return Of(e).mesh; }
    Mesh* GetMeshForCamera(const Entity& e, int32_t) const override { return Of(e).mesh; }
    float GetMeshRadius(const Entity& e) const override { return Of(e).meshRadius; }
    void PrepareMesh(Entity& e, int32_t) override { ++Of(e).prepared; }
    bool HasFacet(const Entity& e, SceneFacet facet) const override { return Of(e).facets.count(facet) > 0; }
    GalaxyBasis GetBasis(const Entity& e) const override { return Of(e).basis; }
    float GetRadius(const Entity& e) const override { return Of(e).radius; }
    SceneRenderRecord GetRenderRecord(const Entity& e, int32_t) const override { return Of(e).record; }
    float GetCameraDistance(const Entity& e) const override { return Of(e).cameraDistance; }
    ShadowRange GetShadowRange(const Entity& e) const override { return Of(e).shadow; }
    Entity* GetLightSource(const Entity& e) const override { return Of(e).light; }
    int32_t GetOwnerIndex(const Entity& e) const override { return Of(e).owner; }
    SceneOrbitBody GetOrbitBody(const Entity& e) const override { return Of(e).orbit; }
    bool GetPlanet(const Entity& e, ScenePlanet& planet) const override;
    bool GetStar(const Entity& e, SceneStar& star) const override;
    Entity* GetStarOf(const Entity& e) const override { return Of(e).starOf; }
    void RefreshSkyboxResources(Entity& e) override { ++Of(e).refreshed; }
    float GetConstructionProgress(const Entity& e) const override { return Of(e).progress; }
    bool IsBuildEffectActive(const Entity& e) const override { return Of(e).buildEffect; }
    bool GetBuildGhost(const Entity& e, int32_t, BuildGhost& ghost) const override;
    SceneBuffs GetBuffs(const Entity& e) const override { return Of(e).buffs; }
    bool GetAboveAttachPoint(const Entity& e, Vector3& position) const override;
    int32_t GetHyperspaceState(const Entity& e) const override { return Of(e).hyperspace; }
    Mesh* GetShieldMesh(const Entity& e) const override { return Of(e).shieldMesh; }
    bool IsInGalaxy(const Entity& e) const override { return Of(e).inGalaxy; }

private:
    static SceneThing& Of(const Entity& entity);
};

// One recorded call to StartPlanetModuleDeathEffect. The texts are owned copies, since the views
// passed in need not outlive the call; the planet is a plain pointer, meant for comparing
// identity.
struct DeathEffectRequest {
    const Entity* planet = nullptr;
    std::u16string particle;
    std::u16string sound;
    Vector3 offset;
    Matrix3 orientation;
};

// Answers questions about the game from public fields and records what the scene asks it to do.
// Nothing changes between calls unless a test changes it, so a result depends on the fields alone.
class FakeSceneGame final : public SceneGameCallback {
public:
    bool IsDebugSwitchOn(SceneDebugSwitch s) const override { return switches.count(s) > 0; }
    // At 0 the lens flare works out its own target; a test that sets 0.25 gets 0.25 back even with
    // no visible mesh.
    float GetLensFlareOverride() const override { return flareOverride; }
    bool IsGameRunning() const override { return running; }
    // Stands still until a test sets it, which lets a test pick an exact phase of an animation.
    int32_t GetSimulationTick() const override { return tick; }
    const SceneCamera* GetCamera(int32_t index) const override;
    // Does not look at hasCamera: with that off, camera 0 is still active and has a visibility
    // list, but GetCamera returns null.
    bool IsCameraActive(int32_t index) const override { return index == 0; }
    // Points at the member itself, so meshes a test adds later are seen at the next call.
    const SceneVisibility* GetVisibility(int32_t index) const override { return index == 0 ? &visibility : nullptr; }
    const EntityList* GetStars() const override { return &stars; }
    bool IsSelected(const Entity& e) const override { return selected.count(&e) > 0; }
    bool IsLocalPlayerFriendlyTo(int32_t player) const override { return friendly.count(player) > 0; }
    bool GetPlayerColor(int32_t player, Color& colour) const override;
    Color GetEntityDisplayColor(const Entity&) const override { return displayColour; }
    bool GetOwnerThemeBrush(const Entity&, int32_t kind, float alpha, ThemeBrush& brush) const override;
    void AddSystemChatMessage(std::u16string_view text) override { chat.emplace_back(text); }
    void StartPlanetModuleDeathEffect(Entity& planet, std::u16string_view particle, std::u16string_view sound,
                                      const Vector3& offset, const Matrix3& orientation) override
    {
        // Nothing is played; the request is appended, so deaths keeps the order of the calls.
        deaths.push_back({&planet, std::u16string(particle), std::u16string(sound), offset, orientation});
    }

    std::set<SceneDebugSwitch> switches;
    float flareOverride = 0.0f;
    bool running = true;
    int32_t tick = 0;
    SceneCamera camera;
    bool hasCamera = true;
    SceneVisibility visibility;
    EntityList stars;
    // Compared by address, so a test adds the entity it got from Make.
    std::set<const Entity*> selected;
    std::set<int32_t> friendly;
    std::map<int32_t, Color> playerColours;
    // Four different channels, so a mixed-up order shows in a result.
    Color displayColour{0.25f, 0.5f, 0.75f, 1.0f};
    bool hasThemeBrush = true;
    Texture* themeTexture = nullptr;
    // The kind of each brush request in call order, including those refused when hasThemeBrush is
    // off.
    std::vector<int32_t> themeKinds;
    std::vector<std::u16string> chat;
    std::vector<DeathEffectRequest> deaths;
};

// Time moves only when a test assigns it, so intervals such as 10.0 to 10.5 are exact.
class SceneClock final : public GameClockCallback {
public:
    double GetGameTime() const override { return time; }

    double time = 0.0;
};

// Installs fresh fakes and a game clock for its life; camera 0 stands at
// the galaxy origin looking along +z.
class SceneBench {
public:
    SceneBench();
    ~SceneBench();
    // A copy would put the previous callbacks back a second time, while the installed pointers
    // still led to the first bench's fakes.
    SceneBench(const SceneBench&) = delete;
    SceneBench& operator=(const SceneBench&) = delete;

    // A fake entity that lives as long as the bench.
    SceneThing& Make();

    // Open to the tests, which set answers here and read back what was recorded.
    FakeSceneEntities entities;
    FakeSceneGame game;
    SceneClock clock;

private:
    // What was installed before this bench, put back by the destructor. Benches may therefore be
    // nested, provided the inner one ends first.
    GameClockCallback* previousClock_;
    SceneEntityCallback* previousEntities_;
    SceneGameCallback* previousGame_;
    // Owns the entities from Make. They are freed after the destructor's body has removed the
    // callbacks, and references to them must not be used after that.
    std::vector<std::unique_ptr<SceneThing>> things_;
};

// The wedge fixture as "Mesh/<name>.mesh" in the root.
void AddSceneMesh(const ScopedDataRoot& root, const std::string& name);

// A scene data file in the text encoding.
inline std::string SceneTextFile(const std::vector<std::string>& lines)
{
    return TextArchiveFile(lines);
}

} // namespace Tarv::TestKit
