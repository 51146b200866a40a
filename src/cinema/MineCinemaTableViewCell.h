#pragma once
// One row of "我常去的影院": a followed cinema with name, address, distance and purchase marks;
// the current cinema's row is 140 high with "[当前]", the people line and the IMAX mark and has
// no button. Other rows carry the switch/delete button, whose title and colours the screen sets.
#include "models/CinemaModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// Receives the presses of a row's button; the button's tag is the row index.
class ChangeCinemaDelegate {
public:
    virtual ~ChangeCinemaDelegate() = default;
    virtual void onChangeCinema(Button& button) = 0;
};

class MineCinemaTableViewCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr const char* kEditNotification = "notifition_editCinema";
    // Builds the row and starts following "notifition_editCinema".
    static std::shared_ptr<MineCinemaTableViewCell> create();
    explicit MineCinemaTableViewCell(const std::string& reuseIdentifier);
    ~MineCinemaTableViewCell() override;

    void cellText(const CinemaModel& model);
    // Shows the check image in edit mode.
    void setEdits(bool editing);

    void setChangeCinemaDelegate(std::weak_ptr<ChangeCinemaDelegate> d) { _changeCinemaDelegate = std::move(d); }
    const std::shared_ptr<Button>& btnChangeCinema() const { return _btnChangeCinema; }

    const std::shared_ptr<Label>& labelTitle() const { return _labelTitle; }
    const std::shared_ptr<Label>& labelDistance() const { return _labelDistance; }
    const std::shared_ptr<Label>& labelAddress() const { return _labelAddress; }
    const std::shared_ptr<ImageView>& imageViewCheck() const { return _imageViewCheck; }
    const std::shared_ptr<Label>& labelArrowPeople() const { return _labelArrowPeople; }
    const std::shared_ptr<Label>& labelDefault() const { return _labelDefault; }
    const std::shared_ptr<View>& viewBorderLine() const { return _viewBorderLine; }
    const std::shared_ptr<Label>& labelMax() const { return _labelMax; }
    const std::shared_ptr<ImageView>& imageViewPiao() const { return _imageViewPiao; }
    const std::shared_ptr<ImageView>& imageViewGoods() const { return _imageViewGoods; }

    // "周围有 %d 人常去这个影院" with its three styled ranges.
    static AttributedString peopleText(long long joinCount);

private:
    void onButtonChangeCinema();

    std::shared_ptr<Label> _labelTitle;
    std::shared_ptr<Label> _labelDistance;
    std::shared_ptr<Label> _labelAddress;
    std::shared_ptr<ImageView> _imageViewCheck;
    std::shared_ptr<Label> _labelArrowPeople;
    std::shared_ptr<Label> _labelDefault;
    std::shared_ptr<View> _viewBorderLine;
    std::shared_ptr<Label> _labelMax;
    std::shared_ptr<ImageView> _imageViewPiao;
    std::shared_ptr<ImageView> _imageViewGoods;
    std::shared_ptr<Button> _btnChangeCinema;
    std::weak_ptr<ChangeCinemaDelegate> _changeCinemaDelegate;
};
