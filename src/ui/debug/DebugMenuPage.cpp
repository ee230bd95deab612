/*
 * Input and drawing meet only in currentPage. HandleInput passes typed characters to OnCharacter,
 * which turns one into an entry index and activates that entry; when the entry is a page, its
 * Activate puts itself in currentPage. UpdateAndDraw then reads titles, texts and colours afresh
 * from that page, so a changed value shows at the next draw without any notice.
 */
#include "ui/debug/DebugMenuPage.h"

#include "foundation/DebugTextRender.h"
#include "foundation/text/Format.h"
#include "ui/debug/DebugKeyLetters.h"

namespace Tarv {

namespace {

// White text on black at alpha 0.
void AddDefault(DebugTextRender::StringList& lines, std::u16string_view format, std::u16string_view text)
{
    Color backdrop = Color::Named(NamedColor::Black);
    backdrop.alpha = 0.0f;
    DebugTextRender::AddString(lines, Color::Named(NamedColor::White), backdrop, format, text);
}

} // namespace

Color DebugMenuItem2::GetTextColor() const
{
    return OpaqueNamedColor(NamedColor::White);
}

DebugMenuText DebugMenuItem2::GetDisplayText() const
{
    return fixedText ? DebugMenuText(fixedText) : GetText();
}

void DebugMenuPage::Activate(bool)
{
    // The parent is set once, so a page first opened from A and later from B still goes back to A.
    // '<' also comes through here: a root page must have rememberParent false, or going back to it
    // would make the child its parent.
    if (!parent && rememberParent)
        parent = menu.currentPage;
    menu.currentPage = this;
}

DebugMenuText DebugMenuPage::GetDisplayTitle() const
{
    return fixedTitle ? DebugMenuText(fixedTitle) : GetTitle();
}

void DebugMenu2::UpdateAndDraw()
{
    if (shown) {
        DebugTextRender::StringList lines;
        AddDefault(lines, u"%40s", u"");
        if (!currentPage) {
            DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Red), u"No Debug Menu Page Available");
        } else {
            DebugTextRender::PrintPlain(lines, OpaqueNamedColor(NamedColor::Yellow), u"    %s", currentPage->GetDisplayTitle());
            AddDefault(lines, u"%s", u"");
            for (int32_t i = 0; i < currentPage->items.Count(); ++i) {
                const DebugMenuItem2& item = *currentPage->items[i];
                DebugTextRender::PrintPlain(lines, item.GetTextColor(), u"[%c] %s", DebugKeyLetter(i),
                                            item.GetDisplayText());
            }
            if (currentPage->parent) {
                AddDefault(lines, u"%s", u"");
                AddDefault(lines, u"[<] %s", currentPage->parent->GetDisplayText().View());
            }
        }
        AddDefault(lines, u"%s", u"");
        DebugTextRender::DrawStrings(Point{kTextLeft, kTextTop}, lines, DebugTextRender::kAlignLeft, false, 0);
    }
    if (currentPage) {
        for (DebugMenuItem2* item : currentPage->items)
            item->Update();
    }
}

bool DebugMenu2::OnCharacter(char16_t character)
{
    if (!shown)
        return false;
    // Taking the flag here clears it for whatever character follows, even one that matches no
    // entry. '-' then sets it again for the character after it.
    const bool forward = !reverseNext_;
    reverseNext_ = false;
    if (character == u'-') {
        reverseNext_ = true;
    } else if (character == u'<') {
        if (currentPage && currentPage->parent)
            currentPage->parent->Activate(true);
    } else if (currentPage) {
        // An index outside the page's entries activates nothing, yet the character still counts as
        // taken.
        const int32_t index = DebugKeyLetterIndex(character);
        if (index >= 0 && index < currentPage->items.Count())
            currentPage->items[index]->Activate(forward);
    }
    return true;
}

bool DebugMenu2::HandleInput(const Platform::InputEvent& event)
{
    return event.kind == Platform::InputEventKind::Character && OnCharacter(event.character);
}

Color BoolDebugMenuItem::GetTextColor() const
{
    return OpaqueNamedColor(Value() ? NamedColor::Green : NamedColor::LightGray);
}

void BoolDebugMenuItem::Activate(bool)
{
    // Writes through value_, so a bound entry changes the switch it is bound to and not its own
    // bool.
    SetValue(!Value());
}

DebugMenuText BoolDebugMenuItem::GetText() const
{
    return LabelledValueText(label, Value());
}

Color OpaqueNamedColor(NamedColor name)
{
    Color colour = Color::Named(name);
    colour.alpha = 1.0f;
    return colour;
}

DebugMenuText LabelledValueText(const char16_t* label, bool value)
{
    DebugMenuText text;
    // The star takes its width from kLabelWidth: a label of 10 characters gets 20 blanks, then the
    // space before the value. A longer label is not cut and pushes the value right.
    FormatText(text.Buffer(), u"%-*s %s", BoolDebugMenuItem::kLabelWidth, label, value ? u"true" : u"false");
    return text;
}

} // namespace Tarv
