#pragma once
// The about screen: the app's icon, slogan and version, and a button that opens the usage
// agreement overlay.
#include "ContractView.h"
#include "app/BaseViewController.h"

#include <memory>
#include <string>

class AboutViewController : public BaseViewController, public ContractViewDelegate {
public:
    static std::shared_ptr<AboutViewController> create() { return std::make_shared<AboutViewController>(); }

    void viewDidLoad() override;
    void initCtrl();
    void contractViewShow();
    void createContractView(const std::string& text);
    void closeContractView() override;

    const ContractHost& contract() const { return _contract; }

private:
    ContractHost _contract;
};
