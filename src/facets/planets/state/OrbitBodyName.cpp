/*
 * Finds the text for an orbit body by trying its given name, then its planet type.
 */
#include "facets/planets/state/OrbitBodyName.h"

#include "entity/model/Entity.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IName.h"
#include "files/StringSystem.h"

namespace Tarv {

std::u16string_view GetOrbitBodyDisplayName(const Entity* body)
{
    if (!body)
        return {};
    if (const IName* name = body->GetIName(); name && !name->GetName().empty())
        return name->GetName();
    const IPlanet* planet = body->GetIPlanet();
    const std::u16string_view type = planet ? planet->GetTypeNameStringID() : std::u16string_view();
    // A body that is no planet, or whose type has no identifier, skips the string lookup.
    return type.empty() ? std::u16string_view() : std::u16string_view(GetStringSystem().GetString(type));
}

} // namespace Tarv
