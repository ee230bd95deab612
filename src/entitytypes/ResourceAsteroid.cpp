/*
 * Ties an asteroid's facets to one entity and supplies what they cannot know alone: its mesh, its
 * icon and its saved state. The mesh chosen by ApplyMesh gives the radius, which in turn sets how
 * far away the asteroid is still drawn. The icon is shown only while no extractor is present, and
 * is moved aside when the orbit body is on screen in the same view.
 */
#include "entitytypes/ResourceAsteroid.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/ResourceAsteroidDef.h"
#include "facets/FacetState.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/MainViewIcons.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

constexpr MeshLoadOptions kAsteroidMeshOptions{true, false, 24, 24, 24};

} // namespace

ResourceAsteroid::ResourceAsteroid(EntityDef& definition)
    : Entity(definition), IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IResourceAsteroid(static_cast<Entity&>(*this),
                        static_cast<ResourceAsteroidDef&>(definition).resourceAsteroidDefinition),
      IEmpireWindow(static_cast<Entity&>(*this)),
      IHUD(&static_cast<ResourceAsteroidDef&>(definition).resourceAsteroidDefinition.icons),
      IMainViewIcon(static_cast<Entity&>(*this), MainViewIconKind::ResourceAsteroid),
      EntityUserInterface(static_cast<Entity&>(*this),
                          &static_cast<ResourceAsteroidDef&>(definition).userInterfaceDefinition),
      IRender(static_cast<Entity&>(*this), &static_cast<ResourceAsteroidDef&>(definition).renderDefinition, 10)
{
}

bool ResourceAsteroid::IsIconShownInView(int32_t viewIndex)
{
    // The extractor is tested first, so an asteroid that has one skips the common view test
    // altogether.
    return !extractor && IsShownInViewCommon(viewIndex, true);
}

void ResourceAsteroid::QueueIcon(int32_t viewIndex, Point screenPoint, float /*depth*/)
{
    const IntSize size = GetMainViewIconSize(MainViewIconKind::ResourceAsteroid);
    IntRect rect = CentredRect(size, screenPoint);
    const Entity* body = GetOrbitBody();
    const IRender* render = body ? body->GetIRender() : nullptr;
    const RenderViewRecord* record = render ? render->GetViewRecord(viewIndex) : nullptr;
    // Without a body, a render facet or an on-screen record for this view there is nothing to
    // avoid, and the icon stays centred on its own point.
    if (record && record->onScreen)
        rect = PushIconOffOrbitBody(rect, screenPoint, size.width, record->screenPoint, id);
    // The centre is taken from the rectangle again because the push may have moved it. Halves are
    // dropped: left 100 and right 125 give 112.
    AddIcon(viewIndex, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, size, 1.0f, 0.0f);
}

void ResourceAsteroid::ApplyMesh()
{
    const auto& names = GetDefinition().meshNames;
    // An index outside the definition's list leaves the held mesh, and with it the radius, as it
    // was.
    if (meshNameIndex >= 0 && meshNameIndex < names.Count())
        mesh_.Acquire(kAsteroidMeshOptions, names[meshNameIndex].View());
}

template <class Fields>
void ResourceAsteroid::ArchiveState(Fields& fields)
{
    fields(u"basis", basis_);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveFacetState(fields.Unsummed(), static_cast<IEmpireWindow&>(*this));
    ArchivePlayerIndex(fields);
    ArchiveFacetState(fields, static_cast<IResourceAsteroid&>(*this));
    SumSpatial(fields);
}

// ArchiveState is a template whose body is in this source file, so the code that instantiates it
// has to stand here, below that body.
TARV_SUMMED_STATE(ResourceAsteroid)

bool ResourceAsteroid::IsMeshVisibleInView(int32_t view)
{
    // The limit grows with the asteroid's size: a radius of 50 and a multiplier of 20 give 1000.
    // Before a mesh is applied the radius, and so the limit, is 0.
    return TestMeshVisibility(
        view, GetViewCameraDistance(this, view),
        GetRenderRadius() * GetGameplayConstants().visibilityDistance.resourceAsteroidRadiusMultiplier);
}

} // namespace Tarv
