/*
 * Installs and hands out the user-input catalog, both through the InstalledCallback instantiation
 * for its type.
 */
#include "input/UserInputCatalog.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

UserInputCatalog* SetUserInputCatalog(UserInputCatalog* catalog)
{
    return InstalledCallback<UserInputCatalog>::Set(catalog);
}

UserInputCatalog& GetUserInputCatalog()
{
    return InstalledCallback<UserInputCatalog>::Get();
}

} // namespace Tarv
