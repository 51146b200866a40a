#include "MainViewController.h"

#include "core/Config.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"

void MainViewController::viewDidLoad()
{
    if (auto delegate = Application::shared().delegate())
        window = delegate->window();
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    _cinemaNameLabel = Label::create(Rect{20, h / 2 - 20, w - 40, 40});
    _cinemaNameLabel->setFont(Font::boldSystemFont(20));
    _cinemaNameLabel->setTextColor(Color::white(1, 1));
    _cinemaNameLabel->setTextAlignment(TextAlignment::Center);
    view()->addSubview(_cinemaNameLabel);
    refreshCinemaName();
}

void MainViewController::viewWillAppear(bool animated) { refreshCinemaName(); }

void MainViewController::refreshCinemaName()
{
    if (!_cinemaNameLabel)
        return;
    auto name = Config::getCinemaName();
    _cinemaNameLabel->setText(name && !name->empty() ? *name : kLoadingText);
}
