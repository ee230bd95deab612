#include "convert/Converter.h"

#include "entity/EntityDef.h"
#include "entity/EntitySystem.h"
#include "foundation/ErrorReport.h"

#include <memory>

namespace Tarv {

namespace {

// Says why a definition that could not be made was not converted, where the
// load has not said so already.
void ExplainRefusal(const DefinitionLoadOutcome& outcome)
{
    using Status = DefinitionLoadOutcome::Status;
    if (outcome.status == Status::NoClass && outcome.typeText.IsEmpty())
        ReportError(u"The file names no entity type.\n");
    else if (outcome.status == Status::NoClass)
        ReportError(u"Entity type '%s' has no definition class.\n", outcome.typeText.View());
    else if (outcome.status == Status::ClassNotBuilt)
        ReportError(u"Entity type '%s' cannot be converted: its definition class is not part of this build yet.\n",
                    outcome.typeText.View());
}

// A definition whose file could not be read in full, or holds values its
// type does not read, would lose data when written back.
bool CheckReadInFull(std::u16string_view source, const DefinitionLoadOutcome& outcome)
{
    if (!outcome.read.withoutError) {
        ReportError(u"Entity definition '%s' could not be read in full.\n", source);
        return false;
    }
    if (!outcome.read.atEnd) {
        ReportError(u"Entity definition '%s' holds values that its type '%s' does not read.\n", source,
                    outcome.typeText.View());
        return false;
    }
    return true;
}

} // namespace

bool ConvertEntity(std::u16string_view source, std::u16string_view destination, bool binary)
{
    EntitySystem system;
    DefinitionLoadOutcome outcome;
    const std::unique_ptr<EntityDef> definition(system.LoadDefinitionFile(source, &outcome));
    if (!definition) {
        ExplainRefusal(outcome);
        return false;
    }
    if (!CheckReadInFull(source, outcome))
        return false;
    return system.SaveDefinitionFile(destination, *definition, binary);
}

} // namespace Tarv
