#pragma once
// The table of the galaxy's systems, one row a system in the order of its
// first pass, and the galaxy's one holder of them: it makes each system
// (from the galaxy when the system takes it), finds the system that runs a
// pass and the one that holds a block of the saved section, and visits them
// all in the table's order.
//
// A new system is its own file (a GalaxySystem, GalaxySystem.h) and its row
// in GalaxySystemTable; its passes and its block are already values of
// GalaxyPass and GalaxyBlock, in their places in the schedule and the saved
// section.

#include "galaxy/systems/AIUpdateSystem.h"
#include "galaxy/systems/AntiMatterSystem.h"
#include "galaxy/systems/CannonShellSystem.h"
#include "galaxy/systems/CapitalShipSystem.h"
#include "galaxy/systems/CargoSystem.h"
#include "galaxy/systems/DamageSystem.h"
#include "galaxy/systems/DebrisSystem.h"
#include "galaxy/systems/DynamicsSystem.h"
#include "galaxy/systems/FrigateSystem.h"
#include "galaxy/systems/GalaxySystem.h"
#include "galaxy/systems/OrbitSystem.h"
#include "galaxy/systems/PeriodicSystems.h"
#include "galaxy/systems/PlanetSystem.h"
#include "galaxy/systems/SensorSystem.h"
#include "galaxy/systems/SpaceMineSystem.h"
#include "galaxy/systems/SquadSystem.h"
#include "galaxy/systems/StarBaseSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace Tarv {

class Archivable;
class GalaxySystemHost;

template <class... Systems>
struct GalaxySystemList {};

// The systems, in the order of their first passes.
using GalaxySystemTable = GalaxySystemList<
    SensorSystem,
    CapitalShipSystem,
    OrbitSystem,
    PlanetSystem,
    AIUpdateSystem,
    SpaceMineSystem,
    StarBaseSystem,
    SquadSystem,
    FrigateSystem,
    DamageSystem,
    DynamicsSystem,
    AntiMatterSystem,
    CannonShellSystem,
    CargoSystem,
    DebrisSystem,
    PlanetModuleSystem>;

template <class List>
class GalaxySystemsOf;

template <class... Systems>
class GalaxySystemsOf<GalaxySystemList<Systems...>> {
public:
    explicit GalaxySystemsOf(GalaxySystemHost& galaxy) : systems_(galaxy)
    {
        (Enlist(Get<Systems>()), ...);
    }
    GalaxySystemsOf(const GalaxySystemsOf&) = delete;
    GalaxySystemsOf& operator=(const GalaxySystemsOf&) = delete;

    template <class System>
    System& Get() const
    {
        return *static_cast<const Held<System>&>(systems_).system;
    }
    // The system that runs the pass; null for a pass no system runs.
    GalaxySystem* RunnerOf(GalaxyPass pass) const { return runners_[static_cast<size_t>(pass)]; }
    // The system's block of that name; null for a block no system holds.
    Archivable* BlockOf(GalaxyBlock block) const { return blocks_[static_cast<size_t>(block)]; }
    // Each system, in the table's order.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        (visit(static_cast<GalaxySystem&>(Get<Systems>())), ...);
    }

private:
    static_assert((std::is_base_of_v<GalaxySystem, Systems> && ...));

    // How many of the systems run the pass, and how many hold the block.
    static constexpr int32_t RunnersOf(GalaxyPass pass)
    {
        int32_t count = 0;
        ((count += static_cast<int32_t>(std::count(Systems::kPasses.begin(), Systems::kPasses.end(), pass))), ...);
        return count;
    }
    template <class System>
    static constexpr bool Holds(GalaxyBlock block)
    {
        if constexpr (requires { System::kBlock; })
            return System::kBlock == block;
        else
            return false;
    }
    static constexpr bool EachAtMostOnce()
    {
        for (int32_t pass = 0; pass < kGalaxyPassCount; ++pass) {
            if (RunnersOf(static_cast<GalaxyPass>(pass)) > 1)
                return false;
        }
        for (int32_t block = 0; block < kGalaxyBlockCount; ++block) {
            if ((static_cast<int32_t>(Holds<Systems>(static_cast<GalaxyBlock>(block))) + ...) > 1)
                return false;
        }
        return true;
    }
    static_assert(EachAtMostOnce(), "a pass or a block of two systems");

    template <class System>
    static System* Make(GalaxySystemHost& galaxy)
    {
        if constexpr (std::is_constructible_v<System, GalaxySystemHost&>)
            return new System(galaxy);
        else
            return new System();
    }
    template <class System>
    void Enlist(System& system)
    {
        for (const GalaxyPass pass : System::kPasses)
            runners_[static_cast<size_t>(pass)] = &system;
        if constexpr (requires { System::kBlock; })
            blocks_[static_cast<size_t>(System::kBlock)] = &system;
    }

    // Each system is made on the heap and held by a base of its own: a
    // tuple of unique_ptrs cost every file that includes the galaxy about
    // half a second of compiling, to instantiate it.
    template <class System>
    struct Held {
        explicit Held(System* made) : system(made) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { delete system; }
        System* const system;
    };
    // The systems are made in the table's order.
    struct AllHeld : Held<Systems>... {
        explicit AllHeld(GalaxySystemHost& galaxy) : Held<Systems>(Make<Systems>(galaxy))... {}
    };

    AllHeld systems_;
    std::array<GalaxySystem*, kGalaxyPassCount> runners_{};
    std::array<Archivable*, kGalaxyBlockCount> blocks_{};
};

using GalaxySystems = GalaxySystemsOf<GalaxySystemTable>;

} // namespace Tarv
