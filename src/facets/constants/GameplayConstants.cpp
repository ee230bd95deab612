#include "facets/constants/GameplayConstants.h"

namespace Tarv {

GameplayConstants& GetGameplayConstants()
{
    static GameplayConstants constants;
    return constants;
}

} // namespace Tarv
