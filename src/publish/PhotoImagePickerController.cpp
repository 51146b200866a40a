/*
 * Drives a photo picker screen built on PkAssetsGridController. A title button names the current
 * album and toggles a list of albums that slides down from above the view. On load, the previous
 * album picks become the selection, a new load starts and the album groups are fetched. The first
 * group is then shown, and the list gets each group's pick count. Finishing hands the current
 * picks to the delegate and cancelling tells it so. _showsAssetsGroupSelection and the arrow's
 * selected state track whether the list is open.
 */
#include "PhotoImagePickerController.h"

#include "PkUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <map>

PhotoImagePickerController::PhotoImagePickerController()
    : PkAssetsGridController(kCellIdentifier, kFooterIdentifier, AssetsFilter::AllAssets)
{
}

void PhotoImagePickerController::viewDidLoad()
{
    setUpPicker();
    navigationItem()->setTitleView(titleButton());
    SelectAlbumAndStills();
    buildGrid();
}

const std::shared_ptr<Button>& PhotoImagePickerController::titleButton()
{
    // Built once; the title label and arrow are made with it, which is why setSelectAssetsGroup
    // calls this before touching _titleLabel.
    if (_titleButton)
        return _titleButton;
    _titleButton = Button::create(Rect(0, 0, 120, 30));
    _titleButton->setBackgroundImage(PkUtil::stretchImage(Image::named("navigationbar_title_highlighted"), EdgeInsets(5, 2, 5, 2),
                                                          ImageResizingMode::Stretch),
                                     ControlState::Highlighted);
    std::weak_ptr<PhotoImagePickerController> weak = self<PhotoImagePickerController>();
    _titleButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto me = weak.lock())
            me->assetsGroupDidSelected();
    });
    _titleLabel = Label::create();
    _titleLabel->setBackgroundColor(Color::clear());
    _titleLabel->setTextColor(Color::black());
    _titleLabel->setFont(Font::systemFont(16));
    _titleLabel->setUserInteractionEnabled(false);
    _titleButton->addSubview(_titleLabel);
    const Image down = Image::named("navigationbar_arrow_down.png");
    // The arrow is half the image's size in each dimension; a 20 × 12 image gives 10 × 6. Like the
    // label, it takes no touches, so taps reach the title button.
    _arrowImageView = Button::create(Rect(0, 0, down.size().width / 2, down.size().height / 2));
    _arrowImageView->setBackgroundImage(down);
    _arrowImageView->setBackgroundImage(Image::named("navigationbar_arrow_up.png"), ControlState::Selected);
    _arrowImageView->setUserInteractionEnabled(false);
    _titleButton->addSubview(_arrowImageView);
    return _titleButton;
}

void PhotoImagePickerController::SelectAlbumAndStills()
{
    // The notification is posted before the selection is rebuilt and a new load starts.
    NotificationCenter::defaultCenter().post("CancelLoadImage");
    // The picks kept from the last finish or load seed the selection for the new load.
    // _arrayAlbumSelected is refreshed from albumPicks once loading has been started.
    _selectedAssetArray.assign(_arrayAlbumSelected.begin(), _arrayAlbumSelected.end());
    startNewLoad();
    std::weak_ptr<PhotoImagePickerController> weak = self<PhotoImagePickerController>();
    loadAssetsGroups([weak](std::vector<std::shared_ptr<AssetsGroup>> groups) {
        if (auto me = weak.lock())
            me->albumsLoaded(groups);
    });
    _arrayAlbumSelected = albumPicks();
}

void PhotoImagePickerController::albumsLoaded(const std::vector<std::shared_ptr<AssetsGroup>>& groups)
{
    // With no albums the title button is disabled, so the album list cannot be opened.
    if (groups.empty()) {
        titleButton()->setEnabled(false);
        return;
    }
    titleButton()->setEnabled(true);
    setSelectAssetsGroup(groups.front());
    assetsGroupsView()->setAssetsGroups(groups);
    std::map<std::string, long> counts;
    // Null records are skipped; picks are counted per group property id. For example, two picks
    // from group A and one from B give {A: 2, B: 1}.
    for (const auto& record : albumPicks())
        if (record)
            ++counts[record->groupPropertyID];
    assetsGroupsView()->setSelectedAssetCount(counts);
    resetFinishFrame();
}

void PhotoImagePickerController::setSelectAssetsGroup(const std::shared_ptr<AssetsGroup>& group)
{
    // A null group, or the group already shown, is ignored, so choosing the current album again
    // does not reload the grid.
    if (!group || group == _selectAssetsGroup)
        return;
    titleButton();
    _titleLabel->setText(group->name());
    _titleLabel->sizeToFit();
    const double arrowW = _arrowImageView->width();
    // The width is symmetric about the centred label: half the label, a 2-point gap, the arrow and
    // a 15-point margin, on each side. A 60-point label with a 10-point arrow gives (30 + 2 + 10 +
    // 15) × 2 = 114.
    _titleButton->setWidth((_titleLabel->width() / 2 + 2 + arrowW + 15) * 2);
    _titleLabel->setCenter(Point(_titleButton->width() / 2, _titleButton->height() / 2));
    _arrowImageView->setLeft(_titleLabel->right() + 5);
    _arrowImageView->setCenterY(_titleLabel->centerY());
    showAssetsGroup(group);
}

const std::shared_ptr<PkAssetsGroupsView>& PhotoImagePickerController::assetsGroupsView()
{
    if (_assetsGroupsView)
        return _assetsGroupsView;
    const Rect b = view()->bounds();
    // The list starts one full height above the view, out of sight; opening slides its top to 0,
    // and closing slides it back to −height.
    _assetsGroupsView = PkAssetsGroupsView::create(Rect(0, -b.height(), b.width(), b.height()));
    _assetsGroupsView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    _assetsGroupsView->setDelegate(std::static_pointer_cast<PkAssetsGroupsViewDelegate>(self<PhotoImagePickerController>()));
    view()->addSubview(_assetsGroupsView);
    return _assetsGroupsView;
}

void PhotoImagePickerController::assetsGroupDidSelected()
{
    if (!_showsAssetsGroupSelection)
        showAssetsGroupView();
    else
        hideAssetsGroupView();
    // The flag flips after the animation is started, so it reads the state before the tap when
    // choosing open or close.
    _showsAssetsGroupSelection = !_showsAssetsGroupSelection;
    _arrowImageView->setSelected(_showsAssetsGroupSelection);
}

void PhotoImagePickerController::showAssetsGroupView()
{
    auto list = assetsGroupsView();
    // Brought to the front so the opened list covers the grid.
    list->superview()->bringSubviewToFront(list);
    View::animate(0.3, [list] { list->setTop(0); });
}

void PhotoImagePickerController::hideAssetsGroupView()
{
    auto list = assetsGroupsView();
    View::animate(0.3, [list] { list->setTop(-list->height()); });
}

void PhotoImagePickerController::assetsGroupsDidDeselected()
{
    // Closes without checking whether the list is open; the arrow may not exist yet when this
    // runs.
    _showsAssetsGroupSelection = false;
    if (_arrowImageView)
        _arrowImageView->setSelected(false);
    hideAssetsGroupView();
}

void PhotoImagePickerController::assetsGroupsViewDidCancel(PkAssetsGroupsView&) { assetsGroupsDidDeselected(); }

void PhotoImagePickerController::assetsGroupsViewDidSelectAssetsGroup(PkAssetsGroupsView&, const std::shared_ptr<AssetsGroup>& group)
{
    // The list closes first, then the chosen album is shown.
    assetsGroupsDidDeselected();
    setSelectAssetsGroup(group);
}

void PhotoImagePickerController::finishPhotoDidSelected()
{
    _arrayAlbumSelected = albumPicks();
    // The delegate gets a copy of the picks as they stand at the moment of finishing.
    const auto picks = _arrayAlbumSelected;
    if (auto d = _delegate.lock())
        d->imagePickerControllerDidSelectAssets(*this, picks, false);
}

void PhotoImagePickerController::cancelEventDidTouched()
{
    if (auto d = _delegate.lock())
        d->imagePickerControllerDidCancel(*this);
}
