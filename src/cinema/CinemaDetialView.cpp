/*
 * Builds and runs the full-screen cinema intro. create fills in the model and lays out the labels
 * and images for the screen class; in countdown mode it also adds the count label, the skip button
 * and a repeating 1-second timer. timerFireMethod counts the label down to 0, then stops the timer
 * and calls closeView 0.2 s later, while the skip button calls closeView at once. closeView runs
 * only once, guarded by _closed, and posts the notices that restore the home. The timer and the
 * delayed close hold strong references, so the view lives until they finish.
 */
#include "CinemaDetialView.h"

#include "ZqPullMessage.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

namespace {

// The grey used for the secondary lines: seats, members and address.
const Color kGrey = Color::rgb(172, 172, 172);

// Missing text reads as empty, so the emptiness tests below treat both alike.
std::string text(const std::optional<std::string>& s) { return s.value_or(""); }

std::shared_ptr<Label> centredLabel(const Rect& frame, const Font& font, const Color& color)
{
    auto label = Label::create(frame);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

CinemaDetialView::CinemaDetialView(const Rect& frame) : View(frame) {}

CinemaDetialView::~CinemaDetialView()
{
    // Stops a timer that is still scheduled when the view is destroyed.
    if (_timerCountDown)
        _timerCountDown->invalidate();
}

bool CinemaDetialView::isFourInchOrSmaller()
{
    auto mode = Device::current().currentMode();
    if (!mode)
        return false;
    // Compares the display mode's pixel size against three fixed sizes; any other size, or no mode
    // at all, gives false.
    return (mode->width == 320 && mode->height == 640) || (mode->width == 640 && mode->height == 960) ||
           (mode->width == 640 && mode->height == 1136);
}

bool CinemaDetialView::isThreeAndHalfInch()
{
    auto mode = Device::current().currentMode();
    if (!mode)
        return false;
    // Matches the first two of those sizes, so a screen that counts as tiny also counts as small.
    return (mode->width == 320 && mode->height == 640) || (mode->width == 640 && mode->height == 960);
}

std::shared_ptr<CinemaDetialView> CinemaDetialView::create(const Rect& frame, std::shared_ptr<CinemaModel> cinemaModel,
                                                           bool isCDShow,
                                                           std::shared_ptr<NavigationController> navigation)
{
    // Starts the page-view log that closeView ends.
    Analytics::beginLogPageView("进入影院3、2、1");
    auto view = std::make_shared<CinemaDetialView>(frame);
    view->_navigation = navigation;
    view->_isShowCountdown = isCDShow;
    // The home's right button is hidden during the intro; closeView brings it back.
    NotificationCenter::defaultCenter().post("notifition_hideRightbutton");
    view->_nCountTime = 3;
    view->setBackgroundColor(Color::rgb(26, 29, 36));
    view->setOpaque(true);
    // A missing model is replaced by an empty one, so initCtrl can dereference it and every field
    // reads as absent.
    view->_cinemaModel = cinemaModel ? std::move(cinemaModel) : std::make_shared<CinemaModel>();
    // This runs after make_shared, because the skip button and the timer set up in initCtrl take
    // self<CinemaDetialView>().
    view->initCtrl(isCDShow);
    // In countdown mode, the navigation stack returns to its root beneath the intro.
    if (isCDShow && navigation)
        navigation->popToRootViewController(true);
    return view;
}

void CinemaDetialView::addTap(const std::shared_ptr<View>& view, const char* eventId)
{
    view->setUserInteractionEnabled(true);
    // The id is copied so the closure owns its own string.
    std::string id = eventId;
    // A tap only ends the analytics event with that id and has no other effect.
    view->addGestureRecognizer(TapGestureRecognizer::create([id](GestureRecognizer&) { Analytics::endEvent(id); }));
}

void CinemaDetialView::initCtrl(bool isCDShow)
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    // Small screens move the logo and the name up; tiny screens also shorten the gaps below the
    // name.
    const bool small = isFourInchOrSmaller();
    const bool tiny = isThreeAndHalfInch();
    const auto& c = *_cinemaModel;

    // With a background URL, the picture fills the view, cropped to its aspect, with an overlay
    // image on top. Without one, the plain background colour stays.
    if (!text(c.defaultBackgroundImgUrl).empty()) {
        _imageViewBackground = ImageView::create(bounds());
        _imageViewBackground->setContentMode(ContentMode::ScaleAspectFill);
        _imageViewBackground->setClipsToBounds(true);
        _imageViewBackground->setImageWithURL(*c.defaultBackgroundImgUrl);
        addSubview(_imageViewBackground);
        auto overlay = ImageView::create(bounds());
        overlay->setImage(Image::named("imageLoginbackground.png"));
        overlay->setContentMode(ContentMode::ScaleToFill);
        addSubview(overlay);
    }

    // The logo is 190×65 and centred, 40 from the top on small screens and 90 otherwise. Each view
    // below is placed from the bottom of the one above it.
    _imageViewCinemaLogo = ImageView::create(Rect{(W - 190) / 2, small ? 40.0 : 90.0, 190, 65});
    _imageViewCinemaLogo->setContentMode(ContentMode::ScaleAspectFit);
    if (!text(c.logoUrl).empty())
        _imageViewCinemaLogo->setImageWithURL(*c.logoUrl);
    addTap(_imageViewCinemaLogo, "mainEvent1");
    addSubview(_imageViewCinemaLogo);

    _labelCinemaName = centredLabel({15, _imageViewCinemaLogo->bottom() + (small ? 20 : 35), W - 30, 20},
                                    Font::boldSystemFont(17), Color::white());
    if (c.cinemaName)
        _labelCinemaName->setText(*c.cinemaName);
    addTap(_labelCinemaName, "mainEvent14");
    addSubview(_labelCinemaName);

    // The IMAX badge appears only when max is present and true. It ends 40 below the name, where
    // the hours begin on tiny screens.
    if (c.max && c.max->boolValue()) {
        _LabelPd = centredLabel({(W - 46) / 2, _labelCinemaName->bottom() + 20, 46, 20}, Font::systemFont(12),
                                Color::white());
        _LabelPd->setText("IMAX");
        _LabelPd->setCornerRadius(3);
        _LabelPd->setBorderColor(Color::white());
        _LabelPd->setBorderWidth(1);
        addTap(_LabelPd, "mainEvent2");
        addSubview(_LabelPd);
    }

    _labelBusinessHours = centredLabel({0, _labelCinemaName->bottom() + (tiny ? 40 : 55), W, 20},
                                       Font::systemFont(17), Color::white());
    // Both ends are needed; otherwise the label stays empty but keeps its place in the layout.
    if (c.businessStartTime && c.businessEndTime)
        _labelBusinessHours->setText(*c.businessStartTime + "—" + *c.businessEndTime);
    addSubview(_labelBusinessHours);

    _labelSurplusSeat = centredLabel({0, _labelBusinessHours->bottom() + (tiny ? 40 : 100), W, 13},
                                     Font::systemFont(12), kGrey);
    // Both counts must be present; otherwise the line stays empty but keeps its place.
    if (c.hallCount && c.seatCount)
        _labelSurplusSeat->setText(c.hallCount->stringValue() + "个厅 " + c.seatCount->stringValue() + "个座位");
    addTap(_labelSurplusSeat, "mainEvent5");
    addSubview(_labelSurplusSeat);

    if (c.address) {
        // The icon sits 30 below the top of the seat label, and the address label starts 2 above
        // the icon.
        _locationImg = ImageView::create(Rect{40, _labelSurplusSeat->top() + 30, 15, 15});
        _locationImg->setImage(Image::named("Location.png"));
        addSubview(_locationImg);
        const Font font = Font::systemFont(14);
        // The label is as tall as the address wrapped at W-100 in 14-point text, plus 2.
        const double height = Tool::CalcString(*c.address, font, W - 100).height + 2;
        _locationILabel = Label::create(Rect{60, _locationImg->top() - 2, W - 100, height});
        _locationILabel->setFont(font);
        _locationILabel->setTextColor(kGrey);
        _locationILabel->setTextAlignment(TextAlignment::Center);
        _locationILabel->setNumberOfLines(0);
        _locationILabel->setLineBreakMode(LineBreakMode::WordWrap);
        _locationILabel->setText(*c.address);
        addTap(_locationILabel, "mainEvent4");
        addSubview(_locationILabel);
    }

    if (isCDShow) {
        // The member line goes between the hours and the seats, 73 below the hours (50 on tiny
        // screens); the seats and the address then move down.
        _labelPeople = centredLabel({0, _labelBusinessHours->bottom() + (tiny ? 50 : 73), W, 16}, Font::systemFont(14),
                                    kGrey);
        _labelPeople->setBackgroundColor(Color::clear());
        _labelPeople->setHidden(true);
        addSubview(_labelPeople);

        // For example, on a screen that is not tiny, hours ending at B put the members from B+73
        // to B+89 and the seats at B+174, which is 74 lower than the B+100 set before.
        _labelSurplusSeat->setTop(_labelPeople->bottom() + (tiny ? 50 : 85));
        if (_locationImg) {
            _locationImg->setTop(_labelSurplusSeat->bottom() + 30);
            _locationILabel->setTop(_locationImg->top() - 2);
        }

        // A 40-point circle in the top right corner, starting at "3" to match _nCountTime.
        _labelTimeFire = centredLabel({W - 55, 30, 40, 40}, Font::systemFont(14), Color::white());
        _labelTimeFire->setText("3");
        _labelTimeFire->setCornerRadius(20);
        _labelTimeFire->setClipsToBounds(true);
        _labelTimeFire->setBorderWidth(1.5);
        _labelTimeFire->setBorderColor(Color::rgb(118, 119, 124));
        addTap(_labelTimeFire, "mainEvent3");
        addSubview(_labelTimeFire);

        _btnSkip = Button::create(Rect{W - 68, H - 68, 53, 53});
        _btnSkip->setImage(Image::named("btn_skip.png"));
        _btnSkip->setImage(Image::named("btn_skip_selected.png"), ControlState::Highlighted);
        // The skip closure holds a weak reference, so the button does not keep the view alive.
        std::weak_ptr<CinemaDetialView> weak = self<CinemaDetialView>();
        _btnSkip->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto self = weak.lock())
                self->closeView();
        });
        addSubview(_btnSkip);

        // The timer keeps the intro alive until it is stopped, as the platform's does.
        auto keep = self<CinemaDetialView>();
        // Repeats every kTickSeconds. The strong capture lasts until the timer is invalidated in
        // timerFireMethod or closeView.
        _timerCountDown = Timer::scheduled(kTickSeconds, true, [keep](Timer&) { keep->timerFireMethod(); });

        const long long joined = c.joinCount ? c.joinCount->longLongValue() : 0;
        // Without a positive member count, the line stays hidden, but the seats keep the space
        // made for it.
        if (joined > 0) {
            const std::string number = std::to_string(joined);
            AttributedString text("周围已有 ", {Font::systemFont(14), kGrey});
            text.append(number, {Font::boldSystemFont(16), Color::white()});
            text.append(" 会员加入", {Font::systemFont(14), kGrey});
            // The number appears in bold 16-point white between two grey 14-point parts.
            _labelPeople->setAttributedText(text);
            _labelPeople->setHidden(false);
        }
    }
}

void CinemaDetialView::timerFireMethod()
{
    // After a close, a tick still in flight changes nothing.
    if (_closed)
        return;
    // The count is decremented before it is shown, so after the initial 3 the label reads 2, 1 and
    // 0 on the next three ticks.
    --_nCountTime;
    if (_labelTimeFire)
        _labelTimeFire->setText(std::to_string(_nCountTime));
    // The intro moves on only at 0; the tick that shows 0 is the last one.
    if (_nCountTime >= 1)
        return;
    NotificationCenter::defaultCenter().post("notifition_showRecommendButton", self<CinemaDetialView>(), nullptr,
                                             this);
    if (_timerCountDown) {
        _timerCountDown->invalidate();
        _timerCountDown.reset();
    }
    auto keep = self<CinemaDetialView>();
    // The close waits 0.2 s so that "0" stays visible. keep holds the view until then, and if a
    // skip comes in that time, this call returns early.
    RunLoop::main().after(kCloseDelay, [keep] { keep->closeView(); });
}

void CinemaDetialView::closeView()
{
    // A skip in the moment between "0" and the delayed close would otherwise close twice.
    if (_closed)
        return;
    // Set first, so any later call, whether from the delayed close or a skip, returns at the check
    // above.
    _closed = true;
    if (_timerCountDown) {
        _timerCountDown->invalidate();
        _timerCountDown.reset();
    }
    Analytics::endLogPageView("退出影院3、2、1");
    // The status bar is shown again as the intro ends.
    Application::shared().setStatusBarHidden(false);
    auto me = self<CinemaDetialView>();
    auto& center = NotificationCenter::defaultCenter();
    center.post("notifition_closecountdownview", me, nullptr, this);
    center.post("notifition_showRightbutton", me, nullptr, this);
    // A stored every-pull flag is consumed here: it is saved as "NO", and the main view message
    // notice is posted.
    if (Config::getEveryPull()) {
        Config::saveEveryPull(std::string("NO"));
        center.post("notifition_showMainViewMessage", me, nullptr, this);
    }
    // The push message appears only in countdown mode with a stored user credential. navigation()
    // is empty if the controller no longer exists.
    if (_isShowCountdown && Config::getUserCredential())
        ZqPullMessage::showPushMessage(navigation(), 3, nullptr, "cinemaTime");
}
