#pragma once
// The players' star bases at an orbit body as culture sources, answered
// from each player's record of the body and the star bases' upgrades
// (facets/planets/culture/CultureSourceCallback.h); installed by the
// galaxy.

namespace Tarv {

void InstallStarBaseCultureSources();

} // namespace Tarv
