#!/usr/bin/env bash
# Builds dravix (Release, the system's compiler) and runs it on the bundled
# example data; any conversion that fails or does not give the example's
# bytes back stops it with a failure status.
set -euo pipefail
cd "$(dirname "$0")/.."

# Sources compiled in unity units, sixty-four to a unit: the
# headers are then parsed and their inline code optimised once a unit,
# which at -O3 was a fifth of the work at sixteen to a unit and a tenth
# less again at sixty-four than at thirty-two. That each source also
# compiles on its own is the include check's (scripts/include-check.sh).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=64 >/dev/null
cmake --build build --target dravix -j "${DRAVIX_JOBS:-$(nproc)}"

dravix="$PWD/build/dravix"
out="$PWD/build/example-output"
rm -rf "$out" && mkdir -p "$out"

echo "== dravix with no arguments prints its usage (exit status 255):"
"$dravix" || echo "(exit status $?)"

echo "== an unknown type is named (exit status 255):"
"$dravix" sound a b || echo "(exit status $?)"

echo "== a missing source is reported, nothing is written (exit status 1):"
"$dravix" mesh "$out/missing.mesh" "$out/never.mesh" || echo "(exit status $?)"
test ! -e "$out/never.mesh"
echo "no destination was written"

# Converts examples/NAME to binary and back to text, which must give the
# example's bytes again.
round_trip() {
    local type="$1" name="$2" about="$3"
    echo "== $type: examples/$name ($about), text -> binary -> text:"
    "$dravix" "$type" "examples/$name" "$out/$name.bin"
    "$dravix" "$type" "$out/$name.bin" "$out/$name" txt
    cmp "examples/$name" "$out/$name"
    echo "the round trip is exact"
}

round_trip brushes Interface.brushes "one brush of each content kind"
round_trip mesh cube.mesh "a cube with materials and points"
round_trip entity Weapon.entity "a weapon definition: its type alone"
round_trip entity PlanetConnection.entity "a planet connection definition: its type alone"
round_trip entity Formation.entity "a formation definition: its type alone"
round_trip entity Fleet.entity "a fleet definition"
round_trip entity EmpireWindowNode.entity "an empire-window node with its hyperspace icon"
round_trip entity ResearchColdWorldEngineering.entity "a research subject with its modifier tables"
round_trip entity MissionAttackPlanet.entity "a mission definition: attack a planet"
round_trip entity MissionCaptureResources.entity "a mission definition: capture resources"
round_trip entity MissionColonize.entity "a mission definition: colonize"
round_trip entity MissionBuildStarBase.entity "a mission definition: build a star base"
round_trip entity MissionBuildMines.entity "a mission definition: build mines"
round_trip entity MissionExplore.entity "a mission definition: explore"
round_trip entity MissionRaid.entity "a mission definition: raid"
round_trip entity AbilityRepairField.entity "an ability with its level, casting and cost choices"
round_trip entity BuffRepairField.entity "a buff with instant, periodic and over-time actions"
round_trip entity PlanetBonusAncientShipyard.entity "a planet bonus"
round_trip entity CannonShellPlanetary.entity "a cannon shell with its impact and icons"
round_trip entity EntryVehicleColonyPod.entity "an entry vehicle with its physics, in degrees"
round_trip entity DebrisHullFragment.entity "a piece of debris"
round_trip entity SpaceMineProximity.entity "a space mine; its debris meshes and unit sounds are reported as not found"
round_trip entity CapitalShipPioneer.entity "a capital ship with bombs, weapons, squads and values by experience level"
round_trip entity FrigateLancer.entity "a frigate with values and weapons by weapon level"
round_trip entity FighterInterceptor.entity "a fighter"
round_trip entity SquadInterceptor.entity "a squad of those fighters"
round_trip entity StarBaseOutpost.entity "a star base with its upgrade lines and meshes by upgrade level"
round_trip entity StarBaseUpgradeDefenseGrid.entity "a star-base upgrade line of three stages"
round_trip entity PlanetIce.entity "a planet type with its looks, resource asteroids and six upgrade paths"
round_trip entity PlanetModuleHangarDefenseBastion.entity "a hangar defence: squads and weapons, its attack part last"
round_trip entity PlanetModuleWeaponDefenseGauss.entity "a weapon defence: its attack part first"
round_trip entity PlanetModuleShipFactoryFrigates.entity "a ship factory"
round_trip entity PlanetModuleStandardMetalExtractor.entity "a standard module: a metal extractor"
round_trip entity PlanetModuleTradePortBazaar.entity "a trade port with its cargo ships"
round_trip entity PlanetModuleRefineryCrystal.entity "a refinery with its cargo ships"
round_trip entity StarBlueGiant.entity "a star with its skyboxes"
round_trip entity ResourceAsteroidCrystal.entity "a resource asteroid"
round_trip entity PipCloudPlanets.entity "a pip cloud"
round_trip entity QuestTribute.entity "a quest demanding resources, offered to receivers with a credit income"
round_trip entity PlayerThalyn.entity "a race: build pages, a sound for every game event, every HUD skin brush"
round_trip particle ShipExplosion.particle "every emitter shape and affector kind"
