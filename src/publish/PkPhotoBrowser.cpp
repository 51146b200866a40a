/*
 * Pages through a picker's pictures full-screen in a horizontal collection view, with a check box
 * and running count tied to a picker controller held weakly. The check box reads whether the shown
 * page's URL is among the picker's picks, and toggling it changes the picker's count before the
 * delegate is told the page index. Controls reach the browser through weak references, so a freed
 * browser ignores them. Finish requires at least one pick, then hides the browser and posts it
 * with the select-image notification.
 */
#include "PkPhotoBrowser.h"

#include "KeyWindowPresentation.h"
#include "PkAssetsGridController.h"
#include "PkPhotoBrowserCell.h"
#include "PkUtil.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {
const Color kPhotoGreen = Color::rgb(152, 211, 59);
}

std::shared_ptr<PkPhotoBrowser> PkPhotoBrowser::create(const Rect& frame)
{
    auto browser = std::make_shared<PkPhotoBrowser>(frame);
    browser->build();
    std::weak_ptr<PkPhotoBrowser> weak = browser;
    browser->_collectionView->setDataSource(std::static_pointer_cast<CollectionViewDataSource>(browser));
    browser->_collectionView->setDelegate(std::static_pointer_cast<CollectionViewDelegate>(browser));
    // Turns a member function into a control action that holds the browser weakly; once the
    // browser is gone the action does nothing.
    auto on = [weak](void (PkPhotoBrowser::*action)()) {
        return [weak, action](Control&) {
            if (auto me = weak.lock())
                ((*me).*action)();
        };
    };
    browser->_checkButton->addTarget(ControlEvent::TouchUpInside, on(&PkPhotoBrowser::photoDidChecked));
    browser->_backButton->addTarget(ControlEvent::TouchUpInside, on(&PkPhotoBrowser::closePhotoBrower));
    browser->_finishButton->addTarget(ControlEvent::TouchUpInside, on(&PkPhotoBrowser::onButtonFinish));
    return browser;
}

PkPhotoBrowser::PkPhotoBrowser(const Rect& frame)
    : View(frame)
{
}

// Subviews join once the browser is shared, so that they know their superview.
void PkPhotoBrowser::build()
{
    const double screenW = Device::current().screenWidth(), screenH = Device::current().screenHeight();
    const double w = width(), h = height();
    setBackgroundColor(PkUtil::getColor("282828"));
    setAutoresizesSubviews(true);

    // Pages 20 points wider than the browser: 10 points of the background between two pictures.
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->scrollDirection = CollectionViewScrollDirection::Horizontal;
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    // A 320-point browser gives 340-point pages starting at x −10, so page n sits at offset 340n
    // with its picture centred.
    layout->itemSize = Size(w + 20, h);
    _collectionView = CollectionView::create(Rect(-10, 0, w + 20, h), layout);
    _collectionView->setBackgroundColor(Color::clear());
    _collectionView->setPagingEnabled(true);
    _collectionView->setShowsHorizontalScrollIndicator(false);
    _collectionView->setShowsVerticalScrollIndicator(false);
    _collectionView->registerCell(kCellIdentifier, [](const Rect& f) { return PkPhotoBrowserCell::create(f); });
    addSubview(_collectionView);

    // The top and bottom bars take the screen's size, not the browser's frame.
    _topView = View::create(Rect(0, 0, screenW, 44));
    _topView->setBackgroundColor(Color::white(0, 0.8));
    addSubview(_topView);
    _checkButton = Button::create(Rect(w - 10 - 33, 7, 33, 33));
    _checkButton->setBackgroundImage(Image::named("album_defult.png"));
    _checkButton->setBackgroundImage(Image::named("checkBox_selected.png"), ControlState::Selected);
    _checkButton->setExclusiveTouch(true);
    _topView->addSubview(_checkButton);

    _bottmView = View::create(Rect(0, screenH - 70, screenW, 70));
    _bottmView->setBackgroundColor(Color::white(0, 0.8));
    addSubview(_bottmView);
    _backButton = Button::create(Rect(10, 13, 50, 50));
    _backButton->setBackgroundImage(Image::named("btn_toback.png"));
    _backButton->setBackgroundImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _bottmView->addSubview(_backButton);
    _finishButton = Button::create(Rect(w - 10 - 40, 0, 40, 70));
    _finishButton->setTitle(std::string("完成"));
    _finishButton->setTitleColor(kPhotoGreen);
    _finishButton->setFont(Font::systemFont(14));
    _finishButton->setExclusiveTouch(true);
    _bottmView->addSubview(_finishButton);
    _btnNum = Button::create(Rect(_finishButton->left() - 35, 20, 35, 35));
    _btnNum->setBackgroundImage(Image::named("image_circle.png"));
    _btnNum->setTitleColor(kPhotoGreen);
    _btnNum->setFont(Font::systemFont(16));
    _bottmView->addSubview(_btnNum);
}

void PkPhotoBrowser::setAssetsArray(const std::vector<PkGridItem>& items)
{
    // The same non-empty list is skipped; an empty list always reloads.
    if (items == _assetsArray && !_assetsArray.empty())
        return;
    _assetsArray = items;
    reloadPhotoeData();
}

void PkPhotoBrowser::reloadPhotoeData()
{
    // The pages must exist before the offset can reach the current one.
    _collectionView->reloadData();
    _collectionView->layoutIfNeeded();
    // The offset is the page number times the collection view's width, which equals the item
    // width, so it lands exactly on a page.
    _collectionView->setContentOffset(Point(static_cast<double>(_currentPage) * _collectionView->width(), 0));
    updateStatus();
    _collectionView->reloadData();
    // Without a picker the count button keeps its old title.
    if (auto picker = _pickerController.lock())
        updateSelectCount(static_cast<long>(picker->selectedImageCount()));
}

std::shared_ptr<CollectionViewCell> PkPhotoBrowser::collectionViewCellForItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath)
{
    // The cell is registered in build(), so the dequeue is used without a null check.
    auto cell = cv.dequeueReusableCell<PkPhotoBrowserCell>(kCellIdentifier, indexPath);
    cell->setIsStills(_isStills);
    // at() throws for an index past the page list.
    cell->setAsset(_assetsArray.at(static_cast<size_t>(indexPath.item())));
    return cell;
}

void PkPhotoBrowser::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    const double x = scrollView.contentOffset().x;
    // A negative offset, from bouncing past the first page, leaves the page unchanged.
    if (x < 0)
        return;
    // The division truncates: an offset of 680 on 340-point pages gives page 2.
    didScrollToPage(static_cast<long>(static_cast<float>(x) / static_cast<float>(scrollView.width())));
}

void PkPhotoBrowser::didScrollToPage(long page)
{
    _currentPage = page;
    updateStatus();
}

bool PkPhotoBrowser::assetIsSelected(const std::string& url) const
{
    auto picker = _pickerController.lock();
    if (!picker)
        return false;
    const auto& picks = picker->selectedAssetArray();
    // Matched by pkItemURL, so a pick counts whoever added it, the grid or this browser.
    return std::any_of(picks.begin(), picks.end(), [&](const PkPickItem& pick) { return pkItemURL(pick) == url; });
}

void PkPhotoBrowser::updateStatus()
{
    // An out-of-range page, for example after a shorter list arrives, just unchecks the box.
    if (_currentPage < 0 || static_cast<size_t>(_currentPage) >= _assetsArray.size()) {
        _checkButton->setSelected(false);
        return;
    }
    std::string url = pkItemURL(_assetsArray[static_cast<size_t>(_currentPage)]);
    // The picker keeps a still by its small URL, which differs from the large one only in its
    // last three characters.
    if (_isStills)
        url = Tool::MosaicString(url, "h80");
    _checkButton->setSelected(assetIsSelected(url));
}

void PkPhotoBrowser::updateSelectCount(long count)
{
    auto picker = _pickerController.lock();
    // Without a picker the cap is 4; with a count of 7 and a cap of 6 the button reads "6".
    const long cap = picker ? static_cast<long>(picker->fixedLimit()) : 4;
    _btnNum->setTitle(std::to_string(std::min(count, cap)));
}

void PkPhotoBrowser::photoDidChecked()
{
    auto picker = _pickerController.lock();
    if (!picker)
        return;
    auto keep = self<PkPhotoBrowser>();
    // Whether this page is picked is read from the check box, not the picker.
    const bool wasSelected = _checkButton->isSelected();
    const unsigned long count = picker->selectedImageCount();
    if (wasSelected) {
        // Unpicking never takes the count below zero.
        picker->setSelectedImageCount(count > 0 ? count - 1 : 0);
        updateSelectCount(static_cast<long>(picker->selectedImageCount()));
    } else {
        // The picker's limit for the whole article or feedback holds here too, whatever
        // maximum its host set.
        const unsigned long limit = std::min(picker->maximumNumberOfSelection(), picker->fixedLimit());
        // With 6 picked and a limit of 6 the pick is refused; the warning quotes the host's
        // maximumNumberOfSelection.
        if (count + 1 > limit) {
            updateSelectCount(static_cast<long>(count));
            Tool::showWarningTip("最多选择" + std::to_string(picker->maximumNumberOfSelection()) + "张照片", 2);
            return;
        }
        picker->setSelectedImageCount(count + 1);
        updateSelectCount(static_cast<long>(count + 1));
    }
    // The delegate learns of the change only after the count is updated, with the current page as
    // the index.
    if (auto d = _delegate.lock()) {
        if (wasSelected)
            d->photoBrowserDidDeselectAtIndex(*this, _currentPage);
        else
            d->photoBrowserDidSelectAtIndex(*this, _currentPage);
    }
    _checkButton->setSelected(!wasSelected);
}

void PkPhotoBrowser::onButtonFinish()
{
    auto picker = _pickerController.lock();
    // With no picker or no picks, finish only shows a warning.
    if (!picker || picker->selectedImageCount() == 0) {
        Tool::showWarningTip("请选择一张图片", 2);
        return;
    }
    // Holds the browser alive across hide(), so it can still be posted as the notification's
    // object.
    auto keep = self<PkPhotoBrowser>();
    hide();
    NotificationCenter::defaultCenter().post(kNotificationSelectImage, keep);
}

// Lays the browser over the key window through KeyWindowPresentation; hide() takes it off the same
// way.
void PkPhotoBrowser::show(bool animated) { KeyWindowPresentation::show(self<PkPhotoBrowser>(), animated); }

void PkPhotoBrowser::hide() { KeyWindowPresentation::hide(self<PkPhotoBrowser>()); }
