#include "archive/DroppedItemScope.h"

namespace Tarv {

namespace {

DroppedItemCallback* g_droppedItemCallback = nullptr;

} // namespace

void SetDroppedItemCallback(DroppedItemCallback* callback)
{
    g_droppedItemCallback = callback;
}

// The callback met at the beginning hears the end, whatever is set between.
DroppedItemScope::DroppedItemScope() : callback_(g_droppedItemCallback)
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
