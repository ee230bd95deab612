#pragma once
// The refinery facet of the refinery module: cargo ships fly between the
// extractors it refines for and the refinery, and their share of their
// maximum scales what it refines. The owner's economy keeps the extractor
// list (its refinery links).

#include "facets/FacetState.h"
#include "facets/trade/CargoShipController.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Archive;
class CargoShipControllerDef;
class Entity;
enum class ResourceType : int32_t;

class IRefinery : public ArchivedFacetState<IRefinery> {
public:
    IRefinery(const CargoShipControllerDef& definition, Entity& owner)
        : definition_(definition), owner_(owner), controller_(definition, owner)
    {
    }
    IRefinery(const IRefinery&) = delete;
    IRefinery& operator=(const IRefinery&) = delete;
    virtual ~IRefinery() = default;

    // After the references of a load are resolved: the controller's check,
    // and the extractor list keeps only planet modules, each once.
    void FinishLoad();

    // A ship when below the maximum and due.
    void TrySpawnCargoShip(CargoShipSpawner& spawner);
    // Per second: the extractors' refinery rates of the resource (shared
    // among the refineries an asteroid feeds beyond its maximum), x the
    // ships' share, the owner's cargo capacity and the income speed.
    float GetRefineryIncome(ResourceType resource) const;

    const CargoShipControllerDef& GetDefinition() const { return definition_; }
    Entity& GetOwner() const { return owner_; }
    CargoShipController& GetController() { return controller_; }
    const CargoShipController& GetController() const { return controller_; }

    EntityList resourceExtractors;

private:
    friend ArchivedFacetState<IRefinery>;
    // The controller's block, then "resourceExtractors".
    template <class Fields>
    void ArchiveState(Fields& fields);

    const CargoShipControllerDef& definition_;
    Entity& owner_;
    CargoShipController controller_;
};

} // namespace Tarv
