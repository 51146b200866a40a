/*
 * Draws the row names down the ruler, each at the top the seat map reports for its row id.
 */
#include "seats/MTScaleView.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

MTScaleView::MTScaleView(const Rect& frame) : View(frame) { setDrawsContent(true); }

void MTScaleView::setRowNameList(std::vector<std::shared_ptr<RowNameListModel>> rows)
{
    _rowNameList = std::move(rows);
    setNeedsDisplay();
}

void MTScaleView::draw(Canvas& canvas, const Rect&)
{
    // Without the origin callback no row can be placed, so nothing is drawn.
    if (_rowNameList.empty() || !getOriginY)
        return;
    // Labels are at least 18 wide even when the width callback is unset or smaller.
    const double width = std::max(getScaleViewRowWidth ? getScaleViewRowWidth() : 0.0, 18.0);
    const Font font = Font::systemFont(14);
    const Color colour = Color::fromFloats(0, 0, 0, 0.6);
    for (const auto& row : _rowNameList) {
        if (!row || !row->rowName)
            continue;
        // A row with no id is placed as row id 0.
        double y = double(getOriginY(row->rowId ? row->rowId->longValue() : 0));
        canvas.drawText(*row->rowName, Rect(0, y, width, 25.7), font, colour, TextAlignment::Center,
                        LineBreakMode::CharWrap);
    }
}
