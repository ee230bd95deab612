#pragma once
// Planet elevators: the small buildings a colonised planet shows on its
// surface, one visual per building in seven kinds, with cars shuttling
// along the links between neighbouring buildings. How many of each kind
// stand is the planet facet's decision; ElevatorVisuals places them at
// random on the planet's sphere, links neighbours, removes buildings (with
// an explosion while the planet is watched) and draws them.
//
// The car parameters come from "PlanetElevators.data", shared by every
// planet, with a table of 100 car paths generated when it is loaded. A
// travel time under one tick gives no cars, since a car's period is
// counted in whole ticks.

#include "archive/ArchivedName.h"
#include "archive/EnumNameField.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Vector3.h"
#include "media/render/TextureAnimation.h"

#include <cstdint>
#include <string_view>
#include <optional>

namespace Tarv {

class Entity;
class EntityMeshRenderer;
class Mesh;

enum class ElevatorKind : int32_t {
    Invalid = -1,
    TaxCenter = 0,
    CultureCenter,
    MetalExtractor,
    CrystalExtractor,
    Bunker,
    GoodsFactory,
    ProductionCenter,
};
inline constexpr int32_t kElevatorKindCount = 7;
// The kind names in value order.
EnumNames ElevatorKindNames();

// The part of a link one car covers, its direction and its time offset.
struct ElevatorCarPath {
    float t0 = 0.0f;
    float t1 = 0.0f;
    bool forward = false; // from the link's first building to its second
    float timeOffset = 0.0f;
};

class PlanetElevators {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"PlanetElevators.data";

    static constexpr int32_t kCarPathCount = 100;
    // The most cars a link shows: one sprite each, as many as one 3-D batch
    // holds.
    static constexpr int32_t kMaxCars = 1000;

    PlanetElevators() = default;
    PlanetElevators(const PlanetElevators&) = delete;
    PlanetElevators& operator=(const PlanetElevators&) = delete;

    // Reads the file (a missing one keeps the values), loads
    // "planetcars.texanim" and adds the car paths, drawn from the stream.
    // False when the file was not read.
    bool Load(RandomStream& random = GetCore().PresentationRandom());
    // The reload of a changed file: the animation and the paths start over.
    void Reload(RandomStream& random = GetCore().PresentationRandom());

    // Where car c of link j of the building with that id is on the link
    // from a to b (in the planet's frame) at the tick; nothing while it is
    // off its path. travel is the car's direction along the link.
    std::optional<Vector3> CarPosition(int32_t buildingId, int32_t link, int32_t car, const Vector3& a,
                                       const Vector3& b, int32_t tick, Vector3& travel) const;

    float carWidth = 0.0f;
    float carHeight = 0.0f;
    int32_t numCars = 0;
    float carPathMinTDelta = 0.0f;
    float carPathOffsetDist = 0.0f;
    float carPathMaxTravelTimeOffset = 0.0f;
    ArchivedName<256> explosionEffectName;
    float maxTravelTime = 0.0f;
    TextureAnimation cars;
    FixedVector<ElevatorCarPath, kCarPathCount> carPaths;
    // Every building ever made takes the next id.
    int32_t nextBuildingId = 0;
};

// The buildings of one planet, held by its planet facet.
class ElevatorVisuals {
public:
    static constexpr int32_t kMaxBuildings = 50;
    static constexpr int32_t kMaxLinks = 5;

    struct ModuleVisual {
        int32_t id = 0;
        int32_t kind = 0;
        Vector3 position; // in the planet's frame, on 1.03 mesh radii
        int32_t linkCount = 0;
        FixedArray<int32_t, kMaxLinks> links;
    };

    ElevatorVisuals(PlanetElevators& data, Entity& planet) : data_(&data), planet_(&planet) {}
    ElevatorVisuals(const ElevatorVisuals&) = delete;
    ElevatorVisuals& operator=(const ElevatorVisuals&) = delete;
    ~ElevatorVisuals() { ReleaseMeshes(); }

    // Adds and removes buildings towards the wanted count of each kind and
    // relinks them when any count changed.
    void SetCounts(const int32_t (&wanted)[kElevatorKindCount],
                   RandomStream& random = GetCore().PresentationRandom());
    // The seven kind meshes of the owner's race, by their mesh names.
    void LoadMeshes(const FixedArray<FixedString<256>, kElevatorKindCount>& meshNames);
    void ReleaseMeshes();
    // The buildings, the cars and, while the debug switch is on, the links.
    void Draw(EntityMeshRenderer& renderer);

    // In order of creation, each an index into the records.
    FixedVector<int32_t, kMaxBuildings> buildings;
    FixedVector<ModuleVisual, kMaxBuildings> records;
    int32_t counts[kElevatorKindCount] = {};
    float lastUpdateTime = 0.0f;
    FixedArray<Mesh*, kElevatorKindCount> meshes;

private:
    // False when the list is full or no free spot was found.
    bool AddBuilding(int32_t kind, RandomStream& random, bool& listFull);
    void RemoveBuilding(int32_t kind, bool recent);
    void StartDeathEffect(const ModuleVisual& building);
    void RebuildLinks();
    float Radius() const;
    void DrawBuildings(EntityMeshRenderer& renderer);
    void DrawCars(EntityMeshRenderer& renderer);
    void DrawLinks(EntityMeshRenderer& renderer);

    PlanetElevators* data_;
    Entity* planet_;
};

} // namespace Tarv
