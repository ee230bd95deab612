#include "facets/orders/Routine.h"

#include "archive/Archive.h"

namespace Tarv {

void Routine::Start()
{
    isDone_ = false;
    OnStart();
}

void Routine::Stop()
{
    if (isDone_)
        return;
    isDone_ = true;
    OnStop();
}

void Routine::Read(Archive& archive)
{
    archive.ReadBool(u"isDone", isDone_);
}

void Routine::Write(Archive& archive)
{
    archive.WriteBool(u"isDone", isDone_);
}

int32_t Routine::CheckSum() const
{
    return isDone_ ? 1 : 0;
}

} // namespace Tarv
