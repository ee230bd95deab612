/*
 * Joins the facets of a squad and answers their questions from two sources: the squad's
 * definition, for names, abilities, prerequisites and scuttle time, and its fighters, for the
 * attack type and whether an icon can appear. A change of owner is passed down to the fighters. On
 * destruction the fighters and moves are dealt with before the facets themselves go away.
 */
#include "entitytypes/Squad.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/definitions/SquadDef.h"
#include "facets/EntityReferences.h"
#include "facets/SquadCombatQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "files/StringSystem.h"

namespace Tarv {

namespace {

// Ticks between the updates the view blends, as for ships, fighters and
// mines.
constexpr int32_t kSquadRenderPeriod = 10;

// The cast is unchecked, so a squad must be created from a SquadDef and no other definition.
SquadDef& SquadDefOf(EntityDef& definition)
{
    return static_cast<SquadDef&>(definition);
}

} // namespace

// In this list "definition" is the constructor's reference parameter; elsewhere in the class it is
// the member pointer that Def dereferences.
Squad::Squad(EntityDef& definition)
    : Entity(definition), IAbilityContainer(static_cast<Entity&>(*this)),
      IAttacker(static_cast<Entity&>(*this), SquadDefOf(definition).attackerDefinition, true),
      IChild(static_cast<Entity&>(*this)), IMove(static_cast<Entity&>(*this)), IOrder(static_cast<Entity&>(*this)),
      IParent(static_cast<Entity&>(*this)), OwnedByPlayer(static_cast<Entity&>(*this)),
      IScuttle(static_cast<Entity&>(*this)),
      ISquad(static_cast<Entity&>(*this), SquadDefOf(definition).squadDefinition),
      UnitPresentation(static_cast<Entity&>(*this), SquadDefOf(definition).hudDefinition,
                       SquadDefOf(definition).unitSoundDefinition, nullptr),
      IRender(static_cast<Entity&>(*this), &SquadDefOf(definition).renderDefinition, kSquadRenderPeriod)
{
}

Squad::~Squad()
{
    // Both calls belong in the destructor's body, where the facets and their members still exist
    // and virtual calls still reach Squad. Once the body ends, the bases are destroyed one after
    // another.
    Teardown();
    ClearMoves();
}

SquadDef& Squad::Def() const
{
    return SquadDefOf(*definition);
}

std::span<EntityDefName, IAbilityContainer::kSlotCount> Squad::GetAbilityDefNames()
{
    return Def().abilities.Span();
}

std::span<ResearchPrerequisite> Squad::GetResearchPrerequisites()
{
    return Def().squadDefinition.researchPrerequisites.Span();
}

EntityDefName& Squad::GetFighterDefName()
{
    return Def().squadDefinition.fighterEntityDef;
}

AttackType Squad::GetAttackSetupIndex() const
{
    const Entity* prototype = GetSquadFighterPrototype(*this);
    // The squad needs both a prototype and an attacker facet on it to have an attack type; if
    // either is absent the answer is Invalid.
    const IAttacker* fighters = prototype ? prototype->GetIAttacker() : nullptr;
    return fighters ? fighters->GetAttackSetupIndex() : AttackType::Invalid;
}

void Squad::OnPlayerIndexChanged(int32_t, bool)
{
    SetFightersPlayerIndex();
}

std::u16string_view Squad::GetScuttleName() const
{
    return View(GetStringSystem().GetString(Def().squadDefinition.nameStringID.View()));
}

float Squad::GetScuttleDuration() const
{
    return Def().squadDefinition.scuttleTime;
}

bool Squad::IsIconShownAtDistance(float cameraDistance)
{
    // Returns before the cache is touched, so a squad without fighters keeps the cached result of
    // its last test.
    if (!GetFirstFighter())
        return false;
    UpdateCachedVisibility(iconCache_, cameraDistance,
                           GetGameplayConstants().visibilityDistance.maxFighterMeshDistanceToCamera);
    return !iconCache_.isNear;
}

template <class Fields>
void Squad::ArchiveState(Fields& fields)
{
    // The visitor meets the facets in this order, so moving a line changes the sequence of the
    // state and its sum. The icon cache, the unit presentation and the render facet are not passed
    // on here, so nothing in them may be relied on to survive a save.
    fields.DumpTitle(u"Squad:");
    ArchiveFacetState(fields, static_cast<IAbilityContainer&>(*this));
    ArchiveFacetState(fields, static_cast<IAttacker&>(*this));
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchiveMoveQueue(fields);
    ArchiveFacetState(fields, static_cast<IOrder&>(*this));
    ArchiveFacetState(fields, static_cast<IParent&>(*this));
    ArchivePlayerIndex(fields);
    ArchiveFacetState(fields, static_cast<IScuttle&>(*this));
    ArchiveFacetState(fields, static_cast<IStats&>(*this));
    ArchiveFacetState(fields, static_cast<ISquad&>(*this));
}

TARV_SUMMED_STATE(Squad)

} // namespace Tarv
