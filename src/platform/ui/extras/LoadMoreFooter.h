#pragma once
// The pull-up load-more footer of a table or collection view: a strip under the content that
// reads, per state, "pull up for more" (idle), "loading" or "no more data". When the user drags
// (or flings) the list so the strip shows in full, an idle footer turns to loading and calls
// its action; the screen ends it with endRefreshing (more may come) or
// endRefreshingWithNoMoreData. A tap on an idle footer loads as well.
//
// The footer is a subview of the list it serves, watching its offset and content size as an
// observer; the list's bottom inset grows by the footer's height while the footer is shown.
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>

enum class LoadMoreState { Idle, Loading, NoMoreData };

class LoadMoreFooter : public View {
public:
    static constexpr double Height = 44;

    // Attaches a footer to the list; `action` runs each time loading starts.
    static std::shared_ptr<LoadMoreFooter> attach(const std::shared_ptr<ScrollView>& scrollView,
                                                  std::function<void()> action);
    LoadMoreFooter();
    ~LoadMoreFooter() override;

    LoadMoreState state() const { return _state; }
    bool isRefreshing() const { return _state == LoadMoreState::Loading; }
    // Starts loading as a pull would (runs the action).
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // Per-state text, font and colour.
    void setTitle(const std::string& title, LoadMoreState state);
    std::string title(LoadMoreState state) const;
    void setFont(const Font& font, LoadMoreState state);
    void setFont(const Font& font); // every state
    void setTextColor(const Color& color, LoadMoreState state);
    void setTextColor(const Color& color); // every state
    std::shared_ptr<Label> stateLabel() const { return _label; }

    void setAction(std::function<void()> action) { _action = std::move(action); }
    void setHidden(bool hidden) override;
    // Stops watching the list and leaves it (the inset goes back).
    void detach();

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    void attachParts();
    void attachTo(const std::shared_ptr<ScrollView>& scrollView);
    void setState(LoadMoreState state);
    void place();
    void offsetChanged(ScrollView& scrollView);
    void applyInset(bool on);

    std::weak_ptr<ScrollView> _scrollView;
    ScrollView::ObserverId _offsetObserver = 0;
    ScrollView::ObserverId _sizeObserver = 0;
    bool _insetApplied = false;
    LoadMoreState _state = LoadMoreState::Idle;
    std::function<void()> _action;
    std::shared_ptr<Label> _label;
    std::shared_ptr<ActivityIndicatorView> _spinner;
    std::map<LoadMoreState, std::string> _titles;
    std::map<LoadMoreState, Font> _fonts;
    std::map<LoadMoreState, Color> _colors;
};
