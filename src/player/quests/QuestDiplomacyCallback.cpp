/*
 * Holds one process-wide pointer to the installed diplomacy and answers with a shared do-nothing
 * object while it is null, so callers need no null check.
 */
#include "player/quests/QuestDiplomacyCallback.h"

namespace Tarv {

namespace {

class Indifferent final : public QuestDiplomacyCallback {};

Indifferent indifferentDiplomacy;
QuestDiplomacyCallback* installedQuestDiplomacy = nullptr;

} // namespace

QuestDiplomacyCallback& GetQuestDiplomacy()
{
    return installedQuestDiplomacy ? *installedQuestDiplomacy : indifferentDiplomacy;
}

void SetQuestDiplomacy(QuestDiplomacyCallback* diplomacy)
{
    // The pointer is only borrowed, so the object must stay alive while installed.
    installedQuestDiplomacy = diplomacy;
}

} // namespace Tarv
