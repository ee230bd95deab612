#pragma once
// The mesh drawing of one camera of the galaxy view. Once a frame the
// camera's visible entities are sorted into ten draw lists by what kind of
// mesh they show and in which state; the scene then draws the lists in a
// fixed order of passes, each with its own pipeline effect (the bloom
// variant when drawing the bloom image). Before a mesh is drawn the
// entity's lighting is set up from the skybox lighting that applies for
// the camera.
//
// Entities are asked through the scene's entity callback
// (SceneEntityCallback.h); the lists hold them by pointer and own nothing.

#include "foundation/containers/ListKinds.h"
#include "foundation/math/Color.h"
#include "foundation/space/GalaxyBasis.h"
#include "media/render/TextureQuad.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

class CoronaSystem;
class Entity;
class FileTexture;
class Mesh;
class PipelineEffect;
class Texture;
struct SceneCamera;
struct SceneVisibility;

class EntityMeshRenderer {
public:
    static constexpr int32_t kDrawListCount = 10;
    enum DrawList : int32_t {
        kAsteroidList = 0,      // render kind 1
        kShipList = 1,          // render kind 2, built
        kBuildingShipList = 2,  // render kind 2, being built
        kBuildGhostList = 3,    // render kind 2 with an active build effect
        kPhasedOutList = 4,     // render kind 2 drawn phased out
        kPlanetList = 5,        // render kind 3 seen from outside
        kStarList = 6,          // render kind 4
        kShieldList = 7,        // a shield shown
        kAllPlanetsList = 8,    // every planet with a mesh
        kNearPlanetsList = 9,   // the camera's near planets
    };

    EntityMeshRenderer(const SceneCamera& camera, int32_t cameraIndex);
    EntityMeshRenderer(const EntityMeshRenderer&) = delete;
    EntityMeshRenderer& operator=(const EntityMeshRenderer&) = delete;
    virtual ~EntityMeshRenderer();

    // Sorts the visibility record's entities into the lists.
    void BuildDrawLists(const SceneVisibility& visibility);
    void ClearDrawLists();
    // The ten passes, with the bloom effects when bloomPass is set.
    void RenderAll(bool bloomPass);

    // The skybox lighting for the entity, handed to the effect.
    void SetupEntityLighting(const Entity& entity, PipelineEffect& effect);
    // The entity's mesh for this camera at its basis for this camera, once
    // per pass of the effect; nothing when it has no mesh.
    void DrawEntityMesh(PipelineEffect& effect, const Entity& entity);
    // A mesh at a basis, once per pass of the effect.
    void DrawMeshAt(PipelineEffect& effect, Mesh& mesh, const GalaxyBasis& basis);
    // A camera-facing square at the entity's position for this camera
    // moved by the offset, in a 3D batch of its own.
    void DrawEntityBillboard(float size, const Vector3& offset, int32_t effectIndex, Texture* texture,
                             const TextureQuad& uv, const Color& colour, const Entity& entity);

    // The owner's player colour while its slot is in use, else white.
    static Color GetEntityTeamColor(const Entity& entity);
    // 0 unless "IsShipBrighteningEnabled"; else the render definition's
    // shadow range mapped over the camera distance.
    static float GetShipBrightening(const Entity& entity);
    // In hyperspace, phased out by a buff, or cloaked and friendly to the
    // local player.
    static bool IsDrawnPhasedOut(const Entity& entity);

    const SceneCamera& Camera() const { return *camera_; }
    int32_t CameraIndex() const { return cameraIndex_; }
    EntityList& List(int32_t list) { return lists_[list]; }
    const EntityList& List(int32_t list) const { return lists_[list]; }

    GalaxyPosition defaultLightPosition;
    // "PlanetRings", acquired by the camera system; not owned.
    FileTexture* ringTexture = nullptr;
    // The game's coronas; none drawn while null.
    CoronaSystem* coronas = nullptr;

private:
    template <class PerEntity>
    void RunPass(int32_t effectIndex, const EntityList& list, PerEntity perEntity);
    void DrawShip(PipelineEffect& effect, const Entity& entity, Mesh* mesh, const GalaxyBasis& basis,
                  float progress);
    void SetTeamColor(PipelineEffect& effect, const Entity& entity, const Color& otherwise);
    void DrawRing(const Entity& planet);

    const SceneCamera* camera_;
    int32_t cameraIndex_;
    std::array<EntityList, kDrawListCount> lists_;
};

// The meshes of entity classes, each with its class's load options.
Mesh* GetShipMesh(std::u16string_view name);
Mesh* GetModuleMesh(std::u16string_view name);
Mesh* GetShieldMesh(std::u16string_view name);
Mesh* GetPlainMesh(std::u16string_view name);
Mesh* GetStarMesh(std::u16string_view name);

} // namespace Tarv
