/*
 * Draws the glow billboards of stars and planets and the fading colonize markers over owned
 * planets. Load fills the settings and takes a reference to both corona textures, which the star
 * and planet passes use until Unload gives them back. The draw passes walk lists kept by the
 * renderer and ask the scene callbacks for each entity's data; the markers take their texture from
 * the owner's theme brush instead.
 */
#include "media/scene/CoronaSystem.h"

#include "media/mesh/Mesh.h"
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/TextureSystem.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(CoronaSystem::CoronaInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(CoronaSystem::ColonizePlanetInfo)

namespace {

// The owner's player-theme brush the marker shows.
constexpr int32_t kColonizeMarkerBrushKind = 2;

FileTexture* AcquireCoronaTexture(const CoronaSystem::CoronaInfo& info)
{
    return GetTextureSystem().AcquireTexture(true, info.textureName.View(), -1);
}

// Twice the mesh's bounding radius, or 0 without a mesh.
float MeshDiameter(const Entity& entity)
{
    const Mesh* mesh = GetSceneEntities().GetMesh(entity);
    return mesh ? 2.0f * mesh->data.boundingRadius : 0.0f;
}

} // namespace

// Rises from 0 to 1, holds, then falls. With fade-in 2, solid 3 and fade-out 5, t = 1 gives 0.5, t
// = 4 gives 1 and t = 7.5 gives 0.5. The result is not clamped: past 10 it is negative, which
// callers must treat as invisible.
float CoronaSystem::ColonizePlanetInfo::Alpha(float t) const
{
    if (t < fadeInDuration)
        return t / fadeInDuration;
    if (t > fadeInDuration + solidDuration)
        return (fadeInDuration + solidDuration + fadeOutDuration - t) / fadeOutDuration;
    return 1.0f;
}

bool CoronaSystem::Load()
{
    const bool read = ReadSceneDataFile(kFileName, [this](Archive& archive) {
        archive.ReadObject(u"starInfo", starInfo);
        archive.ReadObject(u"planetInfo", planetInfo);
        archive.ReadObject(u"colonizePlanetInfo", colonizePlanetInfo);
    });
    // Runs even when the read failed, with whatever names the records hold. Each call takes new
    // references and overwrites the pointers, so Unload belongs between two loads.
    starTexture = AcquireCoronaTexture(starInfo);
    planetTexture = AcquireCoronaTexture(planetInfo);
    return read;
}

void CoronaSystem::Unload()
{
    GetTextureSystem().ReleaseFileTexture(starTexture);
    GetTextureSystem().ReleaseFileTexture(planetTexture);
    // Cleared so that a second Unload passes null, which the texture system ignores, and does not
    // give back a reference twice.
    starTexture = nullptr;
    planetTexture = nullptr;
}

void CoronaSystem::DrawStarCoronas(EntityMeshRenderer& renderer)
{
    const Color white = Color::Named(NamedColor::White);
    for (Entity* star : renderer.List(EntityMeshRenderer::kStarList)) {
        // A mesh of radius 50 with multiplier 1.5 gives size 150; without a mesh the size is 0.
        renderer.DrawEntityBillboard(MeshDiameter(*star) * starInfo.radiusMultiplier, Vector3{}, kEffectStarCorona,
                                     starTexture, TextureQuad{}, white, *star);
    }
}

void CoronaSystem::DrawPlanetCoronas(EntityMeshRenderer& renderer)
{
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(kEffectPlanetCorona);
    for (Entity* planet : renderer.List(EntityMeshRenderer::kPlanetList)) {
        // Lighting differs per planet, so it is put on the effect before each billboard. A missing
        // effect skips only this step.
        if (effect)
            renderer.SetupEntityLighting(*planet, *effect);
        ScenePlanet look;
        GetSceneEntities().GetPlanet(*planet, look);
        renderer.DrawEntityBillboard(MeshDiameter(*planet) * planetInfo.radiusMultiplier, Vector3{},
                                     kEffectPlanetCorona, planetTexture, TextureQuad{}, look.glowColor, *planet);
    }
}

void CoronaSystem::DrawColonizeMarkers(EntityMeshRenderer& renderer)
{
    const SceneGameCallback& game = GetSceneGame();
    if (!game.IsGameRunning())
        return;
    const SceneEntityCallback& entities = GetSceneEntities();
    for (Entity* planet : renderer.List(EntityMeshRenderer::kAllPlanetsList)) {
        // Index -1 means no owner, hence no theme brush to show.
        if (entities.GetOwnerIndex(*planet) == -1)
            continue;
        ScenePlanet look;
        entities.GetPlanet(*planet, look);
        const float alpha = colonizePlanetInfo.Alpha(look.colonizationSeconds);
        // Written as a negated test so that NaN is skipped along with zero and negative values.
        if (!(alpha > 0.0f))
            continue;
        ThemeBrush brush;
        if (!game.GetOwnerThemeBrush(*planet, kColonizeMarkerBrushKind, alpha, brush))
            continue;
        Vector3 offset;
        // A failed lookup resets the offset, so nothing it may have written is used; with no
        // attach points it stays zero.
        if (entities.GetBuffs(*planet).attachPointCount > 0 && !entities.GetAboveAttachPoint(*planet, offset))
            offset = Vector3{};
        // Pushes the marker further out along the same direction: (0, 30, 0) with distanceOffset
        // 10 becomes (0, 40, 0).
        offset += NormalizedVector3(offset) * colonizePlanetInfo.distanceOffset;
        renderer.DrawEntityBillboard(colonizePlanetInfo.size, offset, kEffectParticleNotAdditive, brush.texture,
                                     brush.uv, brush.colour, *planet);
    }
}

} // namespace Tarv
