#include "frontend/online/OnlineScreenParts.h"

#include "archive/ArchiveFields.h"
#include "ui/WindowDefs.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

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
    if (defs_)
        defs_->Unregister(*this);
    RemoveAllChildren();
}

void OnlineScreen::RegisterDef(WindowDefs& defs, std::u16string_view name)
{
    defs_ = &defs;
    defs.Register(*this, this, name);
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
