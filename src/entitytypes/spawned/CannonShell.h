#pragma once
// A cannon shell: fired by a planetary cannon at a planet, it flies there
// under its cannon-shell facet, strikes and leaves the galaxy. It owns its
// place and its mesh; it never takes damage.
//
// Prototypes load no meshes: a shell takes its definition's mesh when it
// is launched and when its saved state is read.

#include "entity/model/Entity.h"
#include "entitytypes/bases/EntityUserInterface.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/spawned/ICannonShell.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>

namespace Tarv {

class CannonShell final : public Entity,
                          public SummedEntityState<CannonShell>,
                          public ICannonShell,
                          public IChild,
                          public OwnedByPlayer,
                          public ISpatial,
                          public ISpatialModification,
                          public IEmpireWindow,
                          public IHUD,
                          public EntityUserInterface,
                          public IMainViewIcon,
                          public IMesh,
                          public IRender {
public:
    explicit CannonShell(EntityDef& definition);
    ~CannonShell() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICannonShell, GetICannonShell)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)
    TARV_ENTITY_ANSWERS(IUserInterface, GetIUserInterface)
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)

    // The icon stands in while the shell's mesh is too far to draw.
    bool IsIconShownInView(int32_t viewIndex) override { return IsShownInViewCommon(viewIndex, true); }

    const GalaxyBasis& GetBasis() const override { return basis_; }
    // The mesh's radius; 0 without a mesh.
    float GetRadius() const override { return mesh_.Radius(); }
    // Drawn with the ships, when its definition draws it, within its radius
    // times the shell multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // The flair effects start; the mesh when the definition draws it.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    // Takes the definition's mesh (once) and binds the flair to it.
    void ApplyMesh() override;
    // A shell's flair effects start at once.
    static constexpr float kFlairMaxStartDelay = 0.0f;
    const FlairEffects<1>& Flair() const { return flair_; }
    // Whether a view draws the mesh; the icon shows either way.
    bool IsMeshDrawn() const;

private:
    friend ArchivedEntityState<CannonShell>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    GalaxyBasis basis_;
    HeldMesh mesh_;
    FlairEffects<1> flair_{kFlairMaxStartDelay};
};

} // namespace Tarv
