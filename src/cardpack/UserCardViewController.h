#pragma once
// The card pack: the user's ticket orders, goods orders, coupons and red packets. For now an
// empty screen.
#include "platform/ui/ViewController.h"

#include <memory>

class UserCardViewController : public ViewController {
public:
    static std::shared_ptr<UserCardViewController> create() { return std::make_shared<UserCardViewController>(); }
    void viewDidLoad() override;
};
