/*
 * Hands a message to the installed receiver; the interface's empty default takes it when there is
 * none.
 */
#include "foundation/SystemMessage.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

SystemMessageCallback* SetSystemMessageCallback(SystemMessageCallback* callback)
{
    return InstalledCallback<SystemMessageCallback>::Set(callback);
}

void AddSystemMessage(std::u16string_view text)
{
    InstalledCallback<SystemMessageCallback>::Get().AddSystemMessage(text);
}

} // namespace Tarv
