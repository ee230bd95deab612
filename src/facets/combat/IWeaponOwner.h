#pragma once
// The facet of an entity that carries weapons. Its weapons are entities
// of their own, made once per owner.

#include "foundation/containers/FixedVector.h"

namespace Tarv {

class Entity;

class IWeaponOwner {
public:
    virtual ~IWeaponOwner() = default;

    static constexpr int32_t kMaxWeapons = 3;
    using WeaponList = FixedVector<Entity*, kMaxWeapons>;

    virtual void CreateWeapons() = 0;
    virtual WeaponList& GetWeapons() = 0;
};

} // namespace Tarv
