#pragma once
// The usage agreement: a full-screen overlay over a blurred, dimmed backdrop with the server's
// agreement text scrolling between two shades, a fixed title and a close button. The about and
// registration screens host it through ContractHost; the text is fetched at every opening.
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/extras/BlurOverlayView.h"

#include <functional>
#include <memory>
#include <string>

class ContractViewDelegate {
public:
    virtual ~ContractViewDelegate() = default;
    virtual void closeContractView() {}
};

class ContractView : public View {
public:
    static std::shared_ptr<ContractView> create(const Rect& frame, const std::string& text);
    explicit ContractView(const Rect& frame) : View(frame) {}

    std::shared_ptr<ContractViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ContractViewDelegate> d) { _delegate = std::move(d); }

    // Lays out the text, the shades, the title and the close button.
    void initData(const std::string& text);
    // The close button: page end, then the delegate's closeContractView.
    void closeView();

    const std::shared_ptr<Label>& textLabel() const { return _text; }
    const std::shared_ptr<ScrollView>& scrollView() const { return _scroll; }

private:
    std::weak_ptr<ContractViewDelegate> _delegate;
    std::shared_ptr<BlurOverlayView> _blur;
    std::shared_ptr<ScrollView> _scroll;
    std::shared_ptr<Label> _text;
};

// The agreement as a host screen shows it: loading HUD, fetch, overlay in and out.
class ContractHost {
public:
    // Loading HUD "加载中..." on the host's view and a fresh fetch of the text; a reply opens
    // the overlay through `create` (the host's createContractView), a failure shows its text
    // as a 2 s tip and no overlay.
    void show(const std::shared_ptr<View>& hostView, std::function<void(const std::string& text)> create);
    // A new overlay when none is held (a held one keeps its text), animated in over 0.3 s.
    void create(const std::shared_ptr<View>& hostView, const std::string& text,
                std::weak_ptr<ContractViewDelegate> delegate);
    // Animates the overlay out over 0.3 s, then removes it and lets it go.
    void close();

    const std::shared_ptr<ContractView>& overlay() const { return *_overlay; }

private:
    // Shared with the closing animation, which may end after the host is gone.
    std::shared_ptr<std::shared_ptr<ContractView>> _overlay = std::make_shared<std::shared_ptr<ContractView>>();
};
