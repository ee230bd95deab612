#pragma once
// Ships placed in a galaxy as its yards deliver them, in any galaxy (the
// scenario kit's, a game's own). Header-only and free of the test
// framework, so the benchmarks place the same ships.

#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IChangeMesh.h"
#include "foundation/math/Vector3.h"
#include "galaxy/Galaxy.h"

#include <cstdint>
#include <string_view>

namespace Tarv::TestKit {

// A new entity of the definition, joining at the next flush; null when
// none is made.
inline Entity* CreateIn(Galaxy& galaxy, std::u16string_view definitionName)
{
    EntityDefName name(definitionName);
    return galaxy.CreateEntity(name);
}

// A ship at the orbit body with its owner and the mesh it qualifies for.
inline Entity* PlaceShipIn(Galaxy& galaxy, std::u16string_view definitionName, Entity& orbitBody,
                           const Vector3& offset, int32_t owner)
{
    Entity* ship = CreateIn(galaxy, definitionName);
    if (!ship)
        return nullptr;
    // Owned before it arrives, so that the players' records file it.
    if (IPlayerOwned* owned = ship->GetIPlayerOwned())
        owned->SetPlayerIndex(owner, false);
    ship->GetISpatialModification()->GetModifiableBasis().position =
        orbitBody.GetISpatial()->GetBasis().position.Offset(offset);
    orbitBody.GetIParent()->AddChild(ship);
    for (IChangeMesh<10>* meshes : {ship->GetCapitalShipChangeMesh(), ship->GetFrigateChangeMesh()}) {
        if (meshes)
            meshes->UpdateMesh();
    }
    return ship;
}

// The ship as it leaves the yard: full hull and shields, and its weapons
// made in the galaxy.
inline void ArmNewShip(Entity& ship)
{
    if (IDamage* damage = ship.GetIDamage())
        damage->RestoreToMaximum();
    if (IWeaponOwner* weapons = ship.GetIWeaponOwner())
        weapons->CreateWeapons();
}

// Placed, armed and joined: in the galaxy with its weapons and abilities.
inline Entity* PlaceBuiltShipIn(Galaxy& galaxy, std::u16string_view definitionName, Entity& orbitBody,
                                const Vector3& offset, int32_t owner)
{
    Entity* ship = PlaceShipIn(galaxy, definitionName, orbitBody, offset, owner);
    if (!ship)
        return nullptr;
    ArmNewShip(*ship);
    galaxy.FlushPendingAdds();
    galaxy.FlushPendingRemovals();
    if (IAbilityContainer* abilities = ship->GetIAbilityContainer())
        abilities->CreateAbilities(true);
    galaxy.FlushPendingAdds();
    galaxy.FlushPendingRemovals();
    return ship;
}

} // namespace Tarv::TestKit
