/*
 * Creates the one shared cursor state on the first call.
 */
#include "ui/WindowCursor.h"

namespace Tarv {

WindowCursor& GetWindowCursor()
{
    static WindowCursor cursor;
    return cursor;
}

} // namespace Tarv
