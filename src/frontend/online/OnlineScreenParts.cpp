/*
 * Lets a screen or tab page list its parts once and have them both read from its definition and
 * attached as child windows. Parts are added first, then the screen registers its definition, then
 * those of its dialogs.
 */
#include "frontend/online/OnlineScreenParts.h"

#include "archive/ArchiveFields.h"
#include "ui/WindowDefs.h"
#include "ui/controls/DialogWindow.h"
#include "ui/controls/ScreenWindow.h"

#include <algorithm>

namespace Tarv {

void DefinitionParts::Add(Window& parent, std::initializer_list<ScreenPart> parts)
{
    std::vector<const ScreenPart*> children;
    for (const ScreenPart& part : parts) {
        // Reading keeps the order given here, while the painting order is sorted separately below.
        parts_.emplace_back(part.label, part.archivable);
        if (part.window)
            children.push_back(&part);
    }
    // The sort must be stable to keep definition order within a layer: layers 1, 0, 0 for A, B, C
    // give B, C, A.
    std::stable_sort(children.begin(), children.end(),
                     [](const ScreenPart* a, const ScreenPart* b) { return a->layer < b->layer; });
    for (const ScreenPart* child : children)
        parent.AddChild(*child->window);
}

void DefinitionParts::Read(Archive& archive) const
{
    FieldReader fields(archive);
    for (const auto& [label, part] : parts_)
        fields(label, *part);
}

void OnlineTabPage::Read(Archive& archive)
{
    ReadTabButton(archive);
    parts.Read(archive);
}

OnlineScreen::~OnlineScreen()
{
    // The dialogs are gone by now; the registry only compares addresses.
    for (WindowDef* dialogDef : dialogDefs_)
        defs_->Unregister(*dialogDef);
    // A screen that never registered has no registry, and then no dialog definitions either.
    if (defs_)
        defs_->Unregister(*this);
    RemoveAllChildren();
}

void OnlineScreen::RegisterDef(WindowDefs& defs, std::u16string_view name)
{
    defs_ = &defs;
    defs.Register(*this, this, name);
}

void OnlineScreen::RegisterDialogDef(DialogWindow& dialog, std::u16string_view name)
{
    // Needs the registry stored by RegisterDef; called earlier, it would dereference null.
    defs_->Register(dialog, &dialog, name);
    dialogDefs_.push_back(&dialog);
}

void OnlineScreen::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", defArea);
    parts.Read(archive);
}

void OnlineScreen::Relayout()
{
    ApplyDefLayout(*this, defArea);
}

} // namespace Tarv
