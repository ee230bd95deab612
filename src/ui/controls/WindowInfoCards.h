#pragma once
// The info cards of a full screen: what each of its windows describes (an
// info-card subject of three words), so that the screen's hover query can
// show the detailed info card of the window under the cursor. The card
// itself is the HUD's, which sits above the toolkit and installs itself as
// the presenter; without one nothing is shown.

#include "foundation/containers/DynamicVector.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Window;

struct InfoCardSubject {
    uint32_t words[3] = {0, 0, 0};
};

class InfoCardPresenter {
public:
    virtual ~InfoCardPresenter() = default;
    // Fills the detailed card's context with the subject and shows it.
    virtual void ShowDetailedInfoCard(const InfoCardSubject& /*subject*/) {}
};

// Installs the presenter (null removes it); answers the previous one.
InfoCardPresenter* SetInfoCardPresenter(InfoCardPresenter* presenter);

class WindowInfoCards {
public:
    struct WindowInfoCard {
        InfoCardSubject subject;
        Window* window = nullptr; // not owned
    };

    void Add(const InfoCardSubject& subject, Window& window);
    // Shows the card of the last record whose window is visible and holds
    // the cursor strictly inside; false when none does.
    bool ShowInfoCardUnderCursor(const Point& cursor);

    DynamicVector<WindowInfoCard> cards;
};

} // namespace Tarv
