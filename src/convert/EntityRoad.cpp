/*
 * Converts one entity definition file by loading it into a definition object and saving that
 * object to the destination. When the load yields no definition, RefuseUnmade turns the outcome
 * into a reported reason. Otherwise the read outcome is checked first, and only a file that passes
 * is written.
 */
#include "convert/Converter.h"

#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "foundation/text/Format.h"

#include <memory>

namespace Tarv {

namespace {

// Why a definition that could not be made was not converted.
bool RefuseUnmade(std::u16string_view source, const DefinitionLoadOutcome& outcome)
{
    using Status = DefinitionLoadOutcome::Status;
    switch (outcome.status) {
    case Status::NoClass:
        // Without type text, the message below would quote an empty name, so this case has its
        // own.
        if (outcome.typeText.IsEmpty())
            return ReportNotConverted(source, u"the file names no entity type.");
        return ReportNotConverted(
            source, FormatString(u"entity type '%s' has no definition class.", outcome.typeText.View()));
    case Status::ClassNotBuilt:
        return ReportNotConverted(source, FormatString(u"entity type '%s' cannot be converted: its definition class "
                                                       u"is not part of this build yet.",
                                                       outcome.typeText.View()));
    case Status::NameTooLong:
        return ReportNotConverted(source, u"its file name is too long for a definition name.");
    // Neither status has a message here; the result comes from the read outcome below the switch.
    case Status::NotOpened:
    case Status::Loaded:
        break;
    }
    return CheckSourceRead(source, outcome.read);
}

} // namespace

bool ConvertEntity(std::u16string_view source, std::u16string_view destination, bool binary)
{
    EntitySystem system;
    DefinitionLoadOutcome outcome;
    // Declared after system, so the definition is destroyed before it on every return.
    const std::unique_ptr<EntityDef> definition(system.LoadDefinitionFile(source, &outcome));
    if (!definition)
        return RefuseUnmade(source, outcome);
    // Values the type does not read would be lost when written back.
    const std::u16string leftOver =
        FormatString(u"it holds values that its type '%s' does not read.", outcome.typeText.View());
    // A failed check ends the expression, so WriteDestination is not called and nothing is saved.
    return CheckSourceRead(source, outcome.read, leftOver) &&
           WriteDestination(source, destination,
                            [&] { return system.SaveDefinitionFile(destination, *definition, binary); });
}

} // namespace Tarv
