/*
 * Switches the mesh system to placeholders of one fixed radius with a fixed set of named points,
 * either at once or only when the setting asks for it.
 */
#include "input/MockMeshes.h"

#include "files/Settings.h"
#include "media/mesh/MeshSystem.h"

#include <string_view>

namespace Tarv {

namespace {

constexpr float kMockMeshRadius = 100.0f;
constexpr std::u16string_view kMockMeshPointNames[] = {u"Hangar", u"Weapon:0", u"Weapon:1", u"Weapon:2"};

} // namespace

void SetUpMockMeshes()
{
    GetMeshSystem().EnablePlaceholders(kMockMeshRadius, kMockMeshPointNames);
}

bool SetUpMockMeshesWhenAsked()
{
    if (!GetSettings().GetBool(kSettingMeshMock))
        return false;
    SetUpMockMeshes();
    return true;
}

} // namespace Tarv
