#pragma once
// One page of the home's film carousel: the texts of one film over its poster (title, score,
// release date, origin and mood, version) and the tap area that opens the film's page. The
// posters and the buttons belong to the carousel.
#include "models/CinemaModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class NavigationController;

class IntroView : public View {
public:
    static std::shared_ptr<IntroView> create(const Rect& frame, std::shared_ptr<HotMovieListModel> movie,
                                             const std::shared_ptr<CinemaModel>& cinema,
                                             std::shared_ptr<NavigationController> navigation);
    explicit IntroView(const Rect& frame);

    // The page's index in the carousel, handed on to the film page.
    long btnTag() const { return _btnTag; }
    void setBtnTag(long tag) { _btnTag = tag; }

    // Pushes the film's page, then reports "mainEvent8".
    void toMovieDateil();

    std::shared_ptr<NavigationController> navigation() const { return _navigation.lock(); }
    const std::shared_ptr<HotMovieListModel>& movieItemModel() const { return _movieItemModel; }
    const std::optional<Number>& movieId() const { return _movieId; }
    const std::optional<Number>& cinemaId() const { return _cinemaId; }

    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<Label>& rateLabel() const { return _rateLabel; }
    const std::shared_ptr<Label>& dateLabel() const { return _dateLabel; }
    const std::shared_ptr<Label>& originLabel() const { return _originLabel; }
    const std::shared_ptr<Label>& versionLabel() const { return _versionLabel; }
    const std::shared_ptr<View>& tapArea() const { return _tapArea; }

private:
    void build();

    std::weak_ptr<NavigationController> _navigation;
    std::shared_ptr<HotMovieListModel> _movieItemModel;
    std::optional<Number> _movieId;
    std::optional<Number> _cinemaId;
    long _btnTag = 0;
    std::shared_ptr<Label> _titleLabel, _rateLabel, _dateLabel, _originLabel, _versionLabel;
    std::shared_ptr<View> _tapArea;
};
