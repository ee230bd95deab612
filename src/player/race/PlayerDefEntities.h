#pragma once
// What a race may build, and where: the build pages of planet modules,
// capital ships and frigates, frigates on no page, research subjects and
// star bases, as definition names. After every definition is loaded the
// entity system runs Derive, which sorts the names into the lists the game
// looks up (modules by type, ships by role, research by field, the fighters
// and squads the race's carriers launch) by asking each name's prototype;
// Reset empties them again. The derived lists are never stored.

#include "archive/ArchiveFields.h"
#include "archive/IndexedLabel.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/ResearchEnums.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class EntityDefCallback;

using EntityDefNameList = DynamicVector<EntityDefName>;

// Up to nine names, one build page: "count", then each "entityDefName".
class GroupedEntityDefNames final : public ArchivedRecord<GroupedEntityDefNames> {
public:
    static constexpr int32_t kCapacity = 9;

    // Appends the name while the group has room.
    void AddIfRoom(const EntityDefName& name);

    FixedVector<EntityDefName, kCapacity> names;

private:
    friend ArchivedRecord<GroupedEntityDefNames>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"count", u"entityDefName", names);
    }
};
// Read and Write are made in PlayerDefEntities.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GroupedEntityDefNames)

// A definition name list stored as "count", then each "entityDefName".
class StoredEntityDefNames final : public ArchivedRecord<StoredEntityDefNames> {
public:
    EntityDefNameList names;

private:
    friend ArchivedRecord<StoredEntityDefNames>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"count", u"entityDefName", names);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(StoredEntityDefNames)

// Pages labelled "Page:0" on.
template <int32_t N>
class BuildPages {
public:
    FixedArray<GroupedEntityDefNames, N> pages;

    template <class Fields>
    void ArchivePages(Fields& fields)
    {
        for (int32_t page = 0; page < N; ++page)
            fields(IndexedLabel(u"Page:", page).View(), pages[page]);
    }
};

class PlayerDefEntities final : public ArchivedRecord<PlayerDefEntities> {
public:
    class PlanetModuleInfo final : public ArchivedRecord<PlanetModuleInfo>, public BuildPages<2> {
    public:
        // Derived.
        EntityDefNameList allModules;
        FixedArray<GroupedEntityDefNames, EnumCount<PlanetModuleRoleType>()> modulesByType;

    private:
        friend ArchivedRecord<PlanetModuleInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            ArchivePages(fields);
        }
    };

    class CapitalShipInfo final : public ArchivedRecord<CapitalShipInfo>, public BuildPages<1> {
    public:
        // Derived.
        FixedArray<GroupedEntityDefNames, EnumCount<CapitalShipRoleType>()> shipsByRole;

    private:
        friend ArchivedRecord<CapitalShipInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            ArchivePages(fields);
        }
    };

    class FrigateInfo final : public ArchivedRecord<FrigateInfo>, public BuildPages<2> {
    public:
        GroupedEntityDefNames notOnPage;
        // Derived: the pages then the frigates on none, the pages alone,
        // and by role (a frigate of several roles is in several groups).
        EntityDefNameList allFrigates;
        EntityDefNameList frigatesOnPages;
        FixedArray<GroupedEntityDefNames, EnumCount<FrigateRoleType>()> frigatesByRole;

    private:
        friend ArchivedRecord<FrigateInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            ArchivePages(fields);
            fields(u"NotOnPage", notOnPage);
        }
    };

    class ResearchInfo final : public ArchivedRecord<ResearchInfo> {
    public:
        class ResearchFieldInfo {
        public:
            EntityDefNameList subjects;
        };

        // The file's subjects; the derivation appends the subjects every
        // race has.
        EntityDefNameList subjects;
        // Derived.
        FixedArray<ResearchFieldInfo, EnumCount<ResearchField>()> subjectsByField;

    private:
        friend class PlayerDefEntities;
        friend ArchivedRecord<ResearchInfo>;
        // The derived subjects at the end of the list are never written.
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            if constexpr (Fields::kReading) {
                fields(u"count", u"entityDefName", subjects);
                derivedSubjectCount_ = 0;
            } else {
                EntityDefNameList fileSubjects;
                for (int32_t i = 0; i < subjects.Count() - derivedSubjectCount_; ++i)
                    fileSubjects.PushBack(subjects[i]);
                fields(u"count", u"entityDefName", fileSubjects);
            }
        }

        int32_t derivedSubjectCount_ = 0;
    };

    void Derive(EntityDefCallback& definitions);
    void Reset();

    PlanetModuleInfo planetModuleInfo;
    CapitalShipInfo capitalShipInfo;
    FrigateInfo frigateInfo;
    ResearchInfo researchInfo;
    StoredEntityDefNames starBaseInfo;
    // Derived: each once, in the order first met.
    EntityDefNameList fighters;
    EntityDefNameList squads;

private:
    friend ArchivedRecord<PlayerDefEntities>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetModuleInfo", planetModuleInfo);
        fields(u"capitalShipInfo", capitalShipInfo);
        fields(u"frigateInfo", frigateInfo);
        fields(u"researchInfo", researchInfo);
        fields(u"starBaseInfo", starBaseInfo);
    }

    void DeriveCapitalShips(EntityDefCallback& definitions);
    void DeriveFrigates(EntityDefCallback& definitions);
    void DerivePlanetModules(EntityDefCallback& definitions);
    void DeriveResearch(EntityDefCallback& definitions);
    // Calls visit with each squad name of every entity the race builds
    // that launches squads.
    template <class Visit>
    void ForEachSquadOwner(EntityDefCallback& definitions, Visit visit);
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDefEntities::PlanetModuleInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDefEntities::CapitalShipInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDefEntities::FrigateInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDefEntities::ResearchInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDefEntities)

} // namespace Tarv
