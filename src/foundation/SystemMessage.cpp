#include "foundation/SystemMessage.h"

namespace Tarv {

namespace {

SystemMessageCallback* g_systemMessages = nullptr;

} // namespace

SystemMessageCallback* SetSystemMessageCallback(SystemMessageCallback* callback)
{
    SystemMessageCallback* previous = g_systemMessages;
    g_systemMessages = callback;
    return previous;
}

void AddSystemMessage(std::u16string_view text)
{
    if (g_systemMessages)
        g_systemMessages->AddSystemMessage(text);
}

} // namespace Tarv
