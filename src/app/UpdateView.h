#pragma once
// The full-screen new-version dialog: a dark live blur, the airship picture, the question
// "发现新版本 是否更新？", the release notes (scrollable, never editable) and the buttons
// "立即更新" and, unless the update is forced, "暂不更新".
#include "models/SystemModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/extras/RippleButton.h"

#include <memory>
#include <string>

class UpdateViewDelegate {
public:
    virtual ~UpdateViewDelegate() = default;
    virtual void closeUpdateView() {}
};

class UpdateView : public View, public TextViewDelegate {
public:
    static std::shared_ptr<UpdateView> create(const Rect& frame, const std::shared_ptr<VersionUpdateModel>& info);
    UpdateView(const Rect& frame, const std::shared_ptr<VersionUpdateModel>& info);

    // "立即更新": an empty link closes the dialog; an http or https link is opened and the
    // dialog stays; any other link is not opened.
    void downLoadApp();
    // "暂不更新": removes the dialog.
    void closeView();
    bool textViewShouldBeginEditing(TextView& textView) override { return false; }

    std::shared_ptr<UpdateViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<UpdateViewDelegate> d) { _delegate = std::move(d); }
    const std::shared_ptr<TextView>& _textView() const { return _notes; }
    void set_textView(std::shared_ptr<TextView> v) { _notes = std::move(v); }

    const std::string& upgradeUrl() const { return _upgradeUrl; }
    const std::shared_ptr<RippleButton>& updateButton() const { return _btnUpdate; }
    const std::shared_ptr<RippleButton>& laterButton() const { return _btnLater; } // null when forced

    // Height of the release notes on a screen of height `h`: h / 2.5 in the 640 × 960 pixel
    // mode, h × 0.5 in every other.
    static double notesHeight(double h);

private:
    void build(const std::shared_ptr<VersionUpdateModel>& info);
    std::shared_ptr<RippleButton> makeButton(const Rect& frame, const std::string& title);
    std::weak_ptr<UpdateViewDelegate> _delegate;
    std::string _upgradeUrl;
    std::shared_ptr<VisualEffectView> _blur;
    std::shared_ptr<TextView> _notes;
    std::shared_ptr<RippleButton> _btnUpdate;
    std::shared_ptr<RippleButton> _btnLater;
};
