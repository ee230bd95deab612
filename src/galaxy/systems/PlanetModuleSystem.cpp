// The planet-module system's step (declared with the periodic systems).

#include "entity/model/Entity.h"
#include "facets/EntityLife.h"
#include "facets/IScuttle.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IAutoRotate.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/trade/CargoShipSpawning.h"
#include "galaxy/systems/GalaxySystemHost.h"
#include "galaxy/systems/PeriodicSystems.h"

namespace Tarv {

namespace {

// Turns the module toward what its attacker is after.
void TurnToTarget(Entity& module, IAutoRotate& rotate, float dt, float speed)
{
    const IAttacker* attacker = module.GetIAttacker();
    if (!attacker || !CanEntityAttack(&module))
        return;
    // With no target, or one without a spatial facet, the module keeps its facing.
    const Entity* target = attacker->GetCurrentTarget();
    const ISpatial* place = target ? target->GetISpatial() : nullptr;
    if (place)
        rotate.RotateTowardsPosition(dt, place->GetBasis().position, speed);
}

} // namespace

void PlanetModuleSystem::Update()
{
    if (!IsDue())
        return;
    for (Entity* module : modules) {
        // A module without this facet is not stepped here at all. The scuttle call below stands
        // outside the test, so it also runs for modules that are dead or still being built.
        const IBuildOverTime* construction = module->GetIBuildOverTime();
        if (construction && IsEntityAlive(*module) && construction->IsConstructionFinished())
            StepModule(*module, kTimeStep);
        if (IScuttle* scuttle = module->GetIScuttle())
            scuttle->Update();
    }
}

void PlanetModuleSystem::StepModule(Entity& module, float dt)
{
    // Mesh and build effects come before the operational test, so a module that has stopped
    // working still refreshes both.
    if (IChangeMesh<10>* meshes = module.GetPlanetModuleChangeMesh())
        meshes->UpdateMesh();
    const IPlanetModule* facet = module.GetIPlanetModule();
    IAutoRotate* rotate = module.GetIAutoRotate();
    // A factory's build effects run while it builds a ship.
    if (IBuildEffectHolder* effects = module.GetIBuildEffectHolder())
        effects->Update();
    // Everything after this, cargo ships included, needs a working module that also has an
    // auto-rotate facet.
    if (!facet || !facet->IsOperational() || !rotate)
        return;
    const IAutoRotateDef& turning = rotate->GetAutoRotateDefinition();
    const float speed = turning.angularSpeed.radians;
    // The three turns do not exclude each other: one step may turn to the target, then relative to
    // the planet, then about the axis.
    TurnToTarget(module, *rotate, dt, speed);
    // Turning to face an ability's target joins with the abilities' facing
    // rule.
    if (Entity* planet = facet->GetModulePlanet())
        rotate->RotateRelativeToOrbitBody(*planet, dt);
    if (turning.rotateConstantly) {
        // The axis is the third row of the module's orientation, read only now, after the turns
        // above have had their chance to change it.
        if (ISpatialModification* place = module.GetISpatialModification())
            rotate->RotateConstantly(dt, place->GetModifiableBasis().orientation.Row(2), speed);
    }
    SpawnCargoShipsAt(module, facet->GetModulePlanet());
}

void PlanetModuleSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    // The pass's frame is ignored because Update asks the game clock itself, so a call on a frame
    // that is not due does nothing.
    Update();
}

void PlanetModuleSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetIPlanetModule())
        modules.PushBack(&entity);
}

void PlanetModuleSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool fullRemoval)
{
    // After a removal that is not full the module stays listed, and Update goes on walking it. The
    // facet must still be there at full removal, or the entry would remain.
    if (fullRemoval && entity.GetIPlanetModule())
        modules.Erase(&entity);
}

} // namespace Tarv
