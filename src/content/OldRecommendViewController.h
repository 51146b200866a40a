#pragma once
// A past topic issue chosen in the calendar, in a screen of its own above the home: the topic
// page for that issue (no countdown, no calendar of its own) and a back button that fades out
// while the reader scrolls down and back in when the reader scrolls up, reaches the end or
// closes the share panel.
#include "RecommendViewController.h"
#include "platform/ui/ViewController.h"

class OldRecommendViewDelegate {
public:
    virtual ~OldRecommendViewDelegate() = default;
    virtual void onTapRecommendList() = 0;
    virtual void scrollTable(bool show, double contentOffsetY) = 0;
    virtual void hideGoBackButton() = 0;
    virtual void showGoBackButton() = 0;
};

class OldRecommendView : public RecommendViewController {
public:
    static std::shared_ptr<OldRecommendView> create(const Rect& frame, std::int64_t recommendId);
    explicit OldRecommendView(const Rect& frame) : RecommendViewController(frame) {}

    std::weak_ptr<OldRecommendViewDelegate> pageViewDeletage;

    void onTapRecommendList(bool fromCalendarButton) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;
    // The share panel covers the screen's back button: it hides while the panel is open.
    void touchUpShare(const std::shared_ptr<View>& sender) override;
    void touchUpShareRecommendImage() override;
    void touchUpCloseShare() override;
    void initFootView() override;

protected:
    bool isPastTopic() const override { return true; }

private:
    void scrollTable(bool show, const ScrollView& scrollView);
};

class OldRecommendViewController : public ViewController, public OldRecommendViewDelegate {
public:
    static std::shared_ptr<OldRecommendViewController> create() { return std::make_shared<OldRecommendViewController>(); }

    void setRecommentId(std::int64_t id) { _recommentId = id; }
    std::int64_t recommentId() const { return _recommentId; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void goBack();
    void onTapRecommendList() override;
    void scrollTable(bool show, double contentOffsetY) override;
    void hideGoBackButton() override;
    void showGoBackButton() override;

    const std::shared_ptr<OldRecommendView>& recommendView() const { return _recommendView; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }

private:
    // Leaving for good: no observers, no timers.
    void leave();
    void fadeBackButton(double from, double to);

    std::int64_t _recommentId = 0;
    std::shared_ptr<OldRecommendView> _recommendView;
    std::shared_ptr<Button> _btnBack;
    bool _backFading = false;
};
