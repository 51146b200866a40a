/*
 * Builds the new-version dialog over a dark blur. It has a title, the server's release notes and
 * one or two buttons. A forced update leaves out "later", so the only way out is the update
 * button. That button opens the server's link only when it is a valid http or https address with a
 * host; an empty link just closes the dialog. Closing only removes the view from its parent.
 */
#include "UpdateView.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

#include <QUrl>

std::shared_ptr<UpdateView> UpdateView::create(const Rect& frame, const std::shared_ptr<VersionUpdateModel>& info)
{
    // Building waits until the object is owned by a shared pointer, because build hands
    // shared_from_this to the notes' delegate and to the button handlers.
    auto v = std::make_shared<UpdateView>(frame, info);
    v->build(info);
    return v;
}

// The constructor only sets the frame; the model is read in build.
UpdateView::UpdateView(const Rect& frame, const std::shared_ptr<VersionUpdateModel>& info) : View(frame) {}

double UpdateView::notesHeight(double h)
{
    auto mode = Device::current().currentMode();
    // A 640 × 960 mode gets a shorter notes area: at a height of 480 that is 192 points instead of
    // 240.
    if (mode && mode->width == 640 && mode->height == 960)
        return h / 2.5;
    return h * 0.5;
}

std::shared_ptr<RippleButton> UpdateView::makeButton(const Rect& frame, const std::string& title)
{
    auto b = RippleButton::create(frame);
    b->setBackgroundColor(Color::rgb(49, 52, 58));
    b->setCornerRadius(3);
    b->setShadowColor(Color::clear());
    b->setRippleColor(Color::rgb(147, 214, 41));
    b->setRippleDiameter(0); // the ripple covers the whole button
    b->setTitle(title);
    b->setTitleColor(Color::white(1, 1));
    return b;
}

void UpdateView::build(const std::shared_ptr<VersionUpdateModel>& info)
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    // A missing link becomes empty, and downLoadApp then just closes the dialog.
    _upgradeUrl = info && info->upgrade_url ? *info->upgrade_url : std::string();
    setBackgroundColor(Color::clear());

    // The backdrop only blurs; a tap on it closes nothing.
    _blur = VisualEffectView::create(BlurEffectStyle::Dark, bounds());
    _blur->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(_blur);

    auto airship = ImageView::create(Rect{40, 40, 44, 34});
    airship->setImage(Image::named("image_airship.png"));
    addSubview(airship);

    auto title = Label::create(Rect{0, airship->bottom() + 20, W, 20});
    title->setText("发现新版本 是否更新？");
    title->setTextAlignment(TextAlignment::Center);
    title->setFont(Font::boldSystemFont(17));
    title->setTextColor(Color::white(1, 1));
    title->setBackgroundColor(Color::clear());
    addSubview(title);

    _notes = TextView::create(Rect{15, title->bottom() + 20, W - 30, notesHeight(H)});
    _notes->setText(info && info->release_info ? *info->release_info : std::string());
    _notes->setTextColor(Color::white(1, 1));
    _notes->setBackgroundColor(Color::clear());
    _notes->setTextAlignment(TextAlignment::Left);
    _notes->setFont(Font::systemFont(15));
    _notes->setShowsVerticalScrollIndicator(true);
    _notes->setShowsHorizontalScrollIndicator(true);
    _notes->setDelegate(std::static_pointer_cast<UpdateView>(shared_from_this()));
    addSubview(_notes);

    // Any non-zero update_must makes the update forced; a missing value or 0 leaves it optional.
    const bool forced = info && info->update_must && info->update_must->intValue() != 0;
    if (!forced) {
        _btnLater = makeButton(Rect{10, H - 75, W - 20, 44}, "暂不更新");
        std::weak_ptr<UpdateView> weak = std::static_pointer_cast<UpdateView>(shared_from_this());
        _btnLater->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto self = weak.lock())
                self->closeView();
        });
        addSubview(_btnLater);
    }
    // The update button sits 64 points above the "later" button, leaving 20 points between the two
    // 44-point buttons.
    _btnUpdate = makeButton(Rect{10, H - 139, W - 20, 44}, "立即更新");
    std::weak_ptr<UpdateView> weak = std::static_pointer_cast<UpdateView>(shared_from_this());
    _btnUpdate->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->downLoadApp();
    });
    addSubview(_btnUpdate);
}

void UpdateView::downLoadApp()
{
    // Without a link the update button closes the dialog.
    if (_upgradeUrl.empty()) {
        closeView();
        return;
    }
    // Only a web link leaves the app; a link of any other scheme could start anything.
    const QUrl url(QString::fromStdString(_upgradeUrl), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A link that fails these checks does nothing, and the dialog stays open.
    if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty())
        Application::shared().openURL(_upgradeUrl);
}

void UpdateView::closeView() { removeFromSuperview(); }
