#pragma once
// A particle simulation named in an entity or effect definition. Only the
// name is stored (at most 256 characters); the definition is found by that
// name when an effect starts, so a reference always follows its current
// name and the loaded particle files.

#include "archive/ArchivedName.h"

namespace Tarv {

class ParticleSimulationDefinition;

class ParticleSimulationDefinitionRef final : public ArchivedName<256> {
public:
    using ArchivedName::ArchivedName;

    // The definition of the name, found (or loaded) in the definition
    // cache on every call; null for an empty name.
    ParticleSimulationDefinition* Get();

    // The definition last found for the name; not owned.
    ParticleSimulationDefinition* definition = nullptr;
};

} // namespace Tarv
