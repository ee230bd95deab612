#pragma once
// Helpers for tests of effects: an effect kind whose behaviour the test
// sets and a holder for it, a fake entity carrying plain answers for every
// question effects ask, the scene callbacks that answer from it, and
// a bench that installs them with one local view and afterwards destroys
// every effect.

#include "entity/model/Entity.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/ExhaustTrailEffect.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarv::TestKit {

class ScopedDataRoot;

// "<root>/Particle/<name>.particle": one point emitter making ten faint
// particles a second that live three seconds; the simulation lives
// `totalLifeTime` seconds, or on without end when `endless`.
void AddEffectParticleFile(const ScopedDataRoot& root, std::string_view name, float totalLifeTime,
                           bool endless = false);

class EffectThing final : public Entity {
public:
    EffectThing();

    // By view row.
    std::vector<RenderVisibility> rows;
    GalaxyBasis renderBasis;
    Vector3 velocity;
    bool hasEntryTarget = false;
    float entryDistance = 0.0f;
    float entryDepth = 0.0f;
    Entity* renderEntity = nullptr;
    std::u16string definitionName;
    Mesh* mesh = nullptr;
    bool inGalaxy = true;
    float radius = 0.0f;
    Mesh* shieldMesh = nullptr;
    bool shieldRendered = true;
    // The race's hyperspace exit effect; none without an owner.
    ParticleSimulationDefinitionRef* exitEffect = nullptr;
    std::u16string exitSound;
};

class FakeEffectScene final : public EffectSceneCallback {
public:
    int32_t GetViewCount() const override { return static_cast<int32_t>(views.size()); }
    int32_t GetViewIndex(int32_t row) const override;
    int32_t GetViewFrameStamp(int32_t viewIndex) const override;
    bool GetRenderVisibility(const Entity& entity, int32_t row, RenderVisibility& record) const override;
    GalaxyBasis GetRenderBasis(const Entity& entity) const override { return Of(entity).renderBasis; }
    Vector3 GetLinearVelocity(const Entity& entity) const override { return Of(entity).velocity; }
    bool GetEntryTarget(const Entity& entity, float& distance, float& entryDepth) const override;
    Entity* GetRenderEntity(const Entity& entity) const override { return Of(entity).renderEntity; }
    std::u16string_view GetDefinitionName(const Entity& entity) const override { return Of(entity).definitionName; }
    int32_t GetEntityId(const Entity& entity) const override { return entity.id; }
    void QueueEntityFixUp(Entity** slot, int32_t id) override { fixUps.push_back({slot, id}); }
    void AddCameraShake(const Entity& entity, float size, float strength, float duration) override
    {
        shakes.push_back({&entity, size, strength, duration});
    }
    bool GetHyperspaceExitEffect(const Entity& entity, ParticleSimulationDefinitionRef*& definition,
                                 std::u16string_view& soundName) const override;
    bool IsShieldRendered(const Entity& entity) const override { return Of(entity).shieldRendered; }
    ExhaustTrailList* GetTrailList(int32_t viewIndex) override;

    struct Shake {
        const Entity* entity;
        float size;
        float strength;
        float duration;
    };

    // Fills the queued slots from the entities by id.
    void ResolveFixUps(const std::vector<Entity*>& entities);

    // The local views' indices, by row.
    std::vector<int32_t> views;
    std::map<int32_t, int32_t> frameStamps;
    std::vector<std::pair<Entity**, int32_t>> fixUps;
    std::vector<Shake> shakes;
    // By view index; a view without one has no list.
    std::map<int32_t, ExhaustTrailList> trailLists;

private:
    static const EffectThing& Of(const Entity& entity) { return static_cast<const EffectThing&>(entity); }
};

// The mesh, radius, shield and place of an effect thing; every view's
// basis is its render basis.
class EffectThingMeshes final : public SceneEntityCallback {
public:
    Mesh* GetMesh(const Entity& entity) const override { return Of(entity).mesh; }
    float GetRadius(const Entity& entity) const override { return Of(entity).radius; }
    GalaxyBasis GetBasisForCamera(const Entity& entity, int32_t) const override { return Of(entity).renderBasis; }
    Mesh* GetShieldMesh(const Entity& entity) const override { return Of(entity).shieldMesh; }
    bool IsInGalaxy(const Entity& entity) const override { return Of(entity).inGalaxy; }

private:
    static const EffectThing& Of(const Entity& entity) { return static_cast<const EffectThing&>(entity); }
};

// The cameras, by index, and the simulation tick.
class EffectSceneGame final : public SceneGameCallback {
public:
    int32_t GetSimulationTick() const override { return tick; }
    const SceneCamera* GetCamera(int32_t index) const override;

    std::map<int32_t, SceneCamera> cameras;
    int32_t tick = 0;
};

// An effect of every part, whose behaviour the test sets.
class TestEffect final : public EffectWithStartDelay,
                         public EffectChild,
                         public EffectParent,
                         public EffectWithReference,
                         public PooledEffectOf<TestEffect> {
public:
    void Start() override
    {
        ++starts;
        // The action may destroy this effect: it runs from a copy.
        if (const std::function<void()> action = onStart)
            action();
    }
    void Advance(float elapsedSeconds) override { advanced += elapsedSeconds; }
    bool ProcessStarted() override
    {
        ++draws;
        return finished;
    }
    bool IsTiedTo(const Entity& entity) const override { return &entity == owner; }

    std::function<void()> onStart;
    const Entity* owner = nullptr;
    int32_t starts = 0;
    int32_t draws = 0;
    float advanced = 0.0f;
    bool finished = false;
};

// Keeps one effect and forgets it when told.
class TestEffectHolder final : public ReferenceToEffect {
public:
    void Hold(TestEffect* held)
    {
        effect = held;
        held->holder = this;
    }
    void OnEffectDestroyed(EffectWithReference* part) override
    {
        ++told;
        if (effect && static_cast<EffectWithReference*>(effect) == part)
            effect = nullptr;
    }

    TestEffect* effect = nullptr;
    int32_t told = 0;
};

// One local view (index 2, frame stamp 40) and the fakes installed; every
// effect is destroyed when it ends.
class EffectBench {
public:
    static constexpr int32_t kView = 2;
    static constexpr int32_t kFrame = 40;

    EffectBench();
    ~EffectBench();
    EffectBench(const EffectBench&) = delete;
    EffectBench& operator=(const EffectBench&) = delete;

    // A fake entity that lives as long as the bench, visible to the view
    // (its one row stamped with this frame, at the distance given).
    EffectThing& Make(float cameraDistance = 100.0f);
    // Out of sight: its row carries an older stamp.
    void Hide(EffectThing& thing);

    FakeEffectScene scene;
    EffectThingMeshes meshes;
    EffectSceneGame game;

private:
    EffectSceneCallback* previousScene_;
    SceneEntityCallback* previousEntities_;
    SceneGameCallback* previousGame_;
    std::vector<std::unique_ptr<EffectThing>> things_;
};

} // namespace Tarv::TestKit
