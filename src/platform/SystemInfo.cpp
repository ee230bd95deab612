#include "platform/SystemInfo.h"

namespace Tarv::Platform {

bool AreMouseButtonsSwapped()
{
    return false;
}

} // namespace Tarv::Platform
