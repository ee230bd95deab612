#pragma once
// The galaxy view's answers to what the scene asks of an entity, read from
// the entity's facets: the mesh and its kind from the mesh facet, the
// basis to draw at, the shadow range and the lighting star from the
// render facet. An entity that has a collision mesh but no mesh facet yet
// (resource asteroids) shows that mesh at its live basis, its kind
// following from the facets it answers. Per-camera records
// (distance, screen data) and the stars' skybox meshes are the view's; a
// star's lighting is the skybox record of its skybox name.

#include "media/scene/SceneEntityCallback.h"

namespace Tarv {

class StarSkyboxMeshes;
class ViewRecords;
struct SceneCamera;

class SceneEntityAnswers final : public SceneEntityCallback {
public:
    SceneEntityAnswers(const SceneCamera& camera, const ViewRecords& records, StarSkyboxMeshes& skyboxes)
        : camera_(&camera), records_(&records), skyboxes_(&skyboxes)
    {
    }

    int32_t GetRenderKind(const Entity& entity) const override;
    Mesh* GetMesh(const Entity& entity) const override;
    Mesh* GetMeshForCamera(const Entity& entity, int32_t /*camera*/) const override { return GetMesh(entity); }
    float GetMeshRadius(const Entity& entity) const override;
    bool HasFacet(const Entity& entity, SceneFacet facet) const override;

    GalaxyBasis GetBasis(const Entity& entity) const override;
    float GetRadius(const Entity& entity) const override;
    GalaxyBasis GetBasisForCamera(const Entity& entity, int32_t camera) const override;
    SceneRenderRecord GetRenderRecord(const Entity& entity, int32_t camera) const override;
    float GetCameraDistance(const Entity& entity) const override;
    ShadowRange GetShadowRange(const Entity& entity) const override;
    Entity* GetLightSource(const Entity& entity) const override;

    int32_t GetOwnerIndex(const Entity& entity) const override;
    SceneOrbitBody GetOrbitBody(const Entity& entity) const override;
    bool GetPlanet(const Entity& entity, ScenePlanet& planet) const override;
    bool GetStar(const Entity& entity, SceneStar& star) const override;
    Entity* GetStarOf(const Entity& entity) const override;
    void RefreshSkyboxResources(Entity& star) override;

    float GetConstructionProgress(const Entity& entity) const override;
    // While the entity's factory builds a ship its orbit body still
    // queues.
    bool IsBuildEffectActive(const Entity& entity) const override;
    // The prototype of the ship being built, for the factory's owner, at
    // the factory's ship-build point with the request's progress.
    bool GetBuildGhost(const Entity& entity, int32_t camera, BuildGhost& ghost) const override;
    // The attach-point count is that of the "Above" points.
    SceneBuffs GetBuffs(const Entity& entity) const override;
    bool GetAboveAttachPoint(const Entity& entity, Vector3& position) const override;
    int32_t GetHyperspaceState(const Entity& entity) const override;
    Mesh* GetShieldMesh(const Entity& entity) const override;
    bool IsInGalaxy(const Entity& entity) const override;

private:
    const SceneCamera* camera_;
    const ViewRecords* records_;
    StarSkyboxMeshes* skyboxes_;
};

} // namespace Tarv
