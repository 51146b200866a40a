#include "NewestRecommendViewController.h"

std::shared_ptr<NewestRecommendViewController> NewestRecommendViewController::create(const Rect& frame,
                                                                                     long recommendId)
{
    auto view = std::make_shared<NewestRecommendViewController>(frame);
    view->_recommendId = recommendId;
    view->setBackgroundColor(Color::rgb(26, 29, 36));
    return view;
}
