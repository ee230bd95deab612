#pragma once
// The galaxy view's answers to what the scene asks of an entity, read from
// the entity's facets. Until the mesh facet is built the mesh an entity
// shows is the one its collision facet holds (ships, planet modules, star
// bases, planets, stars and asteroids carry one), drawn at its live basis;
// the render kind follows from the facets it answers. Per-camera records
// (distance, screen data) and the stars' skybox meshes are the view's; a
// star's lighting is the skybox record of its skybox name.

#include "media/scene/SceneEntityCallback.h"

namespace Tarv {

class StarSkyboxMeshes;
class ViewRecords;

class SceneEntityAnswers final : public SceneEntityCallback {
public:
    SceneEntityAnswers(const ViewRecords& records, StarSkyboxMeshes& skyboxes)
        : records_(&records), skyboxes_(&skyboxes)
    {
    }

    int32_t GetRenderKind(const Entity& entity) const override;
    Mesh* GetMesh(const Entity& entity) const override;
    Mesh* GetMeshForCamera(const Entity& entity, int32_t /*camera*/) const override { return GetMesh(entity); }
    float GetMeshRadius(const Entity& entity) const override;
    bool HasFacet(const Entity& entity, SceneFacet facet) const override;

    GalaxyBasis GetBasis(const Entity& entity) const override;
    float GetRadius(const Entity& entity) const override;
    SceneRenderRecord GetRenderRecord(const Entity& entity, int32_t camera) const override;
    float GetCameraDistance(const Entity& entity) const override;
    Entity* GetLightSource(const Entity& entity) const override { return GetStarOf(entity); }

    int32_t GetOwnerIndex(const Entity& entity) const override;
    SceneOrbitBody GetOrbitBody(const Entity& entity) const override;
    bool GetPlanet(const Entity& entity, ScenePlanet& planet) const override;
    bool GetStar(const Entity& entity, SceneStar& star) const override;
    Entity* GetStarOf(const Entity& entity) const override;
    void RefreshSkyboxResources(Entity& star) override;

    float GetConstructionProgress(const Entity& entity) const override;
    bool IsBuildEffectActive(const Entity& entity) const override;
    SceneBuffs GetBuffs(const Entity& entity) const override;
    int32_t GetHyperspaceState(const Entity& entity) const override;
    Mesh* GetShieldMesh(const Entity& entity) const override;
    bool IsInGalaxy(const Entity& entity) const override;

private:
    const ViewRecords* records_;
    StarSkyboxMeshes* skyboxes_;
};

} // namespace Tarv
