#pragma once
// One row of the growth record timeline: a film picture on the timeline with the lines above and
// below it, a film name, a time and a description.
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class GrowthRecordTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<GrowthRecordTableViewCell> create(const std::string& reuseIdentifier = "GrowthRecordTableViewCell")
    {
        return std::make_shared<GrowthRecordTableViewCell>(reuseIdentifier);
    }
    explicit GrowthRecordTableViewCell(const std::string& reuseIdentifier);

    // The row's texts, the same in every row: no source of growth records exists yet.
    void setCellText();

    const std::shared_ptr<Label>& _labelVerticalLineTop() const { return __labelVerticalLineTop; }
    void set_labelVerticalLineTop(std::shared_ptr<Label> l) { __labelVerticalLineTop = std::move(l); }
    const std::shared_ptr<Label>& _labelVerticalLineDown() const { return __labelVerticalLineDown; }
    void set_labelVerticalLineDown(std::shared_ptr<Label> l) { __labelVerticalLineDown = std::move(l); }

    std::shared_ptr<ImageView> _imageHead;
    std::shared_ptr<Label> _labelFilmName, _labelTime, _labelDes;

private:
    void initCtrl();
    std::shared_ptr<Label> __labelVerticalLineTop, __labelVerticalLineDown;
};
