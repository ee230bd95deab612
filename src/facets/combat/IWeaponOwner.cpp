/*
 * Makes and holds the weapon entities of an armed entity, sorts the named points of its mesh by
 * weapon and bank, and lets the weapons fire in turn. Creating, adopting and binding keep a
 * weapon's place in weapons_ equal to its index in the definition, which is also the first index
 * into points_. A new owner goes through CreateWeapons; a loaded one has its weapon references
 * read first and then needs BindWeaponStates to join them to the definition and rebuild the
 * points, which are not saved. The weapons call back for their points, multipliers and muzzle
 * offsets while they fire.
 */
#include "facets/combat/IWeaponOwner.h"

#include "archive/CheckSumFields.h"
#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyBasis.h"
#include "facets/combat/WeaponBankDirection.h"
#include "media/mesh/Mesh.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace Tarv {

namespace {

// The definition the weapon entities are made from.
constexpr std::u16string_view kWeaponDefinitionName = u"Weapon";
constexpr std::u16string_view kWeaponPointPrefix = u"Weapon-";

// The bank directions in a mesh's own frame.
Vector3 MeshBankDirection(int32_t bank)
{
    GalaxyBasis identity;
    return GetWeaponBankDirection(static_cast<WeaponBank>(bank), identity);
}

// Both vectors must have unit length. The angle is measured from the middle of the bank, so the
// arc is a half-width, and its very edge still counts as inside.
bool IsInArc(const Vector3& bankDirection, const Vector3& direction)
{
    return Acos(ClampedDot(bankDirection, direction)) <= kWeaponBankArc;
}

// The weapon index a point name gives: -1 for no number, -2 for a
// negative one.
int32_t ParseWeaponIndex(std::u16string_view text)
{
    if (text.empty())
        return -1;
    if (text.front() == u'-')
        return -2;
    int32_t index = 0;
    // Reading stops at the first character that is no digit, so "2-1" gives 2.
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        // The cap keeps a long row of digits from overflowing: the largest value before it is
        // applied is 1000000 * 10 + 9, which fits.
        index = std::min(index * 10 + (c - u'0'), 1000000);
    }
    return index;
}

} // namespace

Vector3 GetDirectionTo(const Entity& from, const Entity& to)
{
    return NormalizedVector3(GetEntityOffset(from, to));
}

// The entity must have an ISpatial, which is read unchecked. The direction has to be a unit vector
// in the same frame as the entity's basis, as GetDirectionTo gives it.
float GetAngleToBank(const Entity& entity, WeaponBank bank, const Vector3& direction)
{
    const Vector3 side = GetWeaponBankDirection(bank, entity.GetISpatial()->GetBasis());
    return Acos(ClampedDot(side, direction));
}

bool IsDirectionInBank(const Entity& entity, WeaponBank bank, const Vector3& direction)
{
    return GetAngleToBank(entity, bank, direction) <= kWeaponBankArc;
}

void IWeaponOwner::CreateWeapons()
{
    // Without a galaxy the owner stays unmarked, so a later call can still create the weapons.
    if (isSetup_ || !owner_.galaxy)
        return;
    // Set before the loop, so a creation that fails is not tried again by the next call.
    isSetup_ = true;
    const IWeaponOwnerDefinition& definition = GetWeaponOwnerDefinition();
    for (int32_t i = 0; i < definition.weapons.Count(); ++i) {
        EntityDefName name(kWeaponDefinitionName);
        Entity* weapon = owner_.galaxy->CreateEntity(name);
        IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        // Stops here and does not skip on, as a gap would put later weapons at a place in the list
        // that differs from their index.
        if (!facet)
            break;
        facet->Init(definition.weapons[i], i, owner_);
        weapons_.PushBack(weapon);
    }
    SetupWeaponPointsFromMesh();
}

// Gives an existing weapon entity the next free index of the definition, and ignores it when it
// has no weapon facet or the definition has no index left. The mesh points are not set up here.
void IWeaponOwner::AdoptWeapon(Entity* weapon)
{
    const IWeaponOwnerDefinition& definition = GetWeaponOwnerDefinition();
    IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
    const int32_t index = weapons_.Count();
    if (!facet || index >= definition.weapons.Count())
        return;
    facet->Init(definition.weapons[index], index, owner_);
    weapons_.PushBack(weapon);
    isSetup_ = true;
}

// Without queueRemoval the entities live on and merely leave the list. isSetup_ keeps its value,
// so CreateWeapons does not refill the list of an owner already set up.
void IWeaponOwner::DestroyWeapons(bool queueRemoval)
{
    for (Entity* weapon : weapons_) {
        if (weapon && queueRemoval && owner_.galaxy)
            owner_.galaxy->QueueEntityRemoval(weapon);
    }
    weapons_.Clear();
}

// Closes the gap in place and keeps the order of the others; a weapon that is not in the list
// changes nothing.
void IWeaponOwner::ForgetWeapon(const Entity* weapon)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < weapons_.Count(); ++i) {
        if (weapons_[i] != weapon)
            weapons_[kept++] = weapons_[i];
    }
    weapons_.SetCount(kept);
}

void IWeaponOwner::BindWeaponStates()
{
    const IWeaponOwnerDefinition& definition = GetWeaponOwnerDefinition();
    // A saved weapon that names no weapon entity, or more weapons than the
    // definition has, are dropped.
    int32_t kept = 0;
    for (int32_t i = 0; i < weapons_.Count(); ++i) {
        Entity* weapon = weapons_[i];
        IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        // Also drops a weapon that names another owner. The rest close up: a list of A, null, B
        // binds A to definition 0 and B to definition 1. Since kept never exceeds i, no unread
        // entry is overwritten.
        if (!facet || kept >= definition.weapons.Count() || facet->GetOwner() != &owner_)
            continue;
        facet->Bind(definition.weapons[kept], kept);
        weapons_[kept++] = weapon;
    }
    weapons_.SetCount(kept);
    // The weapons may have new definitions while the list and the inputs still compare equal, so
    // the kept total has to go.
    keptDamage_.stamp.Forget();
    SetupWeaponPointsFromMesh();
}

// Starts from empty points, so it can be run again. An entity without a mesh ends with no points
// at all, not even default ones.
void IWeaponOwner::SetupWeaponPointsFromMesh()
{
    points_ = {};
    const Mesh* mesh = GetWeaponMesh();
    if (!mesh)
        return;
    const IWeaponOwnerDefinition& definition = GetWeaponOwnerDefinition();
    const int32_t weaponCount = definition.weapons.Count();
    const auto& meshPoints = mesh->data.points;
    for (int32_t p = 0; p < meshPoints.Count(); ++p) {
        const std::u16string_view name = meshPoints[p].dataString.View();
        if (name.substr(0, kWeaponPointPrefix.size()) != kWeaponPointPrefix)
            continue;
        const int32_t weapon = ParseWeaponIndex(name.substr(kWeaponPointPrefix.size()));
        if (weapon == -1) {
            ReportError(u"Invalid Mesh Point Data String Found by IWeapon (No Weapon Index?):  '%s'\n", name);
            continue;
        }
        if (weapon == -2) {
            ReportError(u"Invalid Mesh Point Data String Found by IWeapon (Weapon Index < 0?):  '%s'\n", name);
            continue;
        }
        // points_ is indexed with this number below, so an index the definition does not have must
        // stop here.
        if (weapon >= weaponCount) {
            ReportError(u"Invalid Mesh Point Data String Found by IWeapon (Weapon Index Out of Bounds)\n\nMesh = "
                        u"%s\nMeshPointString = '%s'\nParsed Weapon Index = %d\nMax Weapon Index = %d\n",
                        mesh->data.fileName.View(), name, weapon, weaponCount);
            continue;
        }
        const Vector3 facing = meshPoints[p].orientation.Row(2);
        bool placed = false;
        // Does not stop at the first match: where the arcs of two banks meet or overlap, the point
        // joins both.
        for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
            if (!IsInArc(MeshBankDirection(bank), facing))
                continue;
            placed = true;
            // A full bank leaves the point out with a report, but the point still counts as placed
            // and does not raise the second error below.
            if (!points_[weapon][bank].meshPoints.PushBack(p))
                ReportError(u"Too many weapon points for weapon %d in WeaponBank::%s in mesh '%s'.\n", weapon,
                            EnumName(static_cast<WeaponBank>(bank)), mesh->data.fileName.View());
        }
        if (!placed)
            ReportError(u"IWeapon Mesh Point Data doesn't fit into any WeaponBanks.\n");
    }
    // The points keep the mesh's order, a stable order of its own.
    for (int32_t weapon = 0; weapon < weaponCount; ++weapon) {
        for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
            BankPoints& points = points_[weapon][bank];
            // Marks a bank that has damage but no point in the mesh; GetMuzzleOffset answers for
            // such a bank with the centre of the mesh.
            points.hasDefaultPoint = points.meshPoints.Count() == 0 &&
                                     definition.weapons[weapon].GetDamagePerBank(static_cast<WeaponBank>(bank)) > 0.0f;
        }
    }
}

// An index out of range gets a shared empty entry, static so that the reference stays valid. The
// limit is the room in points_, not the number of weapons held.
const IWeaponOwner::BankPoints& IWeaponOwner::GetBankPoints(int32_t weaponIndex, WeaponBank bank) const
{
    static const BankPoints kNone;
    const auto side = static_cast<int32_t>(bank);
    if (weaponIndex < 0 || weaponIndex >= kMaxWeapons || side < 0 || side >= kWeaponBankCount)
        return kNone;
    return points_[weaponIndex][side];
}

Vector3 IWeaponOwner::GetMuzzleOffset(int32_t weaponIndex, WeaponBank bank, int32_t point) const
{
    const Mesh* mesh = GetWeaponMesh();
    if (!mesh)
        return {};
    const BankPoints& points = GetBankPoints(weaponIndex, bank);
    // The point counts within the bank, and the bank's list turns it into the index of the point
    // in the mesh.
    if (point >= 0 && point < points.meshPoints.Count())
        return mesh->data.PointOrDefault(points.meshPoints[point]).position;
    return mesh->data.extentsCenter;
}

void IWeaponOwner::FireWeapons(const BankTargetLists& targets, const Entity* commandedTarget)
{
    if (AreBuffWeaponsDisabled(owner_))
        return;
    for (Entity* weapon : weapons_) {
        IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        // The first weapon to shoot at the commanded target ends the round, and the weapons after
        // it do not fire in this call.
        if (facet && facet->Fire(targets, commandedTarget)) {
            MayLoseUserTarget();
            break;
        }
    }
}

// Acts only on a target the user has set, and drops it with the summed chance of the target's
// buffs: a sum of 0.25 clears it in about one of four calls.
void IWeaponOwner::MayLoseUserTarget()
{
    IAttacker* attacker = owner_.GetIAttacker();
    Entity* target = attacker && attacker->userTarget ? attacker->GetCurrentTarget() : nullptr;
    // A target's buffs may turn the attacker's attention away from it.
    if (!target || !HasBuffContainer(*target))
        return;
    const float chance =
        GetBuffModifierSum(*target, BuffEntityModifierType::ChanceToChangeAttackerTargetAsDamageTarget);
    // The number is drawn even at a chance of 0, so a change that skips the draw would shift the
    // shared random sequence.
    if (GetCore().SynchronisedRandom().NextFloat() < chance)
        attacker->SetUserTarget(nullptr);
}

bool IWeaponOwner::CanAnyWeaponFireAt(const Entity* target) const
{
    return std::any_of(weapons_.begin(), weapons_.end(), [&](const Entity* weapon) {
        const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        return facet && facet->CanFireAt(target);
    });
}

// Compares the multipliers bit by bit, so a NaN equals itself and does not force a new sum at each
// call. In turn 0.0 and -0.0 count as different, which costs one more sum at worst.
bool IWeaponOwner::DamageInputs::operator==(const DamageInputs& other) const
{
    return buffs == other.buffs &&
           std::equal(multipliers.begin(), multipliers.end(), other.multipliers.begin(), [](float a, float b) {
               return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
           });
}

// Gathers what the weapons' damage per second takes from this owner besides research, which the
// stamp covers.
IWeaponOwner::DamageInputs IWeaponOwner::CurrentDamageInputs() const
{
    DamageInputs inputs;
    inputs.buffs = GetBuffSumsStamp(owner_);
    inputs.multipliers[0] = GetCooldownMultiplier();
    inputs.multipliers[1] = GetDamageMultiplier();
    return inputs;
}

float IWeaponOwner::SumDamagePerSecond() const
{
    float total = 0.0f;
    for (const Entity* weapon : weapons_) {
        if (const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr)
            total += facet->GetDamagePerSecond();
    }
    return total;
}

float IWeaponOwner::GetTotalDamagePerSecond() const
{
    KeptDamagePerSecond& kept = keptDamage_;
    const bool researchHolds = kept.stamp.Holds(&owner_);
    const DamageInputs inputs = CurrentDamageInputs();
    // The kept total is reused only while the stamp holds and the inputs and the list of weapons,
    // order included, are unchanged.
    if (researchHolds && inputs == kept.inputs && std::equal(weapons_.begin(), weapons_.end(), kept.weapons.begin(),
                                                              kept.weapons.end()))
        return kept.total;
    kept.inputs = inputs;
    kept.weapons = weapons_;
    kept.total = SumDamagePerSecond();
    // A weapon of another owner takes its research and buffs from there, which neither the stamp
    // nor the inputs here follow. The stamp is then dropped, so the next call sums anew.
    const bool ownWeapons = std::all_of(weapons_.begin(), weapons_.end(), [this](const Entity* weapon) {
        const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        return !facet || facet->GetOwner() == &owner_;
    });
    if (!ownWeapons)
        kept.stamp.Forget();
    return kept.total;
}

// An index outside the list, such as -1, or an empty place gives a range of 0.
float IWeaponOwner::GetRangeWeaponRange() const
{
    const int32_t index = GetWeaponOwnerDefinition().weaponIndexForRange;
    if (index < 0 || index >= weapons_.Count() || !weapons_[index])
        return 0.0f;
    const IWeapon* facet = weapons_[index]->GetIWeapon();
    return facet ? facet->GetRange() : 0.0f;
}

// Tests distance alone; the banks' arcs play no part, unlike in CanAnyWeaponFireAt.
bool IWeaponOwner::IsTargetInRangeWeaponRange(const Entity& target) const
{
    return target.GetISpatial() && GetEntityDistance(owner_, target, true) <= GetRangeWeaponRange();
}

// Asks just for weapons in the list, as points_ is filled from the definition and may hold points
// for a weapon that was never created.
bool IWeaponOwner::BankHasPoints(WeaponBank bank) const
{
    for (int32_t weapon = 0; weapon < weapons_.Count(); ++weapon) {
        if (GetBankPoints(weapon, bank).Count() > 0)
            return true;
    }
    return false;
}

bool IWeaponOwner::IsAnyBankCoolingDown() const
{
    return std::any_of(weapons_.begin(), weapons_.end(), [](const Entity* weapon) {
        const IWeapon* facet = weapon ? weapon->GetIWeapon() : nullptr;
        return facet && facet->IsBankCoolingDown();
    });
}

template <class Fields>
void IWeaponOwner::ArchiveState(Fields& fields)
{
    int32_t count = weapons_.Count();
    fields(u"NumWeapons", count);
    // A checksum takes the count alone.
    if constexpr (!Fields::kSumming)
        ArchiveWeapons(fields, count);
}

// Reading and writing must keep the same order: the count, the weapon references, then IsSetup.
// Reading restores references only; the weapons are bound afterwards by BindWeaponStates.
template <class Fields>
void IWeaponOwner::ArchiveWeapons(Fields& fields, int32_t count)
{
    Archive& archive = fields.GetArchive();
    if constexpr (Fields::kReading) {
        // Weapons past the room are read to stay in step, their references
        // set aside.
        weapons_.Clear();
        const int32_t stored = CheckArchivedCount(archive, u"NumWeapons", count, kMaxWeapons);
        ReadListItems(archive, u"NumWeapons", stored, [this, &archive](int32_t) {
            // AppendSlot gives null once the list is full, and the reference is then read into a
            // local to move the archive on.
            if (Entity** slot = weapons_.AppendSlot())
                return TakeBackIfAbsent(archive, weapons_, ReadEntityReference(archive, u"Weapon", *slot));
            const EntityUIDMapSetAside setAside;
            Entity* dropped = nullptr;
            return ReadEntityReference(archive, u"Weapon", dropped);
        });
    } else {
        for (Entity*& weapon : weapons_)
            ArchiveEntityReference(fields, u"Weapon", weapon);
    }
    // Once loaded as true, it keeps CreateWeapons from making a second set beside the saved
    // weapons.
    fields(u"IsSetup", isSetup_);
}

TARV_SUMMED_STATE(IWeaponOwner)

int32_t GetWeaponCount(const Entity& entity)
{
    const IWeaponOwner* facet = entity.GetIWeaponOwner();
    return facet ? facet->Weapons().Count() : 0;
}

} // namespace Tarv
