#pragma once
// A squad of fighters that a carrier keeps in its hangar, or that a buff
// made for a while. It has no place of its own: it stands where it was
// last seen, its parent is its carrier's orbit body while a fighter is out,
// and its orders go to its fighters. It is scuttled by its owner when its
// player asks for fewer squads. The facets of the interface (icons, empire
// window, pings, sounds) join it with the interface.

#include "entity/model/Entity.h"
#include "entitytypes/bases/UnitPresentation.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IStats.h"
#include "facets/display/IPing.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/MeshVisibilityHelper.h"
#include "facets/squads/ISquad.h"
#include "foundation/Timer.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class SquadDef;

class Squad final : public Entity,
                    public SummedEntityState<Squad>,
                    public IAbilityContainer,
                    public IAttacker,
                    public IChild,
                    public IMove,
                    public IOrder,
                    public IParent,
                    public IPing,
                    public OwnedByPlayer,
                    public IScuttle,
                    public ISpatial,
                    public IStats,
                    public ISquad,
                    public UnitPresentation,
                    public IRender {
public:
    explicit Squad(EntityDef& definition);
    // The squad's fighters are destroyed and its owner lets it go first.
    ~Squad() override;

    TARV_ENTITY_ANSWERS(IAbilityContainer, GetIAbilityContainer)
    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IMove, GetIMove)
    TARV_ENTITY_ANSWERS(IOrder, GetIOrder)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IPing, GetIPing)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IStats, GetIStats)
    TARV_UNIT_PRESENTATION_ANSWERS
    TARV_ENTITY_ANSWERS(IRender, GetIRender)

    // Listed while it has a first fighter.
    bool IsListedAsChild() const override { return GetFirstFighter() != nullptr; }
    TARV_ENTITY_ANSWERS(ISquad, GetISquad)

    std::span<EntityDefName, kSlotCount> GetAbilityDefNames() override;
    // The targets of its fighters are chosen by the squad, which fires
    // nothing itself.
    void CollectTargetsInRange(EntityList*) override { UpdateTargets(nullptr); }
    bool CanAttackNow() const override { return false; }
    // Its fighters' attack type, read from their prototype.
    AttackType GetAttackSetupIndex() const override;
    // Where it was last seen.
    const GalaxyBasis& GetBasis() const override { return lastKnownBasis; }
    float GetRadius() const override { return ISquad::GetRadius(); }
    // Measured by the room its fighters take; lit by no star.
    float GetRenderRadius() const override { return ISquad::GetRadius(); }

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    EntityDefName& GetFighterDefName() override;

    // The countdown of the definition's "scuttleTime" under the owner's
    // research; at its end the squad leaves the galaxy, with no refund.
    // The messages name it by its definition's name.
    std::u16string_view GetScuttleName() const override;
    float GetScuttleDuration() const override;

    // Whether the squad stands as an icon for a view at the camera
    // distance: never without fighters; otherwise while the view is not
    // near enough to draw its fighters ("maxFighterMeshDistanceToCamera").
    // The main view's common icon test joins it with the interface.
    bool IsIconShownAtDistance(float cameraDistance);
    const MeshVisibilityCache& IconCache() const { return iconCache_; }

protected:
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool flag) override;

private:
    friend ArchivedEntityState<Squad>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    SquadDef& Def() const;

    // One view's entry.
    MeshVisibilityCache iconCache_;
};

} // namespace Tarv
