#pragma once
// The galaxy as one section of a saved game, under "galaxy". Reading makes
// a fresh reference map (or keeps the one a reader of the sections ahead of
// it made), reads the section, fills every entity reference,
// lets the galaxy finish its load and drops the map; the saved game reads
// its other sections around this (and a reader of more sections that hold
// references keeps the map open across them the same way).

#include <string_view>

namespace Tarv {

class Archive;
class Galaxy;

inline constexpr std::u16string_view kGalaxySectionLabel = u"galaxy";

void WriteGalaxySection(Archive& archive, Galaxy& galaxy);
// False when the archive had no galaxy section, could not be read in step
// to its end, or held a galaxy that was not whole (Galaxy::LastReadWasWhole);
// the galaxy keeps what was read.
bool ReadGalaxySection(Archive& archive, Galaxy& galaxy);

// The steps after the section is read: references resolved, then the
// galaxy's load fix-ups in their order.
void FinishGalaxyLoad(Galaxy& galaxy);

} // namespace Tarv
