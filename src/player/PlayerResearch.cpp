/*
 * Turns the levels of a player's research subjects into the numbers the game reads, and runs the
 * work that hangs on them. RecomputeModifiers is the centre: it clears one of two totals records,
 * adds each subject's modifier entries by level, and for the record in force also refills the slot
 * tables. Queue changes rebuild the record that counts queued levels, and both lab counts and
 * recomputes end by refreshing isUpgradeAvailable. The timed updates read the finished totals.
 * After a load, RepairAfterLoad makes the lists consistent before anything relies on them.
 */
#include "player/PlayerResearch.h"

#include "archive/CheckSumFields.h"
#include "archive/IndexedLabel.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IExperience.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// Bounds-checked way to a table entry by enum value. A value outside the table, such as a negative
// one, gives null, so callers test the pointer instead of the enum. The pointer leads into the
// table itself, and writes through it change the table.
template <class E, class T, int32_t N>
T* EntryOf(FixedArray<T, N>& table, E value)
{
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < N ? &table[index] : nullptr;
}

// The reading twin of EntryOf: a value outside the table reads as T{}, which is 0 for the float
// tables and false for the bool ones.
template <class E, class T, int32_t N>
T ValueOf(const FixedArray<T, N>& table, E value)
{
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < N ? table[index] : T{};
}

// A range test on the enum's order: the weapon modifiers must stay next to each other, with
// WeaponDamageAdjustment first and WeaponRateOfFireAdjustment last. Code that passes this test
// subtracts the first one to get an index into four tables.
bool IsWeaponModifier(ResearchFloatModifier modifier)
{
    return modifier >= ResearchFloatModifier::WeaponDamageAdjustment &&
           modifier <= ResearchFloatModifier::WeaponRateOfFireAdjustment;
}

// Where a float entry adds its value: a linked table, or the plain total.
float* FloatTarget(PlayerResearch::ModifierTotals& totals, const ResearchFloatModifierTable& entry)
{
    using enum ResearchFloatModifier;
    // Stays null for a modifier type without a linked table, and also when the entry's link lies
    // outside its table.
    float* linked = nullptr;
    if (entry.modifierType == PlanetPopulationCapAdjustment)
        linked = EntryOf(totals.populationCapByPlanetType, entry.linkedPlanetType);
    else if (entry.modifierType == PlanetUpgradeBuildRateAdjustment)
        linked = EntryOf(totals.upgradeBuildRateByUpgradeType, entry.linkedPlanetUpgradeType);
    else if (entry.modifierType == PlanetUpgradeCostAdjustment)
        linked = EntryOf(totals.upgradeCostByUpgradeType, entry.linkedPlanetUpgradeType);
    else if (IsWeaponModifier(entry.modifierType)) {
        // The order must follow the enumerators from WeaponDamageAdjustment on, since the
        // difference below picks the table. WeaponClassFloat repeats the same order; change both
        // together or values are written to one table and read from another.
        FixedArray<float, PlayerResearch::ModifierTotals::kWeaponClassCount>* tables[] = {
            &totals.weaponDamageByWeaponClass, &totals.weaponIgnoresShieldsByWeaponClass,
            &totals.weaponRangeByWeaponClass, &totals.weaponRateOfFireByWeaponClass};
        const auto which = static_cast<int32_t>(entry.modifierType) - static_cast<int32_t>(WeaponDamageAdjustment);
        linked = EntryOf(*tables[which], entry.linkedWeaponClass);
    }
    // An entry without a usable link counts for every type through the plain total. If the
    // modifier type itself is out of range the result is null, and RecomputeModifiers skips the
    // entry.
    return linked ? linked : EntryOf(totals.floats, entry.modifierType);
}

std::u16string_view SubjectDisplayName(const IResearchSubject& subject)
{
    return View(GetStringSystem().GetString(subject.GetDefinition().nameStringID.View()));
}

// A static record, because GetFieldInfo returns a reference that must outlive the call.
const ResearchFieldInfo& NoLabs()
{
    static const ResearchFieldInfo none;
    return none;
}

} // namespace

IResearchSubject* SubjectOf(Entity* entity)
{
    return entity ? entity->GetIResearchSubject() : nullptr;
}

// --- Totals ---------------------------------------------------------------------

float PlayerResearch::ModifierTotals::Float(ResearchFloatModifier modifier) const
{
    return ValueOf(floats, modifier);
}

// Gives the class-linked share alone. Entries without a weapon class went to the plain total, so a
// caller who wants the whole effect adds Float(modifier) to this.
float PlayerResearch::ModifierTotals::WeaponClassFloat(ResearchFloatModifier modifier,
                                                      WeaponClassType weaponClass) const
{
    if (!IsWeaponModifier(modifier))
        return 0.0f;
    const FixedArray<float, kWeaponClassCount>* tables[] = {&weaponDamageByWeaponClass,
                                                           &weaponIgnoresShieldsByWeaponClass,
                                                           &weaponRangeByWeaponClass, &weaponRateOfFireByWeaponClass};
    const auto which =
        static_cast<int32_t>(modifier) - static_cast<int32_t>(ResearchFloatModifier::WeaponDamageAdjustment);
    return ValueOf(*tables[which], weaponClass);
}

bool PlayerResearch::ModifierTotals::Bool(ResearchBoolModifier modifier) const
{
    return ValueOf(bools, modifier);
}

// Planet types start out colonizable because only subjects with a PlanetIsColonizable entry change
// them: a type that no subject names must stay open.
void PlayerResearch::ModifierTotals::Reset()
{
    *this = ModifierTotals();
    for (bool& colonizable : colonizableByPlanetType)
        colonizable = true;
}

template <class Fields>
void PlayerResearch::ModifierTotals::ListFields(Fields& fields)
{
    fields(u"floats", u"float", floats);
    fields(u"bools", u"bool", bools);
    fields(u"populationCapByPlanetType", u"float", populationCapByPlanetType);
    fields(u"colonizableByPlanetType", u"bool", colonizableByPlanetType);
    fields.NotSummed(u"upgradeBuildRateByUpgradeType", u"float", upgradeBuildRateByUpgradeType);
    fields.NotSummed(u"upgradeCostByUpgradeType", u"float", upgradeCostByUpgradeType);
    fields(u"weaponDamageByWeaponClass", u"float", weaponDamageByWeaponClass);
    fields(u"weaponIgnoresShieldsByWeaponClass", u"float", weaponIgnoresShieldsByWeaponClass);
    fields(u"weaponRangeByWeaponClass", u"float", weaponRangeByWeaponClass);
    fields(u"weaponRateOfFireByWeaponClass", u"float", weaponRateOfFireByWeaponClass);
}

int32_t PlayerResearch::ModifierTotals::ComputeCheckSum() const
{
    // ListFields is not const, so that call needs the cast.
    return SumOfFields([this](SumFields& fields) { const_cast<ModifierTotals*>(this)->ListFields(fields); });
}

PlayerResearch::PlayerResearch(PlayerFacet& player) : player_(player)
{
    // As a recompute over no subjects leaves them, so that a player without
    // subjects sums alike before and after a load.
    currentTotals_.Reset();
    totalsWithQueuedLevels.Reset();
}

// --- Subjects ---------------------------------------------------------------------

void PlayerResearch::CreateResearchSubjects()
{
    // The list is not emptied here: a second call without ReleaseResearchSubjects in between would
    // add every subject again and double the totals.
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    IPlayerDef* race = player_.Race();
    if (!galaxy || !race)
        return;
    for (EntityDefName& name : race->entities.researchInfo.subjects) {
        Entity* subject = galaxy->CreateEntity(name);
        if (!subject)
            continue;
        // Both facets are needed: the totals come from the subject facet, and the owner is set
        // through the other. An entity lacking either never enters the list and goes back to the
        // galaxy.
        if (!subject->GetIResearchSubject() || !subject->GetIPlayerOwned()) {
            galaxy->QueueEntityRemoval(subject);
            continue;
        }
        // RepairAfterLoad keeps only subjects whose owner index is this player's, so the owner has
        // to be set on each one.
        subject->GetIPlayerOwned()->SetPlayerIndex(player_.index, false);
        subjects.PushBack(subject);
    }
    galaxy->FlushPendingAdds();
    // The record in force and the one with queued levels are separate sums, so a new set of
    // subjects needs both passes.
    RecomputeModifiers(false);
    RecomputeModifiers(true);
}

void PlayerResearch::ReleaseResearchSubjects()
{
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    for (Entity* subject : subjects) {
        if (galaxy && subject)
            galaxy->QueueEntityRemoval(subject);
    }
    // The list and the queues let go of the entities before the removals are flushed, so neither
    // holds a pointer to a removed subject. The totals keep their last values until the next
    // recompute.
    subjects.Clear();
    for (EntityList& queue : upgradeQueues)
        queue.Clear();
    if (galaxy)
        galaxy->FlushPendingRemovals();
}

Entity* PlayerResearch::FindResearchSubject(EntityDefName& name) const
{
    // Both names are resolved before they are compared. The parameter is therefore not const, and
    // CheckPrerequisite passes a copy of its prerequisite's name.
    name.Resolve();
    for (Entity* subject : subjects) {
        if (!subject)
            continue;
        subject->definition->name.Resolve();
        if (subject->definition->name.Equals(name))
            return subject;
    }
    return nullptr;
}

// --- Labs ---------------------------------------------------------------------------

const ResearchFieldInfo& PlayerResearch::GetFieldInfo(ResearchField field) const
{
    // The range check covers Invalid and any other value without a record, so callers can read the
    // result without testing the field first.
    const auto index = static_cast<int32_t>(field);
    return index >= 0 && index < kResearchFieldCount ? fieldInfos[index] : NoLabs();
}

// Recounts every field from the player's planet modules instead of adjusting the old counts, so it
// can be called after any lab change. A field with several module kinds gets the sum over them.
void PlayerResearch::UpdateFieldLabCounts()
{
    const ResearchData& data = GetGameplayConstants().research;
    for (int32_t field = 0; field < kResearchFieldCount; ++field) {
        ResearchFieldInfo& info = fieldInfos[field];
        info.builtModuleCount = info.builtAndQueuedModuleCount = 0;
        for (const PlanetModuleRoleType kind : GetResearchTreeRequirementKinds(static_cast<ResearchField>(field))) {
            info.builtModuleCount += player_.entities.CountPlanetModulesOfType(kind, true);
            info.builtAndQueuedModuleCount += player_.entities.CountPlanetModulesOfType(kind, false);
        }
        // The last tier whose count is reached wins, ascending or not.
        info.currentTier = info.futureTier = -1;
        // If the first three counts were 1, 2 and 4, three labs would reach indices 0 and 1 and
        // leave the tier at 1. With no count reached it stays -1.
        for (int32_t tier = 0; tier < ResearchData::kTierCount; ++tier) {
            if (info.builtModuleCount >= data.tierLabCounts[tier])
                info.currentTier = tier;
            if (info.builtAndQueuedModuleCount >= data.tierLabCounts[tier])
                info.futureTier = tier;
        }
    }
    // Has to follow the loop: availability compares the lab counts just written with each
    // subject's tier.
    UpdateUpgradeAvailable();
}

// --- Totals ---------------------------------------------------------------------------

void PlayerResearch::RecomputeModifiers(bool withQueuedLevels)
{
    // One pass fills one record. A level change touches both records and needs both calls; a queue
    // change needs only the one with queued levels.
    ModifierTotals& totals = withQueuedLevels ? totalsWithQueuedLevels : currentTotals_;
    totals.Reset();
    for (Entity* entity : subjects) {
        const IResearchSubject* subject = SubjectOf(entity);
        if (!subject)
            continue;
        const int32_t effective = subject->GetEffectiveLevel();
        // A subject at effective level 2 with one level queued counts as 2 in the current totals
        // and as 3 in the other record. With 0.1 per level and a base of 0.05 it adds 0.25 and
        // 0.35.
        const auto level = static_cast<float>(effective + (withQueuedLevels ? subject->GetQueuedLevels() : 0));
        const IResearchSubjectDefinition& definition = subject->GetDefinition();
        for (const ResearchFloatModifierTable& entry : definition.floatModifiers) {
            // At level 0 the base value counts too.
            if (float* target = FloatTarget(totals, entry))
                *target += level * entry.perLevelValue + entry.baseValue;
        }
        // Flags follow the effective level in both records: a queued level raises the float totals
        // but switches no flag.
        const bool researched = effective > 0;
        for (const ResearchBoolModifierTable& entry : definition.boolModifiers) {
            // This flag is assigned, so an unresearched subject closes its planet type, whereas
            // the other flags are set once any one subject with the entry is researched. The order
            // of the subject list therefore matters here.
            if (entry.modifierType == ResearchBoolModifier::PlanetIsColonizable) {
                // The last subject in list order decides.
                if (bool* colonizable = EntryOf(totals.colonizableByPlanetType, entry.linkedPlanetType))
                    *colonizable = researched;
            } else if (bool* flag = EntryOf(totals.bools, entry.modifierType)) {
                *flag = *flag || researched;
            }
        }
    }
    // The slot tables and the player's notice belong to the totals in force; a preview pass must
    // not disturb them.
    if (!withQueuedLevels) {
        OnCurrentTotalsChanged();
        using enum ResearchFloatModifier;
        FillPerLevelTable(capitalShipSlotsByLevel, CapitalShipMaxSlotLevel, CapitalShipMaxSlots);
        FillPerLevelTable(shipSlotsByLevel, ShipMaxSlotLevel, ShipMaxSlots);
        FillPerLevelTable(incomeLostByShipSlotLevel, ShipMaxSlotLevel, IncomePercLost);
    }
    // Runs for either record, since a changed level or queue can open or close an upgrade.
    UpdateUpgradeAvailable();
}

// The value lasts until the next RecomputeModifiers(false), which starts from a reset record. A
// modifier outside the table writes nothing, though the player is still notified.
void PlayerResearch::SetCurrentTotal(ResearchFloatModifier modifier, float value)
{
    EditCurrentTotals([modifier, value](ModifierTotals& totals) {
        if (float* total = EntryOf(totals.floats, modifier))
            *total = value;
    });
}

void PlayerResearch::SetCurrentTotal(ResearchBoolModifier modifier, bool value)
{
    EditCurrentTotals([modifier, value](ModifierTotals& totals) {
        if (bool* total = EntryOf(totals.bools, modifier))
            *total = value;
    });
}

// The one place where a change of the current totals is announced. Both the recompute and
// EditCurrentTotals end here, so a new way of writing them must do so too.
void PlayerResearch::OnCurrentTotalsChanged()
{
    player_.OnFactsChanged();
}

// Turns a subject's current level into one table row: the floored key modifier is the row and the
// value modifier is its content. If the key gives 3 and the value 250, row 3 becomes 250. Rows
// that no subject reaches stay at their default, and a later subject with the same row overwrites
// an earlier one.
void PlayerResearch::FillPerLevelTable(FloatPerFleetSubjectLevel& table, ResearchFloatModifier key,
                                       ResearchFloatModifier value) const
{
    table = FloatPerFleetSubjectLevel();
    for (Entity* entity : subjects) {
        const IResearchSubject* subject = SubjectOf(entity);
        if (!subject)
            continue;
        const DynamicVector<ResearchFloatModifierTable>& entries = subject->GetDefinition().floatModifiers;
        const bool hasKey = std::any_of(entries.begin(), entries.end(),
                                        [key](const ResearchFloatModifierTable& entry) { return entry.modifierType == key; });
        if (!hasKey)
            continue;
        const int32_t level = subject->GetCurrentLevel();
        const float slotLevel = std::floor(subject->GetModifierValueAtLevel(key, level));
        // Written as a negated range so that NaN is refused too, before the cast to an index. Rows
        // 0 to 8 pass; 9 does not.
        if (!(slotLevel >= 0.0f && slotLevel < static_cast<float>(kFleetSubjectLevelCount)))
            continue;
        const auto index = static_cast<int32_t>(slotLevel);
        table[index] = subject->GetModifierValueAtLevel(value, level);
        // A subject that stands at row 1 also supplies row 0, from its own values at level 0. This
        // overwrites a row 0 filled by an earlier subject.
        if (index == 1)
            table[0] = subject->GetModifierValueAtLevel(value, 0);
    }
}

// --- Queues ------------------------------------------------------------------------------

void PlayerResearch::OnUpgradeQueued(Entity& entity)
{
    // The queue holds one entry per queued level, so a subject with three queued levels stands in
    // it three times. An entity without a subject facet or a valid field joins no queue.
    const IResearchSubject* subject = SubjectOf(&entity);
    if (EntityList* queue = subject ? EntryOf(upgradeQueues, subject->GetResearchField()) : nullptr)
        queue->PushBack(&entity);
    RecomputeModifiers(true);
}

void PlayerResearch::OnQueuedUpgradeRemoved(Entity& entity)
{
    const IResearchSubject* subject = SubjectOf(&entity);
    if (EntityList* queue = subject ? EntryOf(upgradeQueues, subject->GetResearchField()) : nullptr) {
        // Taking the last entry leaves the earlier ones in place, so giving back one of several
        // levels does not cost the subject its turn.
        const EntityList::Iterator last = queue->FindLastValue(&entity);
        if (last != queue->end())
            queue->Erase(last);
    }
    // Only the preview record counts queued levels; the totals in force are untouched by a queue
    // change.
    RecomputeModifiers(true);
}

bool PlayerResearch::IsSubjectAvailableForUpgrade(const IResearchSubject& subject) const
{
    const ResearchField field = subject.GetResearchField();
    // An Artifact subject's level is its last while it has artifacts, so it
    // never takes another.
    if (field == ResearchField::Artifact)
        return false;
    if (subject.GetCurrentLevel() >= subject.GetMaxResearchLevels() || subject.IsMaxLevelReachedWithQueued(false))
        return false;
    // Levels still queued satisfy a prerequisite here, and no message is posted, because this runs
    // over the subjects on each refresh and not on a player's request.
    if (!ArePrerequisitesMet(subject.GetDefinition().prerequisites, true, false))
        return false;
    // A field without required module kinds needs no labs. For the others, labs still queued count
    // as well: a tier that asks for 4 is open with 3 built and 1 queued.
    return GetResearchTreeRequirementKinds(field).Count() == 0 ||
           GetFieldInfo(field).builtAndQueuedModuleCount >=
               GetGameplayConstants().research.GetTierLabCount(subject.GetDefinition().tier);
}

// Stored as a flag and not worked out on reading, so it is only as fresh as the last lab count or
// recompute.
void PlayerResearch::UpdateUpgradeAvailable()
{
    isUpgradeAvailable = std::any_of(subjects.begin(), subjects.end(), [this](Entity* entity) {
        const IResearchSubject* subject = SubjectOf(entity);
        return subject && IsSubjectAvailableForUpgrade(*subject);
    });
}

// Asked again at every update, so a queued subject whose status is no longer Ok waits in its queue
// until it is.
bool PlayerResearch::MayProgress(const IResearchSubject& subject) const
{
    return subject.GetCanQueueUpgradeStatus(false, true, false) == CanQueueResearchStatus::Ok;
}

// Fields advance side by side, but within a field at most one subject gets the time step. When it
// finishes, the next one starts with the following update.
void PlayerResearch::UpdateUpgradeQueues(float dt)
{
    for (EntityList& queue : upgradeQueues) {
        // The front-most subject that may progress; those blocked keep
        // their places.
        Entity* front = nullptr;
        for (Entity* entity : queue) {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject && MayProgress(*subject)) {
                front = entity;
                break;
            }
        }
        // The entry is erased after the walk over the queue has ended, so no iterator is in use.
        // With every subject blocked, front is null and the queue stays as it is.
        if (front && SubjectOf(front)->ProgressUpgrade(dt))
            queue.EraseValue(front);
    }
}

void PlayerResearch::UpdateConstantExperience(float dt)
{
    using enum ResearchFloatModifier;
    const float rate = currentTotals_.Float(ExperienceConstantGainRate);
    // The negated test also stops on NaN. Without a positive rate the ships are not visited at
    // all.
    if (!(rate > 0.0f))
        return;
    const float cap = std::floor(currentTotals_.Float(ExperienceConstantGainLevelCap));
    for (Entity* ship : player_.entities.ownedCapitalShips) {
        const ICapitalShip* capitalShip = ship ? ship->GetICapitalShip() : nullptr;
        IExperience* experience = ship ? ship->GetIExperience() : nullptr;
        // With a cap of 4, ships whose GetExperienceLevel is 0, 1 or 2 gain experience and those
        // at 3 or above do not. The rate is per unit of dt.
        if (capitalShip && experience && static_cast<float>(capitalShip->GetExperienceLevel() + 1) < cap)
            experience->AddExperience(rate * dt);
    }
}

void PlayerResearch::UpdateRebellion()
{
    // Fractions are dropped: a total of 1.9 acts as level 1 and one of 0.5 raises nothing.
    const float level = std::floor(currentTotals_.Float(ResearchFloatModifier::RebellionLevel));
    PlayerSystem* system = player_.System();
    const PlayerFacet* rebels = system ? GetPlayerFacet(system->FindRebelPlayer()) : nullptr;
    if (!(level > 0.0f) || !rebels)
        return;
    const auto now = static_cast<float>(GetGameTime());
    // The time starts at 0 and moves only when a rebellion is raised, so the first one comes at
    // the first update after time 0 that finds a rebellion level. The time is saved, which keeps
    // the rhythm across a load.
    if (!(timeOfNextRebellion < now))
        return;
    // A level beyond the constants' rebellions raises none.
    const RebellionInfo* rebellion = GetGameplayConstants().research.GetRebellionInfo(static_cast<int32_t>(level));
    if (!rebellion)
        return;
    // The draws come from the synchronised stream, so their number and order matter: one for the
    // next time, then one for each target with planets, in slot order. An added or moved draw
    // shifts all that follow.
    RandomStream& random = GetCore().SynchronisedRandom();
    const float spread = rebellion->maxTimeBetweenAttacks - rebellion->minTimeBetweenAttacks;
    // With limits of 60 and 100 and a draw of 0.25, the next rebellion is due 70 after now.
    timeOfNextRebellion = now + rebellion->minTimeBetweenAttacks + random.NextFloat() * spread;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        PlayerFacet* target = GetPlayerFacet(system->GetNormalPlayer(slot));
        // Empty slots and friendly players are passed over before the planet draw, so they use no
        // random number.
        if (!target || !system->IsSlotOccupied(slot) || player_.alliance.IsFriendlyToPlayerIndex(slot))
            continue;
        const EntityList& planets = target->entities.ownedPlanets;
        // Must come before the draw, which needs at least one planet to choose from.
        if (planets.IsEmpty())
            continue;
        Entity* planet = *planets.ConstIteratorAt(random.RandomIndex(planets.Count()));
        // A null entry costs this target its raid for the round; no second planet is drawn.
        if (planet)
            system->Callback().SpawnShips(rebellion->spawnShips, 2, rebels->index, *planet, 1.0f,
                                          rebellion->arrivalDelayTime);
    }
}

// --- Prerequisites --------------------------------------------------------------------------

bool PlayerResearch::CheckPrerequisite(const ResearchPrerequisite& prerequisite, bool includeQueuedLevels,
                                       Entity** blockingSubject) const
{
    EntityDefName name = prerequisite.subject;
    Entity* entity = FindResearchSubject(name);
    const IResearchSubject* subject = SubjectOf(entity);
    if (!subject)
        return false;
    const int32_t level = subject->GetEffectiveLevel() + (includeQueuedLevels ? subject->GetQueuedLevels() : 0);
    // On success the pointer is left as it was, so callers set it to null first and read a null
    // afterwards as enough levels.
    if (level < prerequisite.level && blockingSubject)
        *blockingSubject = entity;
    return true;
}

bool PlayerResearch::IsPrerequisiteMet(const ResearchPrerequisite& prerequisite, bool includeQueuedLevels,
                                       bool postMessage) const
{
    Entity* blocking = nullptr;
    // Met means found and not blocked. If level 2 is needed and the subject has 1 with one more
    // queued, this holds with includeQueuedLevels and fails without it.
    if (CheckPrerequisite(prerequisite, includeQueuedLevels, &blocking) && !blocking)
        return true;
    if (!postMessage)
        return false;
    IResearchSubject* named = SubjectOf(blocking);
    // Two ways to fail meet here: a subject short of levels is named directly, while one the
    // player does not have leaves blocking null and takes its name from the definition's
    // prototype. If neither is found, the message carries an empty name.
    if (named) {
        named->StampRealTime();
    } else if (EntityDefCallback* definitions = GetEntityDefCallback()) {
        EntityDefName name = prerequisite.subject;
        named = SubjectOf(definitions->GetPrototypeEntity(name, player_.index));
    }
    const std::u16string_view subjectName = named ? SubjectDisplayName(*named) : std::u16string_view();
    // A needed level of 1 has its own text for the singular.
    const char16_t* stringId = prerequisite.level == 1 ? u"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEONEPOINT"
                                                       : u"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEMANYPOINTS";
    PostGameEvent(GameEvent::Construct(GameEventType::ResearchNeedPrerequisite,
                                       FormatGameMessage(stringId, prerequisite.level, subjectName).View()));
    return false;
}

// Stops at the first unmet entry, so a failed check posts at most one message. An empty list is
// met.
bool PlayerResearch::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool includeQueuedLevels,
                                         bool postMessage) const
{
    for (const ResearchPrerequisite& prerequisite : prerequisites.entries) {
        if (!IsPrerequisiteMet(prerequisite, includeQueuedLevels, postMessage))
            return false;
    }
    return true;
}

bool PlayerResearch::FindBlockingPrerequisiteSubject(const ResearchPrerequisites& prerequisites,
                                                     Entity** blockingSubject) const
{
    // False for an empty list as well as for a subject the player lacks. True does not mean
    // blocked: that shows only in the stored pointer, which the caller must set to null
    // beforehand.
    if (prerequisites.entries.Count() == 0)
        return false;
    return CheckPrerequisite(prerequisites.entries[0], true, blockingSubject);
}

// --- Values in force -----------------------------------------------------------------------

float PlayerResearch::GetModifierFactor(ResearchFloatModifier modifier) const
{
    return ModifierToMultiplier(currentTotals_.Float(modifier));
}

float PlayerResearch::GetPopulationCapFactor(PlanetType planetType) const
{
    // The plain and the linked share are added first and converted once: 0.10 for all planets and
    // 0.05 for this type convert as 0.15, not as two factors multiplied together.
    return ModifierToMultiplier(currentTotals_.Float(ResearchFloatModifier::PlanetPopulationCapAdjustment) +
                                ValueOf(currentTotals_.populationCapByPlanetType, planetType));
}

float PlayerResearch::GetPlanetUpgradeBuildRateFactor(PlanetUpgradePathType upgradeType) const
{
    return ModifierToMultiplier(currentTotals_.Float(ResearchFloatModifier::PlanetUpgradeBuildRateAdjustment) +
                                ValueOf(currentTotals_.upgradeBuildRateByUpgradeType, upgradeType));
}

float PlayerResearch::GetHyperspaceSpeed(bool betweenStars, bool throughPhaseGate) const
{
    using enum ResearchFloatModifier;
    const IPlayerDef* race = player_.Race();
    // Without a race the speed is 0, so a caller that divides by it has to expect that.
    if (!race)
        return 0.0f;
    const PlayerHyperspaceData& data = race->hyperspaceData;
    const float base =
        betweenStars ? data.baseHyperspaceSpeed * data.hyperspaceSpeedBetweenStarsMultiplier : data.baseHyperspaceSpeed;
    float modifier = currentTotals_.Float(betweenStars ? HyperspaceBetweenSystemSpeedAdjustment
                                                      : HyperspaceInSystemSpeedAdjustment);
    // The phase gate share joins the same sum and is not a further factor: 0.2 and 0.1 convert
    // together as 0.3.
    if (throughPhaseGate)
        modifier += currentTotals_.Float(HyperspaceSpeedPhaseGateAdjustment);
    return base * ModifierToMultiplier(modifier);
}

int32_t PlayerResearch::GetCapitalShipSlotsAtLevel(int32_t level) const
{
    // Levels outside 0 to 8 have no row and give 0 slots. A fractional total is rounded down.
    return level >= 0 && level < kFleetSubjectLevelCount ? static_cast<int32_t>(std::floor(capitalShipSlotsByLevel[level]))
                                                          : 0;
}

int32_t PlayerResearch::GetShipSlotsAtLevel(int32_t level) const
{
    return level >= 0 && level < kFleetSubjectLevelCount ? static_cast<int32_t>(std::floor(shipSlotsByLevel[level])) : 0;
}

// --- Saved state ------------------------------------------------------------------------------

template <class Fields>
void PlayerResearch::ArchiveFields(Fields& fields)
{
    for (int32_t field = 0; field < kResearchFieldCount; ++field)
        fields(EnumNamesOf<ResearchField>()[static_cast<size_t>(field)], fieldInfos[field]);
    // Emptied only when reading, so that subjects from before the load do not remain among the
    // loaded ones; writing and summing leave the list alone.
    if constexpr (Fields::kReading)
        subjects.Clear();
    ArchiveEntityReferences(fields, u"researchSubjectCount", subjects);
    for (int32_t field = 0; field < kResearchFieldCount; ++field) {
        // Each queue gets its own label from the field's enum name, so renaming an enumerator
        // changes the saved labels.
        EnumNameText label(u"researchSubjectsQueuedForUpgrade:");
        label.Append(EnumNamesOf<ResearchField>()[static_cast<size_t>(field)]);
        if constexpr (Fields::kReading)
            upgradeQueues[field].Clear();
        ArchiveEntityReferences(fields, label.View(), upgradeQueues[field]);
    }
    fields(u"timeOfNextRebellion", timeOfNextRebellion);
    // The totals follow from the subjects: summed, not saved.
    fields.SumTerm(u"currentTotals", [this] { return currentTotals_.ComputeCheckSum(); });
    fields.SumTerm(u"totalsWithQueuedLevels", [this] { return totalsWithQueuedLevels.ComputeCheckSum(); });
}

// Supplies Read, Write and ComputeCheckSum from the one list above, which keeps them in the same
// fields and order.
TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlayerResearch)

void PlayerResearch::RepairAfterLoad()
{
    // Filtering into a new list keeps the original order, on which the colonizable flags depend,
    // and keeps the first of any duplicates. The totals are not rebuilt here.
    EntityList kept;
    for (Entity* entity : subjects) {
        if (SubjectOf(entity) && GetEntityPlayerIndex(entity) == player_.index && !kept.Contains(entity))
            kept.PushBack(entity);
    }
    // The subjects must be settled before the queues, whose entries are tested against this list.
    subjects.Swap(kept);
    for (int32_t field = 0; field < kResearchFieldCount; ++field) {
        EntityList& queue = upgradeQueues[field];
        EntityList valid;
        for (Entity* entity : queue) {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject && static_cast<int32_t>(subject->GetResearchField()) == field && subjects.Contains(entity))
                valid.PushBack(entity);
        }
        queue.Swap(valid);
    }
    // Each subject has one entry per queued level: the queue follows the
    // subject's count, dropping surplus entries from the back and adding
    // missing ones at the end, never more than the subject has levels.
    for (Entity* entity : subjects) {
        // Needs no null test: the first pass kept only entities with a subject facet.
        const IResearchSubject* subject = SubjectOf(entity);
        EntityList* queue = EntryOf(upgradeQueues, subject->GetResearchField());
        if (!queue)
            continue;
        // The inner max keeps the upper limit from falling below the lower one, as std::clamp
        // requires. A count of 5 with 3 levels gives 3; a negative count gives 0.
        const int32_t wanted = std::clamp(subject->GetQueuedLevels(), 0, std::max(0, subject->GetMaxResearchLevels()));
        auto held = static_cast<int32_t>(std::count(queue->begin(), queue->end(), entity));
        // With 3 entries held and 1 wanted, the last two go and the front-most keeps its turn. An
        // entry is sure to be found, because held counts those still in the queue.
        for (; held > wanted; --held)
            queue->Erase(queue->FindLastValue(entity));
        for (; held < wanted; ++held)
            queue->PushBack(entity);
    }
}

} // namespace Tarv
