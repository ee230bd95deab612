#pragma once
// The resource asteroid's definition: the asteroid part, then its render
// and user-interface parts.

#include "entity/model/EntityDef.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"

namespace Tarv {

class ResourceAsteroidDef final : public DefinedBy<ResourceAsteroidDef> {
public:
    IResourceAsteroidDef resourceAsteroidDefinition;
    IRenderDefinition renderDefinition;
    IUserInterfaceDef userInterfaceDefinition{1.0f};

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(resourceAsteroidDefinition);
        fields(renderDefinition);
        fields(userInterfaceDefinition);
    }
};

} // namespace Tarv
