#!/usr/bin/env bash
# Builds dravix (Release) and runs it on the bundled example data.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target dravix

dravix="$PWD/build/dravix"
out="$PWD/build/example-output"
rm -rf "$out" && mkdir -p "$out"

echo "== dravix with no arguments prints its usage (exit status 255):"
"$dravix" || echo "(exit status $?)"

echo "== an unknown type is named (exit status 255):"
"$dravix" sound a b || echo " (exit status $?)"

echo "== a missing source is reported, nothing is written (exit status 1):"
"$dravix" mesh "$out/missing.mesh" "$out/never.mesh" || echo "(exit status $?)"
test ! -e "$out/never.mesh" && echo "no destination was written"

echo "== brushes: examples/Interface.brushes (one brush of each content kind), text -> binary -> text:"
"$dravix" brushes examples/Interface.brushes "$out/Interface.brushes.bin"
"$dravix" brushes "$out/Interface.brushes.bin" "$out/Interface.brushes" txt
cmp examples/Interface.brushes "$out/Interface.brushes" && echo "the round trip is exact"

echo "== mesh: examples/cube.mesh (a cube with materials and points), text -> binary -> text:"
"$dravix" mesh examples/cube.mesh "$out/cube.mesh.bin"
"$dravix" mesh "$out/cube.mesh.bin" "$out/cube.mesh" txt
cmp examples/cube.mesh "$out/cube.mesh" && echo "the round trip is exact"

echo "== entity: examples/Fleet.entity (a fleet definition), text -> binary -> text:"
"$dravix" entity examples/Fleet.entity "$out/Fleet.entity.bin"
"$dravix" entity "$out/Fleet.entity.bin" "$out/Fleet.entity" txt
cmp examples/Fleet.entity "$out/Fleet.entity" && echo "the round trip is exact"

echo "== particle: examples/ShipExplosion.particle (every emitter shape and affector kind), text -> binary -> text:"
"$dravix" particle examples/ShipExplosion.particle "$out/ShipExplosion.particle.bin"
"$dravix" particle "$out/ShipExplosion.particle.bin" "$out/ShipExplosion.particle" txt
cmp examples/ShipExplosion.particle "$out/ShipExplosion.particle" && echo "the round trip is exact"
