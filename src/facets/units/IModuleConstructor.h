#pragma once
// The facet of frigates that build orbital modules: the planet they are
// building at. The frigate class says whether the ship is one of them.

#include "facets/FacetState.h"

namespace Tarv {

class Entity;

class IModuleConstructor : public ArchivedFacetState<IModuleConstructor> {
public:
    explicit IModuleConstructor(Entity& owner) : owner_(owner) {}
    IModuleConstructor(const IModuleConstructor&) = delete;
    IModuleConstructor& operator=(const IModuleConstructor&) = delete;
    virtual ~IModuleConstructor() = default;

    // The frigate's definition lists the role "ModuleConstructor".
    virtual bool IsModuleConstructor() const = 0;

    Entity& Owner() const { return owner_; }

    // Null while it builds nowhere.
    Entity* targetPlanet = nullptr;

private:
    friend ArchivedFacetState<IModuleConstructor>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity& owner_;
};

// A cargo ship, or a ship that builds modules.
bool IsCargoOrConstructorShip(const Entity* entity);
// What automatic casts pass over: a cargo ship, or a module constructor
// while it builds somewhere.
bool IsNonCombatShipAtWork(const Entity& entity);

} // namespace Tarv
