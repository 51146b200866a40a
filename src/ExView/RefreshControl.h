#pragma once
// Pull-down refresh and pull-up loading for any scroll view: a header above the content and a
// footer below it, told when a pull is far enough to engage on release; the delegate hears
// when a refresh engages. The footer doubles as a page counter (current / total).
//
// Header and footer classes are chosen by name from a registry of view factories; only views
// that implement RefreshViewDelegate can be registered, so an unknown name keeps the default.
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

enum RefreshDirection : int { RefreshDirectionTop = 0, RefreshDirectionBottom = 1 };

class RefreshControl;

// What a header or footer view does at each step of a pull.
class RefreshViewDelegate {
public:
    virtual ~RefreshViewDelegate() = default;
    virtual void resetLayoutSubViews() = 0;
    virtual void canEngageRefresh() = 0;
    virtual void didDisengageRefresh() = 0;
    virtual void startRefreshing() = 0;
    virtual void finishRefreshing() = 0;
};

// The control's delegate: the handler is optional, and a control whose delegate does not
// answer stays refreshing until finishRefreshingDirection.
struct RefreshControlDelegate {
    std::function<void(RefreshControl&, RefreshDirection)> refreshControlDidEngageRefreshDirection;
};

class RefreshControl : public std::enable_shared_from_this<RefreshControl> {
public:
    using ViewFactory = std::function<std::shared_ptr<View>(const Rect&)>;

    // Registers a header or footer class under its name.
    template <typename T>
    static void registerViewClass(const std::string& name)
    {
        static_assert(std::is_base_of_v<View, T> && std::is_base_of_v<RefreshViewDelegate, T>,
                      "refresh views are views that implement RefreshViewDelegate");
        factories()[name] = [](const Rect& frame) { return std::static_pointer_cast<View>(std::make_shared<T>(frame)); };
    }
    static bool isRegisteredViewClass(const std::string& name);

    static std::shared_ptr<RefreshControl> create(const std::shared_ptr<ScrollView>& scrollView,
                                                  std::weak_ptr<RefreshControlDelegate> delegate);
    RefreshControl(std::shared_ptr<ScrollView> scrollView, std::weak_ptr<RefreshControlDelegate> delegate);
    ~RefreshControl();

    // A name not registered is replaced by the default class.
    void registerClassForTopView(const std::string& className);
    void registerClassForBottomView(const std::string& className);

    void setTopEnabled(bool enabled);
    void setBottomEnabled(bool enabled);
    bool topEnabled() const { return _topEnabled; }
    bool bottomEnabled() const { return _bottomEnabled; }

    void startRefreshingDirection(RefreshDirection direction);
    // Ends a refresh: the footer moves to `positionY` in 0.3 s; pulling works again after that.
    void finishRefreshingDirection(RefreshDirection direction, double positionY);

    void changBackgroundColor(const Color& color);
    void initCountInfo(std::int64_t current, std::int64_t total);
    void changCurrentIndex(std::int64_t current);
    void setBottomViewDisplay(bool hidden);
    void removeBottomView();

    std::shared_ptr<RefreshControlDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<RefreshControlDelegate> d) { _delegate = std::move(d); }
    const std::shared_ptr<View>& topView() const { return _topView; }
    const std::shared_ptr<View>& bottomView() const { return _bottomView; }
    const std::string& topClass() const { return _topClass; }
    const std::string& bottomClass() const { return _bottomClass; }
    std::int64_t lastrefreshTime() const { return _lastrefreshTime; }
    // 0 none, 1 top refreshing, 2 bottom refreshing.
    int refreshingDirection() const { return _refreshingDirection; }
    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }

    float enableInsetTop = 65;
    float enableInsetBottom = 65;
    bool autoRefreshTop = false;
    bool autoRefreshBottom = false;

private:
    static std::map<std::string, ViewFactory>& factories();
    void observeSize();
    void observeOffset();
    void engage(RefreshDirection direction);
    void initTopView();
    void initBottonView();
    std::shared_ptr<View> makeView(const std::string& className, const Rect& frame);

    std::shared_ptr<ScrollView> _scrollView;
    std::weak_ptr<RefreshControlDelegate> _delegate;
    std::shared_ptr<View> _topView;
    std::shared_ptr<View> _bottomView;
    std::string _topClass = "RefreshTopView";
    std::string _bottomClass = "RefreshBottomView";
    std::int64_t _lastrefreshTime = 0;
    int _refreshingDirection = 0;
    bool _topEnabled = false;
    bool _bottomEnabled = false;
    ScrollView::ObserverId _sizeObserver = 0;
    ScrollView::ObserverId _offsetObserver = 0;
};

// The default header: arrow, spinner and "下拉刷新" / "松开刷新" / "正在加载...".
class RefreshTopView : public View, public RefreshViewDelegate {
public:
    explicit RefreshTopView(const Rect& frame);
    void resetLayoutSubViews() override;
    void canEngageRefresh() override;
    void didDisengageRefresh() override { resetViews(); }
    void startRefreshing() override;
    void finishRefreshing() override { resetViews(); }
    void resetViews();
    void layoutSubviews() override;

    std::shared_ptr<ActivityIndicatorView> activityIndicatorView;
    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<Label> promptLabel;
};

// The default footer: an arrow and the page counter "current / total" at the top right.
class RefreshBottomView : public View, public RefreshViewDelegate {
public:
    explicit RefreshBottomView(const Rect& frame);
    void resetLayoutSubViews() override {}
    void canEngageRefresh() override;
    void didDisengageRefresh() override { resetViews(); }
    void startRefreshing() override {}
    void finishRefreshing() override { resetViews(); }
    void resetViews();
    void changeCurrentIndex(std::int64_t current);
    void layoutSubviews() override;

    std::shared_ptr<ActivityIndicatorView> activityIndicatorView; // never made
    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<Label> currentIndexLabel; // tag 1
    std::shared_ptr<Label> totalIndexLabel;   // tag 2
    std::shared_ptr<Label> sepLabel;
};
