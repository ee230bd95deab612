/*
 * Both functions go through InstalledCallback<MoveOrdersCallback>, so movement code reaches the
 * order layer without including it.
 */
#include "facets/movement/MoveOrdersCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

MoveOrdersCallback& GetMoveOrders()
{
    return InstalledCallback<MoveOrdersCallback>::Get();
}

MoveOrdersCallback* SetMoveOrdersCallback(MoveOrdersCallback* callback)
{
    return InstalledCallback<MoveOrdersCallback>::Set(callback);
}

} // namespace Tarv
