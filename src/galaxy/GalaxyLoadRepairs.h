#pragma once
// The repairs a loaded galaxy gets before it runs: saved state is outside
// data, so values the simulation cannot run on are replaced, and links
// between entities that only one side names are dropped. The galaxy calls
// them in its load fix-ups, each at its place.

namespace Tarv {

class EntityGalaxyCallback;

// Each position that is no finite number is reported and the entity stands
// at its sector's origin; each orientation with a row whose squared length
// is no finite number (a turn would make it so) is reported and the entity
// faces along the axes; false when there was one.
bool TakeFiniteBasesOnly(EntityGalaxyCallback& galaxy);
// Each hull that is no finite number is reported and made whole (after the
// research and buffs are known, which the full hull depends on); false
// when there was one.
bool TakeFiniteHullsOnly(EntityGalaxyCallback& galaxy);
// What a holder names that could leave without the holder hearing of it is
// forgotten: move and order queues, attack targets, buffs' names, rally
// points and ability targets each keep only what their removal notices
// reach (the dying's too, which are summed and saved as well); entry
// vehicles, cannon shells, module constructors and bombers keep a target
// planet, and raids a planet to return to, only while it is a planet.
void ForgetNamesNoLeavingReaches(EntityGalaxyCallback& galaxy);
// Fleets and formations keep only the members that name them back.
void DropMissingGroupMembers(EntityGalaxyCallback& galaxy);
// Missions and their ships keep only the links both sides name.
void DropMalformedMissionLinks(EntityGalaxyCallback& galaxy);
// A resource asteroid hears of its extractor's leaving through the planet
// that lists it: one no planet lists names no extractor.
void ForgetExtractorsNoPlanetHears(EntityGalaxyCallback& galaxy);
// A buff or ability whose owner does not hold it leaves the galaxy.
void DropOrphanedBuffsAndAbilities(EntityGalaxyCallback& galaxy);
// So does a weapon, once the owners have bound the weapons they hold.
void DropOrphanedWeapons(EntityGalaxyCallback& galaxy);

} // namespace Tarv
