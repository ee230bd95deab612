#include "support/WindowTesting.h"

#include "media/brushes/Brush.h"

#include <utility>

namespace Tarv::TestKit {

std::string RectText(const IntRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

PaintRecorder::PaintRecorder() : previous_(GetWindowPainter().SetObserver(this)) {}

PaintRecorder::~PaintRecorder()
{
    GetWindowPainter().SetObserver(previous_);
}

void PaintRecorder::OnFlush(const std::optional<Viewport>& clip)
{
    std::string line = "flush";
    if (clip)
        line += " clip " + std::to_string(clip->x) + "," + std::to_string(clip->y) + "," +
                std::to_string(clip->width) + "," + std::to_string(clip->height);
    lines.push_back(line);
}

void PaintRecorder::OnItemPainted(const PaintedItem& item)
{
    std::string line = item.layer >= 0 ? "L" + std::to_string(item.layer) + " " : "";
    switch (item.kind) {
    case kPaintBrush:
    case kPaintAdditiveBrush:
        line += std::string(item.kind == kPaintBrush ? "brush " : "additive ") + Narrow(item.brush->name.View()) +
                "(" + Narrow(BrushStateName(item.brushState)) + ") " + RectText(item.area);
        break;
    case kPaintText:
        line += "text \"" + Narrow(item.text) + "\" font " + std::to_string(item.font) + " " + RectText(item.area);
        break;
    case kPaintRectangle:
        line += "rect " + RectText(item.area);
        break;
    case kPaintRectangleBorder:
        line += "border " + std::to_string(item.width) + " " + RectText(item.area);
        break;
    default:
        line += "line";
        break;
    }
    lines.push_back(line);
}

std::vector<std::string> PaintRecorder::Take()
{
    return std::exchange(lines, {});
}

} // namespace Tarv::TestKit
