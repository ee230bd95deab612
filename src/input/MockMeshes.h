#pragma once
// Placeholder meshes for a game run without mesh files: while the setting
// "MeshMock" is on, every mesh the game asks for is a placeholder of radius
// 100 carrying the points the entity code looks up (the hangar and three
// weapons), and no mesh file is read.

namespace Tarv {

// Switches the mesh system to placeholders; nothing switches it back.
void SetUpMockMeshes();
// The game's first step of initialisation: SetUpMockMeshes when the
// setting is on, otherwise nothing. True when it was on.
bool SetUpMockMeshesWhenAsked();

} // namespace Tarv
