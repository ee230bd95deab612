/*
 * Sorts the visible entities into draw lists by kind and state, then draws the lists in a fixed
 * order, with one pipeline effect per mesh pass. BuildDrawLists has to run before RenderAll, and
 * since it appends, ClearDrawLists belongs between two builds. The pass callbacks set an entity's
 * parameters and then draw its mesh through DrawMeshAt. Positions reach the effects relative to
 * the camera, so the world matrix, light position and billboard centres have to keep to that one
 * space. The functions at the end fetch meshes with the load options that suit their use.
 */
#include "media/scene/EntityMeshRenderer.h"

#include "files/Settings.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/Matrix4.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/Billboard.h"
#include "media/render/FileCubeTexture.h"
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim3D.h"
#include "media/scene/CoronaSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"
#include "media/scene/SkyboxRenderer.h"

namespace Tarv {

namespace {

// The ring plane leans 10 degrees about the orbit body's first axis.
constexpr float kRingTilt = 0.17453294f;
// Brightening reaches the render definition's "maxShadow" at this distance.
constexpr float kBrighteningFarDistance = 20000.0f;

void SetColour(PipelineEffect& effect, int32_t parameter, const Color& colour)
{
    const float values[4] = {colour.red, colour.green, colour.blue, colour.alpha};
    effect.SetFloats(parameter, values);
}

void SetFloat(PipelineEffect& effect, int32_t parameter, float value)
{
    const float values[1] = {value};
    effect.SetFloats(parameter, values);
}

// Alpha is scaled along with the other channels.
Color Scaled(const Color& colour, float scale)
{
    return {colour.red * scale, colour.green * scale, colour.blue * scale, colour.alpha * scale};
}

// Stricter than the asteroid test in BuildDrawLists, which accepts any state but Unexplored.
bool IsExplored(const Entity& entity)
{
    return GetSceneEntities().GetOrbitBody(entity).exploration == SceneOrbitBody::Exploration::Explored;
}

} // namespace

// Keeps a pointer to the camera, not a copy: the camera has to outlive the renderer, and its later
// movement shows in the next draw.
EntityMeshRenderer::EntityMeshRenderer(const SceneCamera& camera, int32_t cameraIndex)
    : camera_(&camera), cameraIndex_(cameraIndex)
{
}

EntityMeshRenderer::~EntityMeshRenderer()
{
    ClearDrawLists();
}

void EntityMeshRenderer::ClearDrawLists()
{
    for (EntityList& list : lists_)
        list.Clear();
}

// True for a hyperspace state other than 0 and 1, for a phased entity not in its second phase, and
// for a cloaked one whose owner the local player is friendly to. BuildDrawLists asks this before
// it looks at construction, so a phased-out ship still being built is drawn as phased out.
bool EntityMeshRenderer::IsDrawnPhasedOut(const Entity& entity)
{
    const SceneEntityCallback& entities = GetSceneEntities();
    const int32_t hyperspace = entities.GetHyperspaceState(entity);
    if (hyperspace != 0 && hyperspace != 1)
        return true;
    const SceneBuffs buffs = entities.GetBuffs(entity);
    if (buffs.phased && !buffs.secondPhase)
        return true;
    return buffs.cloaked && GetSceneGame().IsLocalPlayerFriendlyTo(entities.GetOwnerIndex(entity));
}

// Fills the lists from one camera's visibility. An entity can land in several: a ship in one of
// the three ship lists, and also in the ghost and shield lists.
void EntityMeshRenderer::BuildDrawLists(const SceneVisibility& visibility)
{
    SceneEntityCallback& entities = GetSceneEntities();
    const SceneGameCallback& game = GetSceneGame();
    for (Entity* entity : visibility.meshes) {
        const Mesh* mesh = entities.GetMesh(*entity);
        // Without a mesh there is nothing to sort or draw, so the entity is handed to PrepareMesh
        // and joins no mesh list in this build.
        if (!mesh) {
            entities.PrepareMesh(*entity, cameraIndex_);
            continue;
        }
        // Takes planets whatever their exploration state or distance, unlike the planet list
        // filled below.
        if (entities.HasFacet(*entity, SceneFacet::Planet))
            lists_[kAllPlanetsList].PushBack(entity);
        switch (entities.GetRenderKind(*entity)) {
        case kRenderKindAsteroid:
            if (entities.GetOrbitBody(*entity).exploration != SceneOrbitBody::Exploration::Unexplored)
                lists_[kAsteroidList].PushBack(entity);
            break;
        case kRenderKindShip:
            if (IsDrawnPhasedOut(*entity))
                lists_[kPhasedOutList].PushBack(entity);
            else if (entities.GetConstructionProgress(*entity) < 1.0f)
                lists_[kBuildingShipList].PushBack(entity);
            else
                lists_[kShipList].PushBack(entity);
            // Tested apart from the chain above, because a ship that shows a build effect is also
            // drawn itself.
            if (entities.IsBuildEffectActive(*entity))
                lists_[kBuildGhostList].PushBack(entity);
            break;
        case kRenderKindPlanet: {
            const float distance = Vector3Length(camera_->position.GetOffsetTo(entities.GetBasis(*entity).position));
            // A planet is left out while the camera is inside its bounding sphere: with a radius
            // of 500 it is skipped at distance 500 and drawn from just beyond.
            if (IsExplored(*entity) && distance > mesh->data.boundingRadius)
                lists_[kPlanetList].PushBack(entity);
            break;
        }
        case kRenderKindStar:
            lists_[kStarList].PushBack(entity);
            break;
        default:
            break;
        }
        const bool shieldShown = entities.GetShieldMesh(*entity) && entities.GetBuffs(*entity).shieldShown;
        // The debug switch lists a selected entity even if it has no shield mesh, so the shield
        // pass has to test the mesh again.
        if (shieldShown || (game.IsDebugSwitchOn(SceneDebugSwitch::ShowEntityShield) && game.IsSelected(*entity)))
            lists_[kShieldList].PushBack(entity);
    }
    // A list of its own that needs no loaded mesh; the rings are drawn from it.
    for (Entity* planet : visibility.nearPlanets)
        lists_[kNearPlanetsList].PushBack(planet);
}

// Runs one effect over a list, calling perEntity between MakeActive and MakeInactive. A missing
// effect skips the whole pass. The callback is taken by value, so state it keeps lasts for one
// pass.
template <class PerEntity>
void EntityMeshRenderer::RunPass(int32_t effectIndex, const EntityList& list, PerEntity perEntity)
{
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(effectIndex);
    if (!effect)
        return;
    effect->MakeActive();
    for (Entity* entity : list)
        perEntity(*effect, *entity);
    effect->MakeInactive();
}

// Draws the lists in a fixed order: stars, ships, asteroids, planets, ships being built, ghosts,
// phased-out ships, shields, then rings and markers. The bloom pass swaps in the bloom effects for
// the mesh lists up to the phased-out ships; coronas, shields, rings and markers are drawn the
// same way in both passes.
void EntityMeshRenderer::RenderAll(bool bloomPass)
{
    const bool teamColours = GetSettings().GetBool(kSettingShowMeshTeamColor);
    // Shared by the finished and the phased-out ships, which differ just in list and effect. The
    // team colour setting is read once, before the passes.
    auto shipLike = [&](PipelineEffect& effect, const Entity& entity) {
        SetupEntityLighting(entity, effect);
        if (teamColours)
            SetColour(effect, kParameterTeamColor, GetSceneGame().GetEntityDisplayColor(entity));
        SetFloat(effect, kParameterBrightening, GetShipBrightening(entity));
        DrawEntityMesh(effect, entity);
    };

    // The renderer works without a corona system; the three corona steps are then skipped.
    if (coronas)
        coronas->DrawStarCoronas(*this);
    RunPass(bloomPass ? kEffectStarBloom : kEffectStar, lists_[kStarList],
            [&](PipelineEffect& effect, const Entity& entity) { DrawEntityMesh(effect, entity); });

    RunPass(bloomPass ? kEffectShipBloom : kEffectShip, lists_[kShipList], shipLike);

    RunPass(bloomPass ? kEffectAsteroidBloom : kEffectAsteroid, lists_[kAsteroidList],
            [&](PipelineEffect& effect, const Entity& entity) {
                SetupEntityLighting(entity, effect);
                SetFloat(effect, kParameterBrightening, GetShipBrightening(entity));
                DrawEntityMesh(effect, entity);
            });

    if (coronas)
        coronas->DrawPlanetCoronas(*this);
    RunPass(bloomPass ? kEffectPlanetBloom : kEffectPlanet, lists_[kPlanetList], [&](PipelineEffect& effect, const Entity& entity) {
        SetupEntityLighting(entity, effect);
        ScenePlanet planet;
        // The cloud layer is set before the draw and for each planet anew, since the effect is
        // shared by the whole list.
        if (GetSceneEntities().GetPlanet(entity, planet))
            effect.SetTexture(kParameterCloudLayerTexture, planet.cloudLayerTexture);
        DrawEntityMesh(effect, entity);
    });

    // Progress goes to the effect as a parameter, so half-built ships need an effect of their own.
    // In the bloom pass they share the one for finished ships.
    RunPass(bloomPass ? kEffectShipBloom : kEffectShipBuilding, lists_[kBuildingShipList],
            [&](PipelineEffect& effect, const Entity& entity) {
                const SceneEntityCallback& entities = GetSceneEntities();
                DrawShip(effect, entity, entities.GetMeshForCamera(entity, cameraIndex_),
                         entities.GetBasisForCamera(entity, cameraIndex_), entities.GetConstructionProgress(entity));
            });

    RunPass(bloomPass ? kEffectShipBloom : kEffectShipBuilding, lists_[kBuildGhostList],
            [&](PipelineEffect& effect, const Entity& entity) {
                BuildGhost ghost;
                // Mesh, basis and progress come from the ghost, while light, team colour and
                // brightening are those of the entity showing it.
                if (GetSceneEntities().GetBuildGhost(entity, cameraIndex_, ghost))
                    DrawShip(effect, entity, ghost.mesh, ghost.basis, ghost.progress);
            });

    RunPass(bloomPass ? kEffectShipBloom : kEffectShipPhasedOut, lists_[kPhasedOutList], shipLike);

    // The environment map depends on the camera and not on the entity, so it is set once, at the
    // first shield. RunPass works on its own copy of this callback, so the flag starts true in
    // each pass.
    RunPass(kEffectShield, lists_[kShieldList], [&, first = true](PipelineEffect& effect, const Entity& entity) mutable {
        if (first)
            effect.SetTexture(kParameterEnvironmentMap,
                              GetSkyboxRenderer().GetEnvironmentMap(cameraIndex_));
        first = false;
        SetColour(effect, kParameterShieldColor, GetEntityTeamColor(entity));
        if (Mesh* shield = GetSceneEntities().GetShieldMesh(entity))
            DrawMeshAt(effect, *shield, GetSceneEntities().GetBasisForCamera(entity, cameraIndex_));
    });

    if (GetSettings().GetBool(kSettingShowPlanetRings)) {
        for (Entity* planet : lists_[kNearPlanetsList])
            DrawRing(*planet);
    }

    if (coronas)
        coronas->DrawColonizeMarkers(*this);
}

// Writes the parameter in either case, so a colour set for an earlier entity cannot linger when
// the setting is off.
void EntityMeshRenderer::SetTeamColor(PipelineEffect& effect, const Entity& entity, const Color& otherwise)
{
    const bool teamColours = GetSettings().GetBool(kSettingShowMeshTeamColor);
    SetColour(effect, kParameterTeamColor, teamColours ? GetSceneGame().GetEntityDisplayColor(entity) : otherwise);
}

// Takes mesh, basis and progress from the caller, so that the same steps serve a ship under
// construction and a build ghost. With a null mesh the parameters are set but nothing is drawn.
void EntityMeshRenderer::DrawShip(PipelineEffect& effect, const Entity& entity, Mesh* mesh, const GalaxyBasis& basis,
                                  float progress)
{
    SetupEntityLighting(entity, effect);
    SetFloat(effect, kParameterConstructionProgress, progress);
    SetTeamColor(effect, entity, Color{});
    SetFloat(effect, kParameterBrightening, GetShipBrightening(entity));
    if (mesh)
        DrawMeshAt(effect, *mesh, basis);
}

// Sets the light position, the four diffuse and ambient colours, the specular colour and the
// environment map. It has to run before the entity's mesh is drawn, as the effect would otherwise
// still hold the values of the entity before.
void EntityMeshRenderer::SetupEntityLighting(const Entity& entity, PipelineEffect& effect)
{
    const SceneEntityCallback& entities = GetSceneEntities();
    const Entity* light = entities.GetLightSource(entity);
    // An entity without a light source is lit from the default position.
    const GalaxyPosition lightPosition = light ? entities.GetBasis(*light).position : defaultLightPosition;
    // Relative to the camera, like the world matrix in DrawMeshAt; the two have to stay in the
    // same space for the light to fall from the right side.
    const Vector3 lightOffset = lightPosition.GetOffsetTo(camera_->position);
    const float lightValues[3] = {lightOffset.x, lightOffset.y, lightOffset.z};
    effect.SetFloats(kParameterLightPosition, lightValues);

    const SkyboxRenderer& skybox = GetSkyboxRenderer();
    float diffuse = 1.0f;
    float ambient = 1.0f;
    ScenePlanet planet;
    const bool isPlanet = entities.GetPlanet(entity, planet);
    if (isPlanet) {
        const int32_t index = skybox.GetPropertiesIndex(cameraIndex_);
        // Index 0 and indexes past the planet's table keep both scalars at 1. With a table of
        // three entries, 1 and 2 are looked up.
        if (index > 0 && index < static_cast<int32_t>(planet.skyboxScalars.size())) {
            diffuse = planet.skyboxScalars[index].diffuseScalar;
            ambient = planet.skyboxScalars[index].ambientScalar;
        }
    }
    if (isPlanet && planet.renderAsVolcanic) {
        // A volcanic planet lights itself: the skybox's colours do not reach it.
        const Color white = Color::Named(NamedColor::White);
        for (const int32_t parameter :
             {kParameterDiffuseLite, kParameterDiffuseDark, kParameterAmbientLite, kParameterAmbientDark})
            SetColour(effect, parameter, white);
    } else {
        SetColour(effect, kParameterDiffuseLite, Scaled(skybox.GetDiffuseLiteColor(cameraIndex_), diffuse));
        SetColour(effect, kParameterDiffuseDark, Scaled(skybox.GetDiffuseDarkColor(cameraIndex_), diffuse));
        SetColour(effect, kParameterAmbientLite, Scaled(skybox.GetAmbientLiteColor(cameraIndex_), ambient));
        SetColour(effect, kParameterAmbientDark, Scaled(skybox.GetAmbientDarkColor(cameraIndex_), ambient));
    }
    // Specular and environment map come from the skybox for volcanic planets too; the white above
    // covers just the diffuse and ambient colours.
    SetColour(effect, kParameterSpecular, skybox.GetSpecularColor(cameraIndex_));
    effect.SetTexture(kParameterEnvironmentMap, skybox.GetEnvironmentMap(cameraIndex_));
}

// Mesh and basis are both asked for by camera index, so they belong to the same view. An entity
// with no mesh for this camera is skipped.
void EntityMeshRenderer::DrawEntityMesh(PipelineEffect& effect, const Entity& entity)
{
    const SceneEntityCallback& entities = GetSceneEntities();
    if (Mesh* mesh = entities.GetMeshForCamera(entity, cameraIndex_))
        DrawMeshAt(effect, *mesh, entities.GetBasisForCamera(entity, cameraIndex_));
}

void EntityMeshRenderer::DrawMeshAt(PipelineEffect& effect, Mesh& mesh, const GalaxyBasis& basis)
{
    // Subtracting the camera position before the values become floats for the effect keeps them
    // small near the viewer, where lost precision would show as jitter.
    const Matrix4 world = basis.GetMatrixRelativeTo(camera_->position);
    effect.SetFloats(kParameterWorld, std::span<const float>(&world.m[0][0], 16));
    // The world matrix has to be set before the passes run, as the subsets are drawn inside them.
    effect.RunPasses([&] { mesh.DrawSubsets(effect); });
}

void EntityMeshRenderer::DrawEntityBillboard(float size, const Vector3& offset, int32_t effectIndex,
                                             Texture* texture, const TextureQuad& uv, const Color& colour,
                                             const Entity& entity)
{
    const GalaxyPosition position = GetSceneEntities().GetBasisForCamera(entity, cameraIndex_).position;
    // The offset is added in world axes; it does not turn with the camera, though the quad itself
    // does.
    const Vector3 centre = position.GetOffsetTo(camera_->position) + offset;
    const BillboardCorners corners = ComputeBillboardCorners(GetBasisBillboardAxes(camera_->orientation),
                                                             GetBillboardAnchorExtents(0), size, size);
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(effectIndex, Prim3D::kBatchTriangles, texture);
    DrawBillboardQuadWithTexCoords(colour, corners, centre, uv);
    prim3D.Stop();
}

// Draws the ring as one flat textured quad through the planet's centre. Planets that have no ring
// or are not explored are left out here, because the near-planet list does not filter them.
void EntityMeshRenderer::DrawRing(const Entity& planet)
{
    const SceneEntityCallback& entities = GetSceneEntities();
    ScenePlanet look;
    if (!entities.GetPlanet(planet, look) || !look.hasRing || !IsExplored(planet))
        return;
    // A copy, so the tilt does not alter the orbit body. It turns about row 0, which lies in the
    // ring plane, and the result is orthonormalised to remove rounding error.
    Matrix3 orientation = entities.GetOrbitBody(planet).orientation;
    Matrix3 tilt;
    MakeAxisAngleMatrix(tilt, orientation.Row(0), kRingTilt);
    MultiplyMatrix3InPlace(orientation, tilt);
    OrthonormalizeBasis(orientation);

    const GalaxyPosition position = entities.GetBasis(planet).position;
    const Vector3 toCamera = camera_->position.GetOffsetTo(position);
    // The quad spans rows 0 and 2, which makes row 1 its normal.
    BillboardAxes axes{orientation.Row(0), orientation.Row(2)};
    // A negative dot product means the camera is on the other side of the plane. Negating one axis
    // reverses the quad's winding, so it faces the camera from there too.
    if (Dot(orientation.Row(1), toCamera) < 0.0f)
        axes.right = -axes.right;
    // Four radii a side: a planet of radius 100 gets a quad 400 wide, and the ring's visible shape
    // comes from the texture.
    const float side = 4.0f * entities.GetRadius(planet);
    Prim3D& prim3D = GetPrim3D();
    prim3D.Start(kEffectParticleAdditive, Prim3D::kBatchTriangles, ringTexture);
    DrawBillboardQuad(look.ringColor, ComputeBillboardCorners(axes, GetBillboardAnchorExtents(0), side, side),
                      position.GetOffsetTo(camera_->position));
    prim3D.Stop();
}

// White for an entity without an owner, which has a negative index.
Color EntityMeshRenderer::GetEntityTeamColor(const Entity& entity)
{
    const int32_t owner = GetSceneEntities().GetOwnerIndex(entity);
    Color colour = Color::Named(NamedColor::White);
    if (owner >= 0)
        GetSceneGame().GetPlayerColor(owner, colour);
    return colour;
}

// Zero when the setting is off. Otherwise the value goes from minShadow to maxShadow as the camera
// moves away.
float EntityMeshRenderer::GetShipBrightening(const Entity& entity)
{
    if (!GetSettings().GetBool(kSettingIsShipBrighteningEnabled))
        return 0.0f;
    const SceneEntityCallback& entities = GetSceneEntities();
    const float radius = entities.GetRadius(entity);
    const ShadowRange shadow = entities.GetShadowRange(entity);
    // The radius is taken off the camera distance first. With a radius of 500, a distance of 1000
    // leaves 500 and gives minShadow, and maxShadow is reached at 20500.
    return RemapClamped(shadow.minShadow, radius, shadow.maxShadow, kBrighteningFarDistance,
                        entities.GetCameraDistance(entity) - radius);
}

namespace {

// Keeps the lookup in one place, so the getters below differ just in their options.
Mesh* GetMeshWith(const MeshLoadOptions& options, std::u16string_view name)
{
    return GetMeshSystem().GetMesh(options, name);
}

} // namespace

Mesh* GetShipMesh(std::u16string_view name)
{
    // Ships and modules pass the same flags but different numbers, so the two getters are not
    // interchangeable for one name.
    return GetMeshWith({true, true, 18, 19, 20}, name);
}

Mesh* GetModuleMesh(std::u16string_view name)
{
    return GetMeshWith({true, true, 21, 22, 23}, name);
}

Mesh* GetShieldMesh(std::u16string_view name)
{
    // Shares the first flag with ships and modules but not the second, and passes -1 for the three
    // numbers, as the plain getter does.
    return GetMeshWith({true, false, -1, -1, -1}, name);
}

Mesh* GetPlainMesh(std::u16string_view name)
{
    // Both flags are off here, unlike in the other getters.
    return GetMeshWith({false, false, -1, -1, -1}, name);
}

Mesh* GetStarMesh(std::u16string_view name)
{
    // The same number stands in all three places, where ships and modules pass three different
    // ones.
    return GetMeshWith({true, false, 24, 24, 24}, name);
}

} // namespace Tarv
