#pragma once
// The state records of facets and entities, each listing its fields once in
// `template <class Fields> void ArchiveState(Fields&)` (see
// archive/ArchiveFields.h), which may be private: the class befriends the
// helper it derives from.
//
// ArchivedFacetState gives a facet its ReadState and WriteState, and its
// ComputeCheckSum and DumpCheckSums from the same list;
// ArchivedEntityState gives an entity class its IArchive, whose record
// lists its own values and, in their places, its facets' records with
// ArchiveFacetState; SummedEntityState adds its ICheckSum, the sum and the
// sync log's lines of the same list.

#include "archive/ArchiveFields.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"

namespace Tarv {

struct OpenedFile;

// Writes a checksum dump to the sync log (kept out of line, so the many
// includers of this header need not parse the file layer).
void WriteSumDump(OpenedFile* file, const SumDump& dump);
// The dump of the list the visit runs, to the sync log. The dump's type is
// a parameter so that only the sources that make an entity's summed state
// (and include CheckSumFields.h) need it whole.
template <class Dump = SumDump, class Visit>
void WriteSumDumpOf(OpenedFile* file, Visit visit)
{
    Dump dump;
    DumpOfFields(dump, visit);
    WriteSumDump(file, dump);
}

template <class Self>
class ArchivedFacetState {
public:
    void ReadState(Archive& archive)
    {
        FieldReader fields(archive);
        static_cast<Self*>(this)->ArchiveState(fields);
    }
    void WriteState(Archive& archive)
    {
        FieldWriter fields(archive);
        static_cast<Self*>(this)->ArchiveState(fields);
    }

    int32_t ComputeCheckSum() const
    {
        return SumOfFields([this](SumFields& fields) { Mutable().ArchiveState(fields); });
    }
    void DumpCheckSums(SumDump& dump) const
    {
        DumpOfFields(dump, [this](SumFields& fields) { Mutable().ArchiveState(fields); });
    }

private:
    // Summing runs the list without changing what it lists.
    Self& Mutable() const { return const_cast<Self&>(static_cast<const Self&>(*this)); }
};

template <class Self>
class ArchivedEntityState : public IArchive {
public:
    void LoadState(Archive& archive) override
    {
        FieldReader fields(archive);
        static_cast<Self*>(this)->ArchiveState(fields);
    }
    void SaveState(Archive& archive) override
    {
        FieldWriter fields(archive);
        static_cast<Self*>(this)->ArchiveState(fields);
    }

protected:
    // The list with another visitor: the checksum's.
    template <class Fields>
    void ListState(Fields& fields)
    {
        static_cast<Self*>(this)->ArchiveState(fields);
    }
};

template <class Self>
class SummedEntityState : public ArchivedEntityState<Self>, public ICheckSum {
public:
    int32_t ComputeSum() override
    {
        return SumOfFields([this](SumFields& fields) { this->ListState(fields); });
    }
    void PrintSums(OpenedFile* file) override
    {
        WriteSumDumpOf(file, [this](SumFields& fields) { this->ListState(fields); });
    }
};

// In the source that defines Class::ArchiveState: its reading and writing
// forms, which the helpers above call from every source, and with
// TARV_SUMMED_STATE its summing form too.
#define TARV_ARCHIVED_STATE(Class)                                                                                     \
    template void Class::ArchiveState<FieldReader>(FieldReader&);                                                      \
    template void Class::ArchiveState<FieldWriter>(FieldWriter&);
#define TARV_SUMMED_STATE(Class)                                                                                       \
    TARV_ARCHIVED_STATE(Class)                                                                                         \
    template void Class::ArchiveState<SumFields>(SumFields&);

// A facet's record at its place in its entity's record; in a checksum, the
// facet's own sum.
template <class Fields, class Facet>
void ArchiveFacetState(Fields& fields, Facet& facet)
{
    if constexpr (Fields::kSumming)
        fields(facet);
    else if constexpr (Fields::kReading)
        facet.ReadState(fields.GetArchive());
    else
        facet.WriteState(fields.GetArchive());
}

} // namespace Tarv
