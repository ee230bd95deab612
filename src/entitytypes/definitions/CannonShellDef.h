#pragma once
// The cannon shell's definition. The file lists the user-interface part
// right after the shell's own part, before the HUD and render parts,
// although it is the last member.

#include "entity/model/EntityDef.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/spawned/ICannonShellDef.h"

namespace Tarv {

class CannonShellDef final : public DefinedBy<CannonShellDef> {
public:
    ICannonShellDef cannonShellDefinition;
    IHUDDefinition hudDefinition;
    IRenderDefinition renderDefinition;
    IUserInterfaceDef userInterfaceDefinition{4.5f};
    // Not saved: filled from the mesh the first time a shell takes it.
    FlairPointCache<1> flairPoints;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(cannonShellDefinition);
        fields(userInterfaceDefinition);
        fields(hudDefinition);
        fields(renderDefinition);
    }
};

} // namespace Tarv
