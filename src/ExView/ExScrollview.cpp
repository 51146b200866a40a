/*
 * Lays out a paged strip in which each picture fills one page, placed side by side at multiples of
 * the strip's width. Both arrows work through the scroll view: they request an animated offset,
 * and scrollViewDidScroll then derives the page, the arrow visibility and currentPage_ from the
 * offset reached. currentPage_ is therefore written both by the arrow handlers before the scroll
 * and by the scroll callback afterwards.
 */
#include "ExScrollview.h"

#include "platform/sdk/Analytics.h"

#include <cmath>

ExScrollview::ExScrollview(const Rect& frame) : View(frame) {}

std::shared_ptr<ExScrollview> ExScrollview::create(const Rect& frame, const std::vector<Image>& images, int selImage)
{
    auto strip = std::make_shared<ExScrollview>(frame);
    const double w = frame.width();
    const double h = frame.height();
    // viewSize keeps the creation frame, and later page widths come from it rather than from the
    // current bounds.
    strip->viewSize = frame;
    strip->nImageCount = images.size();
    strip->currentPage_ = 0;

    strip->_scrollView = ScrollView::create(Rect(0, 0, w, h));
    strip->_scrollView->setPagingEnabled(true);
    strip->_scrollView->setContentSize(Size(static_cast<double>(images.size()) * w, h));
    strip->_scrollView->setShowsHorizontalScrollIndicator(false);
    strip->_scrollView->setShowsVerticalScrollIndicator(false);
    strip->_scrollView->setScrollsToTop(false);
    strip->_scrollView->setBackgroundColor(Color::white());
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto picture = ImageView::create(Rect(static_cast<double>(i) * w, 0, w, h));
        picture->setBackgroundColor(Color::black());
        picture->setImage(images[i]);
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        strip->_scrollView->addSubview(picture);
    }
    strip->addSubview(strip->_scrollView);

    std::weak_ptr<ExScrollview> weak = strip;
    strip->_btnLeft = Button::create(Rect(5, 100, 53, 53));
    strip->_btnLeft->setBackgroundImage(Image::named("btn_left.png"));
    strip->_btnLeft->setBackgroundImage(Image::named("btn_left_selected.png"), ControlState::Highlighted);
    strip->_btnLeft->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonLeft();
    });
    strip->addSubview(strip->_btnLeft);
    strip->_btnRight = Button::create(Rect(w - 58, 100, 53, 53));
    strip->_btnRight->setBackgroundImage(Image::named("btn_right.png"));
    strip->_btnRight->setBackgroundImage(Image::named("btn_right_selected.png"), ControlState::Highlighted);
    strip->_btnRight->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonRight();
    });
    strip->addSubview(strip->_btnRight);

    if (images.size() == 1)
        strip->hideLeftRightButton();
    else
        strip->showRightHideLeftButton();
    // Only now: the strip hears of the first scroll to the chosen page.
    strip->_scrollView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(strip));
    // The animated scroll to selImage reaches scrollViewDidScroll, which then sets the arrows and
    // currentPage_ for that page.
    strip->setDfaultSelectImage(selImage);
    return strip;
}

void ExScrollview::onButtonLeft()
{
    // The analytics event ends on every tap, even on the first page where no scroll follows.
    Analytics::endEvent("contentEvent47");
    if (currentPage_ > 0) {
        --currentPage_;
        setDfaultSelectImage(currentPage_);
    }
}

void ExScrollview::onButtonRight()
{
    Analytics::endEvent("contentEvent49");
    // The page count is raised before the check, and a scroll is requested only while it differs
    // from nImageCount. With 3 pictures on page 1, it becomes 2 and the strip scrolls to the last
    // page.
    ++currentPage_;
    if (static_cast<std::uint64_t>(currentPage_) != nImageCount)
        setDfaultSelectImage(currentPage_);
}

void ExScrollview::setDfaultSelectImage(int page)
{
    // The offset is page × width; page 2 on a 320-wide strip scrolls to x = 640.
    _scrollView->setContentOffset(Point(viewSize.width() * page, 0), true);
}

void ExScrollview::showLeftHideRightButton()
{
    _btnLeft->setHidden(false);
    _btnRight->setHidden(true);
}

void ExScrollview::showRightHideLeftButton()
{
    _btnLeft->setHidden(true);
    _btnRight->setHidden(false);
}

void ExScrollview::showRightLeftButton()
{
    _btnLeft->setHidden(false);
    _btnRight->setHidden(false);
}

void ExScrollview::hideLeftRightButton()
{
    _btnLeft->setHidden(true);
    _btnRight->setHidden(true);
}

void ExScrollview::scrollViewDidScroll(ScrollView& scrollView)
{
    // A zero-width strip has no pages, and the division below would divide by zero.
    const double w = viewSize.width();
    if (w <= 0)
        return;
    // The offset is rounded to the nearest page, switching at the halfway point. With w = 320, x =
    // 150 gives floor(−10/320) + 1 = 0, and x = 170 gives floor(10/320) + 1 = 1.
    const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - w / 2) / w)) + 1;
    // One picture or none hides both arrows; the first page shows only the right arrow, the last
    // page only the left, and middle pages both. The unsigned comparison is reached only with page
    // ≥ 1 and nImageCount ≥ 2, so neither side wraps.
    if (nImageCount <= 1)
        hideLeftRightButton();
    else if (page <= 0)
        showRightHideLeftButton();
    else if (static_cast<std::uint64_t>(page) >= nImageCount - 1)
        showLeftHideRightButton();
    else
        showRightLeftButton();
    currentPage_ = page;
    // The delegate is called on every scroll step, not only when the page changes, so it can hear
    // the same index many times.
    if (_delegate)
        _delegate->EScrollerViewDidClicked(page);
}
