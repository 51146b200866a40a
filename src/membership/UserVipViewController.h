#pragma once
// The membership host screen the showtime list's banner pushes: it loads the growth record and
// then the member cards (one after the other, a failure leaving its record null) and shows the
// membership view on its card page; closing that view pops this screen.
#include "UserVIPView.h"
#include "platform/ui/ViewController.h"

#include <memory>

class UserVipViewController : public ViewController {
public:
    static std::shared_ptr<UserVipViewController> create() { return std::make_shared<UserVipViewController>(); }

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void addVipView();

    const std::shared_ptr<UserVIPView>& vipView() const { return _vipView; }

private:
    void loadMemberCards();

    std::shared_ptr<GrowthValueModel> _modelGrowth;
    std::shared_ptr<MemberModel> _modelMember;
    std::shared_ptr<UserVIPView> _vipView;
};
