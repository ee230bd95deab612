/*
 * Decides from the owner's facets whether an orbit body's icon is shown and which icon it is.
 */
#include "entitytypes/bases/OrbitBodyPresentation.h"

#include "facets/presentation/IMesh.h"

namespace Tarv {

bool OrbitBodyPresentation::IsIconShownInView(int32_t viewIndex)
{
    IMesh* mesh = IconOwner().GetIMesh();
    // Without a mesh facet no icon is shown either.
    return mesh && !mesh->IsMeshVisibleInView(viewIndex);
}

MainViewIconKind OrbitBodyPresentation::GetIconKind() const
{
    return IconOwner().GetIStar() ? MainViewIconKind::Star : MainViewIconKind::Planet;
}

} // namespace Tarv
