#pragma once
// What the goods and coupon pop-ups share: a blurred header with a title, a table of
// ReceiveGoodsTableViewCell rows, and a top row in one of three states fixed when the panel is
// built: the result, four staff-code boxes over an invisible number-pad field, or a "点击领取"
// button with a confirmation. A successful redemption keeps the result state for the panel's
// life and asks the card pack to reload.
//
// The code shown is the code sent: every accepted character shows one "●", and a key or paste
// that would make the code longer than four characters is refused whole. The fourth character
// sends the code at once; the server judges it.
#include "ReceiveGoodsTableViewCell.h"
#include "ExView/BaseAnimationView.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/extras/RippleButton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SystemAlert;

class ReceiveItemView : public BaseAnimationView,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public TextFieldDelegate {
public:
    enum class Row { Top, Item, Totals, Cinema, CusCenter, Empty };

    ReceiveItemView(const Rect& frame, int myOrderType);
    ~ReceiveItemView() override;

    // Code entry.
    bool textFieldShouldChangeCharactersInRange(TextField& textField, TextRange range,
                                                const std::string& replacement) override;
    // The return key (a desktop keyboard's Enter) dismisses the keyboard, as a typed "\n" does.
    bool textFieldShouldReturn(TextField& textField) override;
    void textChange();
    // Puts one "●" per character of `text` into the boxes from `index` on.
    void setSetCodeText(long index, const std::string& text);
    // Clears the box of the last character of a code of `length` characters.
    void setDeleteCodeText(long length, const std::string& text);
    void resetCodeText();
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    // The button: its colour on touch-down, the confirmation, and the answer.
    void buttonClick();
    void onButtonRevice();
    void alertViewClickedButtonAtIndex(long buttonIndex);

    // Table.
    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    bool isReceiveSuccess() const { return _isReceiveSuccess; }
    int myOrderType() const { return _myOrderType; }
    std::shared_ptr<NavigationController> navigationController() const { return _navigation.lock(); }
    void setNavigationController(const std::shared_ptr<NavigationController>& n) { _navigation = n; }

    // Views, read by tests.
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Label>& titleLabel() const { return _lableCinema; }
    const std::shared_ptr<TextField>& codeField() const { return _textField; }
    const std::array<std::shared_ptr<Label>, 4>& codeBoxes() const { return _textFieldCode; }
    const std::shared_ptr<RippleButton>& receiveButton() const { return _btnReceive; }
    const std::shared_ptr<SystemAlert>& alert() const { return _alert; }

protected:
    using Done = std::function<void()>;
    using Failed = std::function<void(const Error&)>;

    // Subclasses' create() calls this after construction.
    void build();

    virtual std::string titleText() const = 0;
    virtual std::vector<Row> rows() const = 0;
    // Whether the record says the item is already taken, used or expired.
    virtual bool startsInResult() const = 0;
    virtual long exchangeType() const = 0;
    virtual std::string exchangeDesc() const = 0;
    virtual double buttonCardHeight() const { return 174; }
    virtual void fillResult(ReceiveGoodsTableViewCell& cell) const = 0;
    virtual void fillRow(ReceiveGoodsTableViewCell& cell, Row row) const = 0;
    virtual void sendCode(const std::string& code, Done done, Failed failed) = 0;
    virtual void sendButton(Done done, Failed failed) = 0;
    // After a redemption the record says so, with the time it happened (the result's time line).
    virtual void markTaken(std::int64_t epochMillis) = 0;
    virtual std::string alertTitle() const = 0;
    virtual double buttonFailureSeconds() const = 0;

    bool _isReceiveSuccess = false;
    int _myOrderType;

private:
    enum class TopState { Result, Code, Button, Empty };
    TopState topState() const;
    std::shared_ptr<ReceiveGoodsTableViewCell> makeCell(long row);
    void addCodeEntry(ReceiveGoodsTableViewCell& cell);
    void addButton(ReceiveGoodsTableViewCell& cell);
    void redeemed();
    void restoreButton();

    std::weak_ptr<NavigationController> _navigation;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<ImageView> _imageViewHead;
    std::shared_ptr<Label> _lableCinema;
    std::array<std::shared_ptr<Label>, 4> _textFieldCode;
    std::shared_ptr<View> _labelTopLine, _labelDownLine;
    std::vector<std::shared_ptr<View>> _arrayVerticalLine;
    std::shared_ptr<RippleButton> _btnReceive;
    std::shared_ptr<TextField> _textField;
    std::shared_ptr<SystemAlert> _alert;
};
