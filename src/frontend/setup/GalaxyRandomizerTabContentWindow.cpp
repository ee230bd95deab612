/*
 * Hosts the randomizer editor as a tab's child: construction attaches it, destruction detaches it
 * while the member still exists, and the archive methods handle the tab button ahead of the
 * editor's entry.
 */
#include "frontend/setup/GalaxyRandomizerTabContentWindow.h"

#include "archive/ArchiveFields.h"

namespace Tarv {

namespace {

// An entry written under its label with no fields.
struct EmptyEntry final : ArchivedRecord<EmptyEntry> {
    template <class Fields>
    void ArchiveFields(Fields&)
    {
    }
};

} // namespace

GalaxyRandomizerTabContentWindow::GalaxyRandomizerTabContentWindow()
    : FixedIconAndTextTabContentWindow(u"GalaxyRandomizerTabContentWindow")
{
    AddChild(galaxyRandomizerWindow);
}

GalaxyRandomizerTabContentWindow::~GalaxyRandomizerTabContentWindow()
{
    RemoveAllChildren();
}

void GalaxyRandomizerTabContentWindow::Read(Archive& archive)
{
    ReadTabButton(archive);
    FieldReader fields(archive);
    fields(u"galaxyRandomizerWindow", galaxyRandomizerWindow);
}

void GalaxyRandomizerTabContentWindow::Write(Archive& archive)
{
    FieldWriter fields(archive);
    fields(u"tabButtonIcon", tabIcon);
    fields(u"tabButtonText", tabTextId);
    EmptyEntry empty;
    // The editor's area is not written back; its label keeps its place with nothing under it.
    fields(u"galaxyRandomizerWindow", empty);
}

} // namespace Tarv
