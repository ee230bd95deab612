#pragma once
// Facts about the user's desktop that settings take their defaults from.
// This build runs without a desktop session, so each answers the usual
// value.

namespace Tarv::Platform {

// Whether the user has swapped the primary and secondary mouse buttons.
bool AreMouseButtonsSwapped();

} // namespace Tarv::Platform
