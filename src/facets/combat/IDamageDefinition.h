#pragma once
// The definition part of an entity that can be damaged: the debris it
// throws out when it breaks apart (a number of random large and small
// pieces of its race, and up to two pieces with meshes of their own), and
// its armour class. Hull, shields and armour points come from the entity's
// other definition parts.
//
// Reading checks each named debris mesh with the mesh system and reports
// the ones it cannot find; the names are kept as they are.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class IDamageDefinition : public ArchivedRecord<IDamageDefinition> {
public:
    static constexpr int32_t kMaxSpecificDebris = 2;
    using DebrisMeshName = FixedString<256>;

    virtual ~IDamageDefinition() = default;

    int32_t numRandomDebrisLarge = 0;
    int32_t numRandomDebrisSmall = 0;
    FixedVector<DebrisMeshName, kMaxSpecificDebris> specificDebrisMeshNames;
    ArmorType armorType = ArmorType::Invalid;

private:
    friend ArchivedRecord<IDamageDefinition>;
    void CheckDebrisMeshesExist() const;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"numRandomDebrisLarge", numRandomDebrisLarge);
        fields(u"numRandomDebrisSmall", numRandomDebrisSmall);
        fields(u"numSpecificDebris", u"specificDebrisMeshName", specificDebrisMeshNames);
        fields(u"armorType", armorType);
        if constexpr (Fields::kReading)
            CheckDebrisMeshesExist();
    }
};
// Read and Write are made in IDamageDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IDamageDefinition)

} // namespace Tarv
