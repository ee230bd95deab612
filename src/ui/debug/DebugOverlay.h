#pragma once
// The two per-frame routines that give the debug menus their effect:
//
// - RunDebugMenuActions, once a frame from the game's update: carries out
//   the engine menu's one-shot triggers on the selection and turns each
//   off again;
// - DrawDebugOverlay, once a drawn frame: for every switch of the game
//   debug menu that is on, its page of debug text; then closes the
//   rendering dumps opened since the last pass and draws the engine menu.
//
// Pages are lines of debug text drawn at their screen point and corner
// (DebugTextRender.h); the entity ids and planet names stand on the icons
// the main view placed this frame. The 3-D marker pages whose drawings
// this build does not hold draw nothing.

namespace Tarv {

class GameDebugMenu;
class QORClient;

void RunDebugMenuActions(GameDebugMenu& menu);
// The lobby client, when there is one, fills the network page's first line.
void DrawDebugOverlay(GameDebugMenu& menu, const QORClient* lobby = nullptr);

} // namespace Tarv
