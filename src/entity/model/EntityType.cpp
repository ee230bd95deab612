/*
 * Converts entity types to and from their names, for callers and for the archive's "entityType"
 * field, through the enum helpers shared with other enums.
 */
#include "entity/model/EntityType.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kEntityTypeLabel = u"entityType";

} // namespace

const char16_t* GetEntityTypeName(int32_t type)
{
    return EnumNameOrNull<EntityType>(type);
}

EntityType EntityTypeFromName(std::u16string_view text)
{
    return EnumFromName<EntityType>(text);
}

bool EntityTypeHasClasses(EntityType type)
{
    const int32_t index = TypeIndex(type);
    // Invalid is -1 and fails the first test; a value equal to kEntityTypeCount fails the second,
    // as indices stop one short of it.
    return index >= 0 && index < kEntityTypeCount && type != EntityType::PlanetModuleSpaceMine &&
           type != EntityType::PlanetModuleUserAbilityModule;
}

bool ReadEntityTypeField(Archive& archive, EntityType& type, EnumNameText* text)
{
    return ReadEnumField(archive, kEntityTypeLabel, type, text);
}

void WriteEntityTypeField(Archive& archive, EntityType type)
{
    WriteEnumField(archive, kEntityTypeLabel, type);
}

} // namespace Tarv
