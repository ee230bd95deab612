#pragma once
// What buffs ask of construction: whether an entity is still being built,
// and the over-time step by which a constructor's ability builds a planet
// module, paying a share of its price as it goes.

namespace Tarv {

class BuffOverTimeAction;
class Entity;
struct BuffOverTimeContext;

bool IsEntityUnderConstruction(const Entity& entity);
// DoModuleConstruction: only on a module whose construction can go on.
void PerformModuleConstruction(const BuffOverTimeAction& action, const BuffOverTimeContext& context);

} // namespace Tarv
