/*
 * Draws a profiler tree as lines of debug text and lets keys move through it. SetShown picks the
 * starting node, OnKey moves currentNode along the tree's links, and Render rebuilds lines_ from
 * that node on each call through AddChildLines and AddWorstTimes. A child's letter stands for its
 * position among its siblings, so drawing and key handling must walk them in the same order.
 */
#include "ui/debug/ProfilerCard.h"

#include "foundation/Timer.h"
#include "foundation/text/FixedString.h"
#include "ui/MainWindow.h"
#include "ui/debug/DebugKeyLetters.h"
#include "ui/debug/ProfilerNode.h"

#include <algorithm>

namespace Tarv {

namespace {

// A child above this share of its parent's time is drawn yellow, above the
// second red.
constexpr float kNoticeableShare = 0.2f;
constexpr float kHeavyShare = 0.5f;

// Both bounds are exclusive, and the higher is tested first because a heavy share passes the lower
// test too: 0.6 is red, 0.5 yellow, 0.2 white.
Color ShareColour(float share)
{
    if (share > kHeavyShare)
        return Color::Named(NamedColor::Red);
    if (share > kNoticeableShare)
        return Color::Named(NamedColor::Yellow);
    return Color::Named(NamedColor::White);
}

// A zero whole gives 0, so a parent without measured time or calls divides nothing.
float Ratio(int64_t part, int64_t whole)
{
    return whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole);
}

} // namespace

ProfilerCard::ProfilerCard() : Window(u"ProfilerCard")
{
    visible = false;
    OnVisibilityChanged();
}

void ProfilerCard::SetShown(bool show)
{
    if (show == visible)
        return;
    if (show) {
        // While no root exists this stays null, so each later showing tries again.
        if (!currentNode)
            currentNode = GetProfilerRoot();
        SetVisible(true);
        GetMainWindow().AddChild(*this);
    } else {
        SetVisible(false);
        GetMainWindow().RemoveChild(*this);
    }
}

bool ProfilerCard::OnKey(const WindowKeyEvent& event)
{
    if (event.kind != kWindowKeyCharacter || !currentNode)
        return true;
    if (event.character == u',') {
        // The root has no parent, so there the key is consumed without effect.
        if (currentNode->parent)
            currentNode = currentNode->parent;
        return true;
    }
    const int32_t index = DebugKeyLetterIndex(event.character);
    if (index < 0)
        return true;
    // Index 2 takes two sibling steps to the third child; a letter past the last child ends on
    // null and leaves currentNode unchanged.
    const ProfilerNode* child = currentNode->firstChild;
    for (int32_t i = 0; child && i < index; ++i)
        child = child->nextSibling;
    if (child && child->firstChild)
        currentNode = child;
    return true;
}

void ProfilerCard::Render(const Point&)
{
    lines_.Clear();
    const ProfilerNode* root = GetProfilerRoot();
    // Both header forms fill 44 columns (4 + 6 + 34, or 3 + 1 + 40), as a row's key label, space
    // and name do, so the titles stand over their figures.
    FixedString<256> header;
    if (!currentNode || currentNode == root)
        FormatText(header.Buffer(), u"%-4d nodes%-34s", root ? root->nodeCount : 0, u"");
    else
        FormatText(header.Buffer(), u"[%c] %-40s", u'<', currentNode->name);
    DebugTextRender::PrintPlain(lines_, Color::Named(NamedColor::Ivory), u"%s %-8s %-8s %-8s", header, u"time(ms)",
                                u"time(%%)", u"callCount");
    DebugTextRender::Print(lines_, u"");
    if (currentNode) {
        AddChildLines(lines_);
        AddWorstTimes(lines_);
    }
    DebugTextRender::DrawStrings(kTextPosition, lines_, DebugTextRender::kAlignLeft, false, u' ');
}

void ProfilerCard::AddChildLines(DebugTextRender::StringList& lines)
{
    // Shares come from milliseconds, not ticks: 30 ms under a parent's 120 ms gives 0.25, printed
    // as 25 in yellow.
    const int64_t parentMs = CounterToMilliseconds(currentNode->totalTime);
    int32_t k = 0;
    for (const ProfilerNode* child = currentNode->firstChild; child; child = child->nextSibling, ++k) {
        const int64_t childMs = CounterToMilliseconds(child->totalTime);
        const float share = Ratio(childMs, parentMs);
        const float callsPerParentCall = Ratio(child->callCount, currentNode->callCount);
        // Three blanks match the width of a bracketed letter. A leaf gets no letter, as OnKey
        // won't enter it, but still advances k.
        FixedString<8> keyLabel(u"   ");
        if (child->firstChild)
            FormatText(keyLabel.Buffer(), u"[%c]", DebugKeyLetter(k));
        DebugTextRender::PrintPlain(lines, ShareColour(share), u"%s %-40s %-8d %-8.0f %-8.1f", keyLabel, child->name,
                                    childMs, share * 100.0f, callsPerParentCall);
    }
}

void ProfilerCard::AddWorstTimes(DebugTextRender::StringList& lines)
{
    worstList_.Clear();
    for (const ProfilerNode* child = currentNode->firstChild; child; child = child->nextSibling)
        worstList_.PushBack(child);
    // Only the pointers are sorted, so the tree keeps its order; equal times stay in sibling
    // order.
    std::stable_sort(worstList_.Data(), worstList_.Data() + worstList_.Count(),
                     [](const ProfilerNode* a, const ProfilerNode* b) { return a->worstTime > b->worstTime; });
    DebugTextRender::Print(lines, u"");
    DebugTextRender::Print(lines, u"Worst Times");
    DebugTextRender::Print(lines, u"");
    for (int32_t i = 0; i < worstList_.Count(); ++i) {
        const ProfilerNode& node = *worstList_[i];
        DebugTextRender::Print(lines, u"%-6dms %3d call(s) [%s]", CounterToMilliseconds(node.worstTime),
                               node.worstFrameCalls, node.name);
        if (i + 1 == kWorstTimesShown) {
            DebugTextRender::Print(lines, u"...");
            break;
        }
    }
}

ProfilerCard& GetProfilerCard()
{
    // The main window is made first, so it outlives the card that may still
    // be its child at exit.
    GetMainWindow();
    static ProfilerCard card;
    return card;
}

} // namespace Tarv
