#include "facets/presentation/IMainViewIcon.h"

#include "facets/presentation/MainViewIcons.h"

namespace Tarv {

IMainViewIcon::ViewRecord* IMainViewIcon::GetViewRecord(int32_t viewIndex)
{
    return viewIndex >= 0 && viewIndex < kViewCount ? &viewRecords[viewIndex] : nullptr;
}

void IMainViewIcon::AddIcon(int32_t viewIndex, Point centre, IntSize size, float scale, float angle)
{
    const ViewRecord* record = GetViewRecord(viewIndex);
    MainViewIconList* list = GetMainViewIconList(viewIndex);
    if (!record || !list)
        return;
    list->Add({&owner_, CentredRect(size, centre), scale, angle, record->iconAlpha});
}

} // namespace Tarv
