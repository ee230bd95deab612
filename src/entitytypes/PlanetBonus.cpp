#include "entitytypes/PlanetBonus.h"

#include "archive/Archive.h"
#include "entitytypes/definitions/PlanetBonusDef.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kLevelLabel = u"upgradeLevelNeeded";

} // namespace

PlanetBonus::PlanetBonus(EntityDef& definition)
    : Entity(definition), IPlanetBonus(&static_cast<PlanetBonusDef&>(definition).planetBonusDefinition),
      IHUD(&static_cast<PlanetBonusDef&>(definition).hudDefinition)
{
}

void PlanetBonus::LoadState(Archive& archive)
{
    archive.ReadInt(kLevelLabel, upgradeLevelNeeded);
}

void PlanetBonus::SaveState(Archive& archive)
{
    archive.WriteInt(kLevelLabel, upgradeLevelNeeded);
}

} // namespace Tarv
