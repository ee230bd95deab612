#include "archive/DroppedItemScope.h"

namespace Tarv {

namespace {

DroppedItemCallback* g_callback = nullptr;

} // namespace

void SetDroppedItemCallback(DroppedItemCallback* callback)
{
    g_callback = callback;
}

// The callback met at the beginning hears the end, whatever is set between.
DroppedItemScope::DroppedItemScope() : callback_(g_callback)
{
    if (callback_)
        callback_->BeginDroppedItem();
}

DroppedItemScope::~DroppedItemScope()
{
    if (callback_)
        callback_->EndDroppedItem();
}

} // namespace Tarv
