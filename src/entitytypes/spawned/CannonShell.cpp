/*
 * Gives a cannon shell its mesh, flair and saved state. A shell is constructed without a mesh and
 * gets one from ApplyMesh, which reading a saved state also calls. Drawing then goes through
 * IsMeshDrawn, which needs both the mesh and the definition's consent.
 */
#include "entitytypes/spawned/CannonShell.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/CannonShellDef.h"
#include "facets/constants/GameplayConstants.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

namespace {

// Textures, the extra flag, and the background-load slots of the diffuse,
// self-illumination and normal maps, as ships load theirs.
constexpr MeshLoadOptions kShellMeshOptions{true, true, 18, 19, 20};

// Takes the definition as a parameter so that the constructor's initialiser list can use it too.
CannonShellDef& ShellDefOf(EntityDef& definition)
{
    return static_cast<CannonShellDef&>(definition);
}

} // namespace

CannonShell::CannonShell(EntityDef& definition)
    : Entity(definition), ICannonShell(static_cast<Entity&>(*this), ShellDefOf(definition).cannonShellDefinition),
      IChild(static_cast<Entity&>(*this)), OwnedByPlayer(static_cast<Entity&>(*this)),
      IEmpireWindow(static_cast<Entity&>(*this)), IHUD(&ShellDefOf(definition).hudDefinition),
      EntityUserInterface(static_cast<Entity&>(*this), &ShellDefOf(definition).userInterfaceDefinition),
      IMainViewIcon(static_cast<Entity&>(*this), MainViewIconKind::CannonShell),
      IRender(static_cast<Entity&>(*this), &ShellDefOf(definition).renderDefinition, 10)
{
}

void CannonShell::ApplyMesh()
{
    // Makes repeated calls harmless: a shell that already holds its mesh neither acquires it again
    // nor attaches its flair twice.
    if (mesh_.Get())
        return;
    mesh_.Acquire(kShellMeshOptions, Definition().meshName.View());
    flair_.AttachToMesh(ShellDefOf(*definition).flairPoints, *this, mesh_.Get());
}

Mesh* CannonShell::RefreshMesh()
{
    // Comes before the draw test, so the flair starts even for a shell whose definition does not
    // draw the mesh.
    flair_.StartPending();
    return IsMeshDrawn() ? mesh_.Get() : nullptr;
}

bool CannonShell::IsMeshDrawn() const
{
    return Definition().renderMesh && mesh_.Get();
}

template <class Fields>
void CannonShell::ArchiveState(Fields& fields)
{
    fields.DumpTitle(u"CannonShell:");
    fields(u"basis", basis_);
    // A shell being read may not have been launched in this session, so it takes its mesh here,
    // before its facets are read. Writing and summing leave the mesh alone.
    if constexpr (Fields::kReading)
        ApplyMesh();
    ArchiveFacetState(fields, static_cast<ICannonShell&>(*this));
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchivePlayerIndex(fields);
}

TARV_SUMMED_STATE(CannonShell)

bool CannonShell::IsMeshVisibleInView(int32_t view)
{
    // The draw test comes first and skips the distance work for a shell without a drawn mesh. The
    // range grows with the mesh: a radius of 50 and a multiplier of 20 would give 1000.
    return IsMeshDrawn() &&
           TestMeshVisibility(view, GetViewCameraDistance(this, view),
                              GetRenderRadius() * GetGameplayConstants().visibilityDistance.cannonShellRadiusMultiplier);
}

} // namespace Tarv
