#pragma once
// One row of the cinema search: name, address, distance, the ticket and goods marks and a
// tick box for choosing the cinemas to add. 70 points high.
#include "models/CinemaModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class SearchResultTableViewCell;

// Kept for the search screen, which sets itself; the row never calls it.
class SearchResultTableViewCellDelegate {
public:
    virtual ~SearchResultTableViewCellDelegate() = default;
    virtual void cellDelegate(SearchResultTableViewCell&) {}
};

class SearchResultTableViewCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static std::shared_ptr<SearchResultTableViewCell> create()
    {
        return std::make_shared<SearchResultTableViewCell>(kReuseIdentifier);
    }
    explicit SearchResultTableViewCell(const std::string& reuseIdentifier);

    void setCellText(const CinemaModel& model);
    // Non-zero shows the tick.
    void setChecked(const std::optional<Number>& checked);
    bool isChecked() const { return _isChecked; }

    void setDelegate(std::weak_ptr<SearchResultTableViewCellDelegate> d) { _delegate = std::move(d); }

    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<Label>& distanceLabel() const { return _distanceLabel; }
    const std::shared_ptr<Label>& addressLabel() const { return _addressLabel; }
    const std::shared_ptr<ImageView>& checkImageView() const { return _checkImageView; }
    const std::shared_ptr<ImageView>& imageViewPiao() const { return _imageViewPiao; }
    const std::shared_ptr<ImageView>& imageViewGoods() const { return _imageViewGoods; }

private:
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Label> _distanceLabel;
    std::shared_ptr<Label> _addressLabel;
    std::shared_ptr<ImageView> _checkImageView;
    std::shared_ptr<ImageView> _imageViewPiao;
    std::shared_ptr<ImageView> _imageViewGoods;
    std::shared_ptr<View> _line;
    bool _isChecked = false;
    std::weak_ptr<SearchResultTableViewCellDelegate> _delegate;
};
