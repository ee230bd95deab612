/*
 * Makes the archived record code for IQuestDefinition and its nested MinMax.
 */
#include "player/quests/IQuestDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IQuestDefinition::MinMax)
TARV_ARCHIVED_RECORD_MADE_HERE(IQuestDefinition)

} // namespace Tarv
