#pragma once
// The main view's tests' world: the player-action world (the local
// player's ships and the rival's at a terran world) drawn for player 0 by
// a galaxy camera of 1000 x 800 pixels with a right angle of vertical view
// (a point at camera-space (x, y, z) lands at (500 + 400 x / z,
// 400 - 400 y / z)), classified each frame into meshes and icons, with the
// user interface on top sending its orders through the action dispatcher's
// unit orders.

#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/MainViewIcons.h"
#include "galaxy/Galaxy.h"
#include "input/actions/ActionTesting.h"
#include "input/camera/GalaxyCamera.h"
#include "input/mainview/GalaxyMainViewCamera.h"
#include "input/mainview/MainViewClassification.h"
#include "input/mainview/UserInterface.h"
#include "media/mesh/Mesh.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

class MainViewWorld : public ActionWorld {
public:
    // Every icon kind 20 x 20 pixels.
    static constexpr IntSize kIconSize{20, 20};

    // Meshes show within these multiples of their radii: the cruiser's
    // (radius 420) within 21000, a lancer's (radius 120) within 12000, the
    // planet's (radius 1000) within 100000, each with 10 either way kept.
    static constexpr float kCapitalShipMultiple = 50.0f;
    static constexpr float kFrigateMultiple = 100.0f;
    static constexpr float kPlanetMultiple = 100.0f;
    static constexpr int32_t kSensorTicks = 50;
    static constexpr float kRightAngle = 1.5707964f;

    void SetUp() override
    {
        ActionWorld::SetUp();
        VisibilityDistanceData& distances = GetGameplayConstants().visibilityDistance;
        savedDistances_ = distances;
        distances.capitalShipRadiusMultiplier = kCapitalShipMultiple;
        distances.frigateRadiusMultiplier = kFrigateMultiple;
        distances.planetRadiusMultiplier = kPlanetMultiple;
        distances.starBaseRadiusMultiplier = kCapitalShipMultiple;
        distances.planetModuleRadiusMultiplier = kFrigateMultiple;
        planet->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->MarkExplored();
        // The sensors' first sweeps: the rival's ships are detected.
        scenario.RunTicks(kSensorTicks);
        galaxyCamera.SetDisplaySize(1000, 800);
        galaxyCamera.SetPerspective(kRightAngle, 10.0f, 1000000.0f);
        for (int32_t kind = 0; kind < kMainViewIconKindCount; ++kind)
            SetMainViewIconSize(static_cast<MainViewIconKind>(kind), kIconSize);
        ui.SetMainView(&camera, &lists, &icons);
        SizeMeshesAsDeclared();
    }
    void TearDown() override
    {
        for (auto& [mesh, positions] : meshPositions_) {
            for (size_t i = 0; i < positions.size(); ++i)
                mesh->data.vertices[static_cast<int32_t>(i)].position = positions[i];
        }
        for (int32_t kind = 0; kind < kMainViewIconKindCount; ++kind)
            SetMainViewIconSize(static_cast<MainViewIconKind>(kind), {});
        icons.EndFrame();
        GetGameplayConstants().visibilityDistance = savedDistances_;
        ActionWorld::TearDown();
    }

    static const GalaxyPosition& PositionOf(const Entity& entity) { return entity.GetISpatial()->GetBasis().position; }

    // The camera this far from the planet on the side away from the
    // ships (which stand 2000 in front of it), looking at the planet.
    void LookAtPlanetFrom(float distance)
    {
        const GalaxyPosition& centre = PositionOf(*planet);
        const GalaxyPosition eye = centre.Offset({0.0f, 0.0f, -distance});
        galaxyCamera.SetBasis(GalaxyBasis(MakeBasisFromForwardUp(centre.GetOffsetTo(eye), {0.0f, 1.0f, 0.0f}), eye));
    }

    // One frame of the main view: classification, the icons, the update,
    // then the cursor's pick.
    void Frame()
    {
        lists.Clear();
        icons.EndFrame();
        ++lists.frameCounter;
        ClassifyMainView(scenario.World(), lists, camera, switches);
        CollectMainViewIcons(icons, lists);
        ui.Update();
        ui.UpdateCursorQuery();
    }

    Point ScreenPointOf(const Entity& entity) const
    {
        return entity.GetIRender()->GetViewRecord(0)->screenPoint;
    }
    void PointAt(const Entity& entity)
    {
        Frame();
        ui.SetCursorPosition(ScreenPointOf(entity));
        Frame();
    }
    void Click(int32_t button)
    {
        ui.OnCursorButtonDown(button);
        ui.OnCursorButtonUp(button);
    }

    static bool Listed(const EntityList& list, const Entity* entity)
    {
        return std::find(list.begin(), list.end(), entity) != list.end();
    }
    bool InIcons(const Entity* entity) const
    {
        for (int32_t i = 0; i < icons.Count(); ++i) {
            if (icons[i].entity == entity)
                return true;
        }
        return false;
    }

    GalaxyCamera galaxyCamera;
    GalaxyMainViewCamera camera{galaxyCamera};
    MainViewEntityLists lists{0};
    MainViewSwitches switches;
    MainViewIconList& icons = *GetMainViewIconList(0);
    UserInterface ui{selection, scenario.World(), dispatcher.Orders()};

private:
    // The fixture meshes are unit shapes that declare the extents of the
    // ship they stand for; while the world lives each is stretched, axis by
    // axis, to the extents it declares, so that a ray picks by the shape
    // drawn. The meshes are shared: their points are put back at the end.
    void SizeMeshesAsDeclared()
    {
        for (const Entity* entity : scenario.World().SpatialEntities()) {
            const IMesh* facet = entity->GetIMesh();
            Mesh* mesh = facet ? facet->GetMesh() : nullptr;
            if (!mesh || mesh->data.vertices.Count() == 0 ||
                std::any_of(meshPositions_.begin(), meshPositions_.end(),
                            [mesh](const auto& kept) { return kept.first == mesh; }))
                continue;
            std::vector<Vector3> positions;
            Vector3 low = mesh->data.vertices[0].position;
            Vector3 high = low;
            for (const Mesh::Vertex& vertex : mesh->data.vertices) {
                positions.push_back(vertex.position);
                low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
                       std::min(low.z, vertex.position.z)};
                high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                        std::max(high.z, vertex.position.z)};
            }
            const Vector3& declared = mesh->data.maxBoundingExtents;
            auto stretch = [](float value, float from, float to) { return from > 0.0f ? value * to / from : value; };
            for (Mesh::Vertex& vertex : mesh->data.vertices)
                vertex.position = {stretch(vertex.position.x, high.x, declared.x),
                                   stretch(vertex.position.y, high.y, declared.y),
                                   stretch(vertex.position.z, high.z, declared.z)};
            meshPositions_.emplace_back(mesh, std::move(positions));
        }
    }

    VisibilityDistanceData savedDistances_;
    std::vector<std::pair<Mesh*, std::vector<Vector3>>> meshPositions_;
};

} // namespace Tarv::TestKit
