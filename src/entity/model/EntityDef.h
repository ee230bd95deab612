#pragma once
// The loaded definition of one entity kind: the static data shared by every
// entity of that kind, read from one definition file. Each entity type has
// its definition class, whose parts (the definition counterparts of the
// entity's facets, and fields of its own) are read and written one after
// another in one fixed order; a definition file is therefore "entityType"
// followed by one flat list of labelled fields. The definition's name is
// the file's base name and is not stored in the file.
//
// Definition classes derive from DefinedBy<Self>, which reads and writes the
// parts listed in Self's ArchiveFields (see archive/ArchiveFields.h); those
// without parts derive from EmptyRecord<EntityDef>.

#include "archive/Archivable.h"
#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityType.h"

#include <cstdint>

namespace Tarv {

class IBuildOverTimeDefinition;
class ICapitalShipDefinition;
class IFighterDefinition;
class IFrigateDefinition;
class IPlanetModuleDefinition;
class IPlayerDef;
class ISquadDefinition;

class EntityDef : public Archivable {
public:
    EntityDef() = default;
    EntityDef(const EntityDef&) = delete;
    EntityDef& operator=(const EntityDef&) = delete;
    virtual ~EntityDef() = default;

    // The parts, from an archive positioned just after "entityType"; Save
    // writes them to the same place.
    void Load(Archive& archive) { Read(archive); }
    void Save(Archive& archive) { Write(archive); }

    // The race definition part of a player definition; null for every
    // other kind.
    virtual IPlayerDef* GetIPlayerDef() { return nullptr; }
    // The parts players read of the kinds they build and count (prices,
    // supply slots, statistics kinds, display names); null for the others.
    virtual ICapitalShipDefinition* GetICapitalShipDefinition() { return nullptr; }
    virtual IFrigateDefinition* GetIFrigateDefinition() { return nullptr; }
    virtual ISquadDefinition* GetISquadDefinition() { return nullptr; }
    virtual IFighterDefinition* GetIFighterDefinition() { return nullptr; }
    virtual IPlanetModuleDefinition* GetIPlanetModuleDefinition() { return nullptr; }
    virtual IBuildOverTimeDefinition* GetIBuildOverTimeDefinition() { return nullptr; }

    EntityDefName name;
    // Set by the definition factory.
    EntityType entityType = EntityType::Invalid;
    // Raised by each caller that creates an entity from the definition.
    int32_t createdCount = 0;
};

template <class Self>
using DefinedBy = ArchivedRecord<Self, EntityDef>;

} // namespace Tarv
