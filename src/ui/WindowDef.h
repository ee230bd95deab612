#pragma once
// The layout, brushes and texts of a window that come from data: read from
// the window definition file of its name (WindowDefs.h). A definition keeps
// its values when its file is missing or cut short, so a definition starts
// from defaults that draw a usable window.

#include "archive/Archivable.h"

namespace Tarv {

class WindowDef : public Archivable {
public:
    WindowDef() = default;
    WindowDef(const WindowDef&) = default;
    WindowDef& operator=(const WindowDef&) = default;
    virtual ~WindowDef() = default;
};

} // namespace Tarv
