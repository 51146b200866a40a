#pragma once
// A horizontal paged strip of pictures with left and right arrows; it tells its delegate the
// page nearest to the scroll position on every movement. The delegate is held strongly (the
// composer hands over a helper object it does not keep itself).
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

class EScrollerViewDelegate {
public:
    virtual ~EScrollerViewDelegate() = default;
    virtual void EScrollerViewDidClicked(int index) {}
};

class ExScrollview : public View, public ScrollViewDelegate {
public:
    static std::shared_ptr<ExScrollview> create(const Rect& frame, const std::vector<Image>& images, int selImage);
    explicit ExScrollview(const Rect& frame);

    void onButtonLeft();
    void onButtonRight();
    // Scrolls, animated, to the page.
    void setDfaultSelectImage(int page);
    void showLeftHideRightButton();
    void showRightHideLeftButton();
    void showRightLeftButton();
    void hideLeftRightButton();

    void scrollViewDidScroll(ScrollView& scrollView) override;

    std::shared_ptr<EScrollerViewDelegate> delegate() const { return _delegate; }
    void setDelegate(std::shared_ptr<EScrollerViewDelegate> d) { _delegate = std::move(d); }

    int currentPage() const { return currentPage_; }
    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<Button>& leftButton() const { return _btnLeft; }
    const std::shared_ptr<Button>& rightButton() const { return _btnRight; }

private:
    std::shared_ptr<EScrollerViewDelegate> _delegate;
    Rect viewSize;
    std::shared_ptr<ScrollView> _scrollView;
    std::shared_ptr<Button> _btnLeft;
    std::shared_ptr<Button> _btnRight;
    std::uint64_t nImageCount = 0;
    int currentPage_ = 0;
};
