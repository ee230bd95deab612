#pragma once
// What a loading screen does before play, so that a benchmark's warm ticks
// do not time what a game otherwise does the first time it meets it.

namespace Tarv {
class EntityPool;
class Galaxy;
} // namespace Tarv

namespace Tarv::BenchKit {

// The meshes the definitions listed are read (as a game start reads them),
// and the debris meshes and landing effects that the definitions name and
// that a game otherwise first asks for mid-game are looked up and read, the
// debris meshes kept by the galaxy for its pieces. A name without a file
// stays looked up. Every entity pool makes its first
// block, which a game otherwise makes at its pool's first entity, and the
// galaxy takes room for as many entities as the pools hold.
void LoadingStep(EntityPool& pool, Galaxy& galaxy);

} // namespace Tarv::BenchKit
