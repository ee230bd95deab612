/*
 * Keeps one list of the setup's archived fields for both reading and writing, and holds the switch
 * that suspends the victory check.
 */
#include "galaxy/scenario/GalaxySetup.h"

#include "archive/ArchiveFields.h"

namespace Tarv {

// The two orbit body flags are left out on purpose, so reading a setup leaves them as they were.
template <class Fields>
void GalaxySetup::ArchiveFields(Fields& fields)
{
    fields(u"isPreview", isPreview);
    fields(u"useRandomScenario", useRandomScenario);
    fields(u"randomScenario", randomScenario);
    fields(u"scenarioFileName", scenarioFileName);
    fields.IntOrInvalid(u"scenarioFileLocation", scenarioFileLocation);
    fields(u"savedGameFileName", savedGameFileName);
    fields.IntOrInvalid(u"savedGameType", savedGameType);
    fields.IntOrInvalid(u"tutorialType", tutorialType);
    fields(u"gameOptions", gameOptions);
    fields(u"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
    fields(u"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
    fields(u"isChatEnabledWhenLost", isChatEnabledWhenLost);
}

TARV_ARCHIVE_FIELDS_READ_WRITE(GalaxySetup)

void GalaxySetup::Assign(const GalaxySetup& other)
{
    *this = other;
}

bool& VictoryCheckSuspended()
{
    // One switch for the whole process, not one per galaxy: callers set it through the reference.
    static bool suspended = false;
    return suspended;
}

} // namespace Tarv
