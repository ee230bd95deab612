/*
 * Picks the right or forward row of the orientation matrix for a weapon bank and negates it for
 * the opposite side, so the result is as long as that row.
 */
#include "facets/combat/WeaponBankDirection.h"

namespace Tarv {

namespace {

constexpr int32_t kRightRow = 0;
constexpr int32_t kForwardRow = 2;

} // namespace

Vector3 GetWeaponBankDirection(WeaponBank bank, const GalaxyBasis& basis)
{
    const Matrix3& axes = basis.orientation;
    switch (bank) {
    case WeaponBank::FRONT: return axes.Row(kForwardRow);
    case WeaponBank::BACK: return -axes.Row(kForwardRow);
    case WeaponBank::LEFT: return -axes.Row(kRightRow);
    case WeaponBank::RIGHT: return axes.Row(kRightRow);
    default: return Vector3{};
    }
}

} // namespace Tarv
