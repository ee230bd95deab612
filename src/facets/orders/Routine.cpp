/*
 * Wraps the hooks of a routine's kind in the shared done flag, and saves and sums that flag.
 */
#include "facets/orders/Routine.h"

#include "archive/Archive.h"

namespace Tarv {

void Routine::Start()
{
    // Cleared first, so that a Stop made inside OnStart takes effect.
    isDone_ = false;
    OnStart();
}

void Routine::Stop()
{
    if (isDone_)
        return;
    // Set first, so a nested Stop returns at once.
    isDone_ = true;
    OnStop();
}

void Routine::Read(Archive& archive)
{
    FieldReader fields(archive);
    ArchiveRoutine(fields);
}

void Routine::Write(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveRoutine(fields);
}

int32_t Routine::CheckSum() const
{
    return SumOfFields([this](SumFields& fields) { const_cast<Routine*>(this)->ArchiveRoutine(fields); });
}

} // namespace Tarv
