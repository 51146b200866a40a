/*
 * Builds one carousel page for a film: text labels placed up from the page's bottom, and a clear
 * tap area over the page that pushes the film's detail screen. create sets the model and ids
 * before build reads them, and the tap handler later reads the same ids and the page tag.
 */
#include "IntroView.h"

#include "cinema/MovieDetailViewController.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

namespace {

// White, left-aligned page text with a half-point black shadow on a clear background.
std::shared_ptr<Label> pageLabel(const Rect& frame, const Font& font, const std::string& text)
{
    auto label = Label::create(frame);
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Left);
    label->setTextColor(Color::white());
    label->setFont(font);
    label->setShadow(Color::black(), Size{0.5, 0.5});
    label->setText(text);
    return label;
}

// Absent text reads as an empty string.
std::string textOf(const std::optional<std::string>& s) { return s.value_or(""); }

} // namespace

IntroView::IntroView(const Rect& frame) : View(frame) {}

std::shared_ptr<IntroView> IntroView::create(const Rect& frame, std::shared_ptr<HotMovieListModel> movie,
                                             const std::shared_ptr<CinemaModel>& cinema,
                                             std::shared_ptr<NavigationController> navigation)
{
    auto page = std::make_shared<IntroView>(frame);
    // A null film becomes an empty model, so build and the tap handler can always dereference it.
    page->_movieItemModel = movie ? std::move(movie) : std::make_shared<HotMovieListModel>();
    page->_movieId = page->_movieItemModel->movieId;
    if (cinema)
        page->_cinemaId = cinema->cinemaId;
    page->_navigation = navigation;
    page->build();
    return page;
}

void IntroView::build()
{
    setBackgroundColor(Color::clear());
    setClipsToBounds(true);
    const double w = width();
    const double h = height();
    const auto& m = *_movieItemModel;

    // Title, cut at w - 80; the score follows 5 points after a cut title, else 10.
    const double titleTop = h - 256;
    _titleLabel = pageLabel({20, titleTop, w - 80, 17}, Font::boldSystemFont(17), textOf(m.movieTitle));
    _titleLabel->sizeToFit();
    double gap = 10;
    // E.g. at w = 375 the cap is 295: a title measuring 320 is cut to 295 and the score starts at
    // 20 + 295 + 5 = 320, while a 200-wide title puts it at 230.
    if (_titleLabel->width() > w - 80) {
        _titleLabel->setFrame({20, titleTop, w - 80, 17});
        gap = 5;
    } else {
        _titleLabel->setFrame({20, titleTop, _titleLabel->width(), 17});
    }
    addSubview(_titleLabel);

    // The score label is always added; without a rate it shows only its suffix.
    const std::string rate = m.rate ? m.rate->stringValue() : "";
    _rateLabel = pageLabel({20 + _titleLabel->width() + gap, titleTop, 60, 17}, Font::systemFont(17), rate + " 分");
    addSubview(_rateLabel);

    // The date line appears only with a release date; the origin line's position does not depend
    // on it.
    if (m.releaseDate) {
        _dateLabel = pageLabel({20, titleTop + 17 + 30, 200, 14}, Font::systemFont(14), "上映日期: " + *m.releaseDate);
        _dateLabel->sizeToFit();
        addSubview(_dateLabel);
    }

    _originLabel = pageLabel({20, titleTop + 17 + 64, 100, 14}, Font::systemFont(14),
                             textOf(m.originName) + "     " + textOf(m.emotions));
    _originLabel->sizeToFit();
    addSubview(_originLabel);

    // Shown only for a non-empty version, 20 below the origin line's measured bottom.
    if (m.version && !m.version->empty()) {
        _versionLabel = pageLabel({}, Font::systemFont(14), *m.version);
        _versionLabel->sizeToFit();
        _versionLabel->setFrame({20, _originLabel->bottom() + 20, w - 40, 14});
        addSubview(_versionLabel);
    }

    // The bottom 65 points stay free for the carousel's buttons.
    const auto& device = Device::current();
    _tapArea = View::create({0, 0, device.screenWidth(), device.screenHeight() - 65});
    _tapArea->setBackgroundColor(Color::clear());
    // Weak, so the recognizer's closure does not keep its page alive.
    std::weak_ptr<IntroView> weak = self<IntroView>();
    _tapArea->addGestureRecognizer(TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto page = weak.lock())
            page->toMovieDateil();
    }));
    addSubview(_tapArea);
}

void IntroView::toMovieDateil()
{
    const auto& m = *_movieItemModel;
    auto page = MovieDetailViewController::create();
    // _btnTag carries the value the carousel passed to setBtnTag, the page's index.
    page->btnTag = _btnTag;
    // Missing ids and status are passed as 0.
    page->movieId = _movieId ? _movieId->longLongValue() : 0;
    page->cinemaId = _cinemaId ? _cinemaId->longLongValue() : 0;
    page->buyTicketStatus = m.buyTicketStatus ? m.buyTicketStatus->longLongValue() : 0;
    if (auto nav = navigation())
        nav->pushViewController(page, true);
    // Logged even when no navigation controller is left to show the screen.
    Analytics::event("mainEvent8");
}
