/*
 * Clears a window row once per stamp and supplies the default icon and colour.
 */
#include "facets/presentation/IEmpireWindow.h"

#include "entity/model/Entity.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/InterfaceColors.h"

namespace Tarv {

void IEmpireWindow::EmpireWindowInfo::Reset(int32_t newStamp)
{
    // Later calls with the same stamp keep the children and stacked entities gathered since the
    // first.
    if (stamp == newStamp)
        return;
    stamp = newStamp;
    children.Clear();
    stacked.Clear();
    isTopLevel = false;
    isStacked = false;
    iconArea = {};
    textArea = {};
    toggleArea = {};
    row = -1;
    column = -1;
}

Color IEmpireWindow::GetIconColor(float alphaFactor) const
{
    return WithAlphaScaled(GetInterfaceColors().normal, alphaFactor);
}

Brush* IEmpireWindow::GetIconBrush() const
{
    IHUD* hud = owner_.GetIHUD();
    return hud ? hud->GetSmallHUDIcon() : nullptr;
}

} // namespace Tarv
