#pragma once
// The cinema intro the home body lays over the home when a cinema has just become the current
// one: picture, logo, name, IMAX badge, hours, member count, halls and seats and address, with
// a countdown from 3 and a skip button. When the countdown runs out or the user skips, the
// intro closes, once: it tells the home to bring its buttons back and the home body to go on
// with its tips, and runs the notices of this moment.
#include "models/CinemaModels.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

class NavigationController;

class CinemaDetialView : public View {
public:
    // The home body asks for the countdown mode only (`isCDShow` YES); a plain mode has no
    // caller in this app.
    static std::shared_ptr<CinemaDetialView> create(const Rect& frame, std::shared_ptr<CinemaModel> cinemaModel,
                                                    bool isCDShow, std::shared_ptr<NavigationController> navigation);
    explicit CinemaDetialView(const Rect& frame);
    ~CinemaDetialView() override;

    static constexpr double kTickSeconds = 1.0;
    static constexpr double kCloseDelay = 0.2;

    // Ends the intro; a second call does nothing.
    void closeView();
    // The 1 s tick.
    void timerFireMethod();

    // Screen classes of the layout, from the screen's display mode in pixels.
    static bool isFourInchOrSmaller();
    static bool isThreeAndHalfInch();

    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }
    const std::shared_ptr<CinemaModel>& cinemaModel() const { return _cinemaModel; }
    bool isClosed() const { return _closed; }
    int countTime() const { return _nCountTime; }

    const std::shared_ptr<ImageView>& backgroundImageView() const { return _imageViewBackground; }
    const std::shared_ptr<ImageView>& cinemaLogo() const { return _imageViewCinemaLogo; }
    const std::shared_ptr<Label>& labelCinemaName() const { return _labelCinemaName; }
    const std::shared_ptr<Label>& labelPd() const { return _LabelPd; }
    const std::shared_ptr<Label>& labelBusinessHours() const { return _labelBusinessHours; }
    const std::shared_ptr<Label>& labelSurplusSeat() const { return _labelSurplusSeat; }
    const std::shared_ptr<Label>& labelPeople() const { return _labelPeople; }
    const std::shared_ptr<Label>& locationLabel() const { return _locationILabel; }
    const std::shared_ptr<ImageView>& locationImg() const { return _locationImg; }
    const std::shared_ptr<Label>& labelTimeFire() const { return _labelTimeFire; }
    const std::shared_ptr<Button>& skipButton() const { return _btnSkip; }

private:
    void initCtrl(bool isCDShow);
    void addTap(const std::shared_ptr<View>& view, const char* eventId);

    std::weak_ptr<NavigationController> _navigation;
    std::shared_ptr<CinemaModel> _cinemaModel;
    std::shared_ptr<Label> _labelBusinessHours;
    std::shared_ptr<Label> _LabelPd;
    std::shared_ptr<Label> _labelCinemaName;
    std::shared_ptr<Label> _labelSurplusSeat;
    std::shared_ptr<Label> _locationILabel;
    std::shared_ptr<ImageView> _locationImg;
    std::shared_ptr<ImageView> _imageViewCinemaLogo;
    std::shared_ptr<ImageView> _imageViewBackground;
    std::shared_ptr<Label> _labelPeople;
    std::shared_ptr<Timer> _timerCountDown;
    std::shared_ptr<Label> _labelTimeFire;
    std::shared_ptr<Button> _btnSkip;
    int _nCountTime = 3;
    bool _isShowCountdown = true;
    bool _closed = false;
};
