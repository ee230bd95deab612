/*
 * Records window and subject pairs and, on a hover query, hands the matching window's subject to
 * the installed presenter.
 */
#include "ui/controls/WindowInfoCards.h"

#include "foundation/InstalledCallback.h"
#include "ui/Window.h"

namespace Tarv {

InfoCardPresenter* SetInfoCardPresenter(InfoCardPresenter* presenter)
{
    return InstalledCallback<InfoCardPresenter>::Set(presenter);
}

void WindowInfoCards::Add(const InfoCardSubject& subject, Window& window)
{
    cards.PushBack(WindowInfoCard{subject, &window});
}

bool WindowInfoCards::ShowInfoCardUnderCursor(const Point& cursor)
{
    const WindowInfoCard* found = nullptr;
    for (const WindowInfoCard& card : cards) {
        // The loop runs on after a match, so where windows overlap the one added last wins.
        if (card.window && card.window->IsVisible() && RectContainsStrictly(card.window->area, cursor))
            found = &card;
    }
    if (!found)
        return false;
    InstalledCallback<InfoCardPresenter>::Get().ShowDetailedInfoCard(found->subject);
    return true;
}

} // namespace Tarv
