/*
 * Backs effect tests with a fake scene, game and entities that answer from plain fields the test
 * fills in. The bench swaps its fakes in for the installed callbacks when built and puts the
 * former ones back when destroyed, once the effects are gone. The scene's lookups that read a
 * fake's fields cast the entity without a check, so they may be given effect things only.
 */
#include "support/EffectTesting.h"

#include "entity/model/EntityDef.h"
#include "particles/effects/EffectSystem.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "support/ParticleTesting.h"

namespace Tarv::TestKit {

namespace {

EntityDef& EffectThingDefinition()
{
    static EmptyRecord<EntityDef> definition;
    return definition;
}

} // namespace

void AddEffectParticleFile(const ScopedDataRoot& root, std::string_view name, float totalLifeTime, bool endless)
{
    ParticleSimulationDefinition definition;
    definition.HasInfiniteLifeTime = endless;
    definition.TotalLifeTime = totalLifeTime;
    // The downcast relies on the kind asked for here; with another kind the writes below would be
    // undefined.
    auto& emitter = static_cast<ParticleEmitter_Point&>(*definition.CreateEmitter(kParticleEmitterPoint));
    emitter.EmitRate = 10.0f;
    emitter.ParticleLifeTime = 3.0f;
    emitter.ParticleStartColor = Color{1.0f, 1.0f, 1.0f, 0.2f};
    AddParticleFile(root, name, definition);
}

EffectThing::EffectThing() : Entity(EffectThingDefinition()) {}

int32_t FakeEffectScene::GetViewIndex(int32_t row) const
{
    // The range is checked before the cast, so a negative row can't turn into a huge index. With
    // the bench's single view, row 0 gives 2 and row 1 gives -1.
    return row >= 0 && row < GetViewCount() ? views[static_cast<size_t>(row)] : -1;
}

int32_t FakeEffectScene::GetViewFrameStamp(int32_t viewIndex) const
{
    const auto found = frameStamps.find(viewIndex);
    return found == frameStamps.end() ? -1 : found->second;
}

bool FakeEffectScene::GetRenderVisibility(const Entity& entity, int32_t row, RenderVisibility& record) const
{
    const std::vector<RenderVisibility>& rows = Of(entity).rows;
    if (row < 0 || row >= static_cast<int32_t>(rows.size()))
        return false;
    record = rows[static_cast<size_t>(row)];
    return true;
}

bool FakeEffectScene::GetEntryTarget(const Entity& entity, float& distance, float& entryDepth) const
{
    const EffectThing& thing = Of(entity);
    // Both outputs are written even when the result is false.
    distance = thing.entryDistance;
    entryDepth = thing.entryDepth;
    return thing.hasEntryTarget;
}

bool FakeEffectScene::GetHyperspaceExitEffect(const Entity& entity, ParticleSimulationDefinitionRef*& definition,
                                              std::u16string_view& soundName) const
{
    const EffectThing& thing = Of(entity);
    definition = thing.exitEffect;
    soundName = thing.exitSound;
    return thing.exitEffect != nullptr;
}

ExhaustTrailList* FakeEffectScene::GetTrailList(int32_t viewIndex)
{
    const auto found = trailLists.find(viewIndex);
    return found == trailLists.end() ? nullptr : &found->second;
}

const SceneCamera* EffectSceneGame::GetCamera(int32_t index) const
{
    const auto found = cameras.find(index);
    return found == cameras.end() ? nullptr : &found->second;
}

void FakeEffectScene::ResolveFixUps(const std::vector<Entity*>& entities)
{
    // Slots are written through their raw addresses, so whatever holds them must still be alive.
    // An id without a match leaves its slot as it was and is dropped with the rest of the queue;
    // if two entities share an id, the later one wins.
    for (const auto& [slot, id] : fixUps) {
        for (Entity* entity : entities) {
            if (entity->id == id)
                *slot = entity;
        }
    }
    fixUps.clear();
}

EffectBench::EffectBench()
    : previousScene_(SetEffectSceneCallback(&scene)), previousEntities_(SetSceneEntityCallback(&meshes)),
      previousGame_(SetSceneGameCallback(&game))
{
    scene.views = {kView};
    scene.frameStamps[kView] = kFrame;
}

EffectBench::~EffectBench()
{
    // This runs while the fakes are still installed and the things still alive, as members are
    // released only after this body.
    GetEffectSystem().DestroyAll();
    // The effect system outlives the bench, so a test that switched the filter off must not affect
    // the next one.
    GetEffectSystem().visibilityFilter = true;
    SetSceneGameCallback(previousGame_);
    SetSceneEntityCallback(previousEntities_);
    SetEffectSceneCallback(previousScene_);
}

EffectThing& EffectBench::Make(float cameraDistance)
{
    // Each thing has its own allocation, so references returned earlier stay valid when the vector
    // grows. Ids follow the count: the first thing gets 1, the second 2.
    things_.push_back(std::make_unique<EffectThing>());
    EffectThing& thing = *things_.back();
    thing.id = static_cast<int32_t>(things_.size());
    thing.rows.push_back(RenderVisibility{kView, kFrame, kFrame, kFrame, cameraDistance});
    return thing;
}

void EffectBench::Hide(EffectThing& thing)
{
    // The stamp becomes 39 against the view's 40; the row's other stamps and its distance stay as
    // they are.
    for (RenderVisibility& row : thing.rows)
        row.potentialStamp = kFrame - 1;
}

} // namespace Tarv::TestKit
