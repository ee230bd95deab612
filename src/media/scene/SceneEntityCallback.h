#pragma once
// What the galaxy view's scene asks of the entities it draws. Entities sit
// above the media layer, so the scene holds them as opaque handles and asks
// through this interface; the entity layer implements it from the
// entities' facets and installs it. Every question has the answer of an
// entity without that facet (no mesh, no owner, render kind 0), which is
// also what the scene gets while nothing is installed: it then draws
// nothing and never fails.

#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"
#include "media/scene/SkyboxScalars.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class Mesh;
class Texture;
class SkyboxProperties;

// The facets whose mere presence the scene tests.
enum class SceneFacet : int32_t { Planet, Star, CapitalShip, Frigate, PlanetModule, Fighter };

// Mesh render kinds: which draw list an entity's mesh joins.
enum SceneRenderKind : int32_t {
    kRenderKindNone = 0,
    kRenderKindAsteroid = 1,
    kRenderKindShip = 2,
    kRenderKindPlanet = 3,
    kRenderKindStar = 4,
};

struct SceneOrbitBody {
    enum class Exploration : int32_t { NoOrbitBody, Explored, Unexplored };
    // Explored also when there is no local player or everything is shown.
    Exploration exploration = Exploration::NoOrbitBody;
    Matrix3 orientation = IdentityMatrix3();
    // The unit of asteroid and dust-cloud distances.
    float distanceScale = 0.0f;
};

// What the planet facet and its definition give the scene.
struct ScenePlanet {
    Color glowColor;
    Color ringColor;
    bool renderAsVolcanic = false;
    bool hasRing = false;
    // By skybox lighting record index; at most ten.
    std::span<const SkyboxScalars> skyboxScalars;
    Texture* cloudLayerTexture = nullptr;
    // Seconds on the colonisation timer (a wall clock restarted when the
    // planet is colonised).
    float colonizationSeconds = 0.0f;
};

// What the star facet gives the scene.
struct SceneStar {
    Mesh* skyboxMesh = nullptr;
    const SkyboxProperties* lighting = nullptr;
    float planetExtentsRadius = 0.0f;
};

// The buff container's flags that change how an entity is drawn.
struct SceneBuffs {
    bool shieldShown = false;
    bool phased = false;
    bool secondPhase = false;
    bool cloaked = false;
    int32_t attachPointCount = 0;
};

// An entity's render record for one camera.
struct SceneRenderRecord {
    int32_t cameraIndex = -1;
    int32_t frameStamp = -1;
    bool visible = false;
    Point screenPoint;
    // Left, top, right, bottom in pixels.
    IntRect screenRect;
};

// A ship being built as its build effect shows it: the mesh of the
// prototype it becomes, where, and how far along.
struct BuildGhost {
    Mesh* mesh = nullptr;
    GalaxyBasis basis;
    float progress = 0.0f;
};

struct ShadowRange {
    float minShadow = 0.0f;
    float maxShadow = 0.0f;
};

class SceneEntityCallback {
public:
    virtual ~SceneEntityCallback() = default;

    // Mesh facet.
    virtual int32_t GetRenderKind(const Entity&) const { return kRenderKindNone; }
    virtual Mesh* GetMesh(const Entity&) const { return nullptr; }
    virtual Mesh* GetMeshForCamera(const Entity&, int32_t /*camera*/) const { return nullptr; }
    // The mesh radius the planet's buildings stand on.
    virtual float GetMeshRadius(const Entity&) const { return 0.0f; }
    // Asked of an entity that has no mesh yet.
    virtual void PrepareMesh(Entity&, int32_t /*camera*/) {}
    virtual bool HasFacet(const Entity&, SceneFacet) const { return false; }

    // Spatial facet: where the entity is and its bounding radius.
    virtual GalaxyBasis GetBasis(const Entity&) const { return {}; }
    virtual float GetRadius(const Entity&) const { return 0.0f; }

    // Render facet: the basis (and so the position) to draw at for a
    // camera, the camera's record, the distance to the camera, the shadow
    // range of the render definition and the entity that lights it.
    virtual GalaxyBasis GetBasisForCamera(const Entity& entity, int32_t /*camera*/) const { return GetBasis(entity); }
    virtual SceneRenderRecord GetRenderRecord(const Entity&, int32_t /*camera*/) const { return {}; }
    virtual float GetCameraDistance(const Entity&) const { return 0.0f; }
    virtual ShadowRange GetShadowRange(const Entity&) const { return {}; }
    virtual Entity* GetLightSource(const Entity&) const { return nullptr; }

    // The owner's player index, -1 when unowned.
    virtual int32_t GetOwnerIndex(const Entity&) const { return -1; }

    virtual SceneOrbitBody GetOrbitBody(const Entity&) const { return {}; }
    // False for an entity without the facet.
    virtual bool GetPlanet(const Entity&, ScenePlanet&) const { return false; }
    virtual bool GetStar(const Entity&, SceneStar&) const { return false; }
    // The star the entity belongs to (itself for a star); null when none.
    virtual Entity* GetStarOf(const Entity&) const { return nullptr; }
    // The star looks its skybox mesh and lighting record up again.
    virtual void RefreshSkyboxResources(Entity& /*star*/) {}

    // Construction progress 0 to 1; 1 without a build-over-time facet.
    virtual float GetConstructionProgress(const Entity&) const { return 1.0f; }
    // The build-effect holder exists and is active.
    virtual bool IsBuildEffectActive(const Entity&) const { return false; }
    virtual bool GetBuildGhost(const Entity&, int32_t /*camera*/, BuildGhost&) const { return false; }

    virtual SceneBuffs GetBuffs(const Entity&) const { return {}; }
    // The mesh's attach point "Above" (kind 0, no ability, slot 0), in the
    // entity's frame; false when the mesh has none.
    virtual bool GetAboveAttachPoint(const Entity&, Vector3& /*position*/) const { return false; }
    // 0 without a hyperspace facet.
    virtual int32_t GetHyperspaceState(const Entity&) const { return 0; }
    virtual Mesh* GetShieldMesh(const Entity&) const { return nullptr; }

    // In a galaxy and not pending removal from it.
    virtual bool IsInGalaxy(const Entity&) const { return false; }
};

// The installed callback, or one that answers as an entity without facets.
SceneEntityCallback& GetSceneEntities();
// Installs a callback (null: none) and returns the previous one.
SceneEntityCallback* SetSceneEntityCallback(SceneEntityCallback* callback);

} // namespace Tarv
