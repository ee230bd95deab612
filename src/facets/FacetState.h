#pragma once
// A facet's state record inside its entity's flat list of saved values: in
// a record's field list (archive/ArchiveFields.h), the facet reads or
// writes its own values at that place.

namespace Tarv {

template <class Fields, class Facet>
void ArchiveFacetState(Fields& fields, Facet& facet)
{
    if constexpr (Fields::kReading)
        facet.ReadState(fields.GetArchive());
    else
        facet.WriteState(fields.GetArchive());
}

} // namespace Tarv
