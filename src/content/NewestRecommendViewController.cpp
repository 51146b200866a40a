/*
 * Builds the latest-topic page through setUp and, after the base footer is made, keeps that
 * footer's countdown to the next issue updating.
 */
#include "NewestRecommendViewController.h"

std::shared_ptr<NewestRecommendViewController> NewestRecommendViewController::create(const Rect& frame,
                                                                                     std::int64_t recommendId)
{
    auto view = std::make_shared<NewestRecommendViewController>(frame);
    view->setUp(recommendId);
    return view;
}

void NewestRecommendViewController::initFootView()
{
    RecommendViewController::initFootView();
    startUpdateNextTime();
}
