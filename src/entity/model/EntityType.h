#pragma once
// The entity types: the value of "entityType", the key at the head of every
// entity definition file, which decides the definition class that reads the
// rest of the file and the entity class made from it. PlanetModuleSpaceMine
// and PlanetModuleUserAbilityModule have names but no classes.

#include "archive/EnumNameField.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

#define TARV_ENTITY_TYPE_NAMES(X)                                                                                      \
    X(Ability) X(Buff) X(EmpireWindowNode) X(Fighter) X(Squad) X(Debris) X(Weapon) X(CannonShell) X(CapitalShip)       \
    X(EntryVehicle) X(Fleet) X(Formation) X(Frigate) X(MissionAttackPlanet) X(MissionCaptureResources)                 \
    X(MissionColonize) X(MissionBuildStarBase) X(MissionBuildMines) X(MissionExplore) X(MissionRaid) X(PipCloud)       \
    X(Planet) X(PlanetBonus) X(PlanetConnection) X(PlanetModuleHangarDefense) X(PlanetModuleShipFactory)               \
    X(PlanetModuleStandard) X(PlanetModuleTradePort) X(PlanetModuleRefinery) X(PlanetModuleSpaceMine)                  \
    X(PlanetModuleUserAbilityModule) X(PlanetModuleWeaponDefense) X(Player) X(Quest) X(ResearchSubject)                \
    X(ResourceAsteroid) X(SpaceMine) X(Star) X(StarBase) X(StarBaseUpgrade)
TARV_NAMED_ENUM(EntityType, TARV_ENTITY_TYPE_NAMES)

constexpr int32_t kEntityTypeCount = EnumCount<EntityType>();

constexpr int32_t TypeIndex(EntityType type)
{
    return static_cast<int32_t>(type);
}

// The type's name; "Invalid" for -1, null for any other value.
const char16_t* GetEntityTypeName(int32_t type);
EntityType EntityTypeFromName(std::u16string_view text);
// False for Invalid, values outside the table and the two module types that
// have names but no classes.
bool EntityTypeHasClasses(EntityType type);

// "entityType" with at most 256 characters; `text` receives the name read.
bool ReadEntityTypeField(Archive& archive, EntityType& type, EnumNameText* text = nullptr);
void WriteEntityTypeField(Archive& archive, EntityType type);

} // namespace Tarv
