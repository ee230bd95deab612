#include "entitytypes/ResourceAsteroid.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/ResourceAsteroidDef.h"
#include "facets/FacetState.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/IResourceAsteroidDef.h"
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
      EntityUserInterface(static_cast<Entity&>(*this),
                          &static_cast<ResourceAsteroidDef&>(definition).userInterfaceDefinition),
      IRender(static_cast<Entity&>(*this), &static_cast<ResourceAsteroidDef&>(definition).renderDefinition, 10)
{
}

void ResourceAsteroid::ApplyMesh()
{
    const auto& names = GetDefinition().meshNames;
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

TARV_SUMMED_STATE(ResourceAsteroid)

bool ResourceAsteroid::IsMeshVisibleInView(int32_t view)
{
    return TestMeshVisibility(
        view, GetViewCameraDistance(this, view),
        GetRenderRadius() * GetGameplayConstants().visibilityDistance.resourceAsteroidRadiusMultiplier);
}

} // namespace Tarv
