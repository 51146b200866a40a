#include "UserCardViewController.h"

#include "platform/ui/Color.h"

void UserCardViewController::viewDidLoad() { view()->setBackgroundColor(Color::rgb(26, 29, 36)); }
