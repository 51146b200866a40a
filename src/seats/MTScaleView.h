#pragma once
// The row ruler's content: each row's name, level with the seats of the grid row it labels.
// The seat map sets the two callbacks: where a row's top lies and how wide a label may be.
#include "models/SeatModels.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

class MTScaleView : public View {
public:
    static std::shared_ptr<MTScaleView> create(const Rect& frame = {}) { return std::make_shared<MTScaleView>(frame); }
    explicit MTScaleView(const Rect& frame = {});

    const std::vector<std::shared_ptr<RowNameListModel>>& rowNameList() const { return _rowNameList; }
    void setRowNameList(std::vector<std::shared_ptr<RowNameListModel>> rows);

    // Row id → the row's top in this view's coordinates.
    std::function<long(long rowId)> getOriginY;
    // The label width.
    std::function<double()> getScaleViewRowWidth;

    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    std::vector<std::shared_ptr<RowNameListModel>> _rowNameList;
};
