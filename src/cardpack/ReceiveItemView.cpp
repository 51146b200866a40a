/*
 * A pop-up panel with a blurred header and a table of rows; the row list, the fills and the
 * redemption requests come from subclass overrides. The top row shows one of four things: a
 * result, a four-box staff-code entry, a "点击领取" button confirmed through an alert, or nothing. The
 * code path sends once four digits are typed, and the button path sends after "确定". Either success
 * goes through redeemed, which notifies listeners, lets the subclass mark the item taken, drops
 * the entry controls and reloads, so the top row rebuilds as the result.
 */
#include "ReceiveItemView.h"

#include "CardPackViews.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/SystemAlert.h"

namespace {

const Color kButtonIdle = Color::white(0, 0.6);
const Color kReceiveGreen = Color::rgb(147, 214, 41);
const Color kBoxLine = Color::rgb(204, 204, 204);
constexpr double kReceiveHeaderHeight = 68;
// Digits in a staff code; matches the four boxes laid out in addCodeEntry.
constexpr long kCodeLength = 4;

// Height of the white card behind each non-top row; Top and Empty return 0 because makeCell sizes
// the top card itself and leaves empty rows bare.
double cardHeight(ReceiveItemView::Row row)
{
    switch (row) {
    case ReceiveItemView::Row::Item:
        return 163;
    case ReceiveItemView::Row::Totals:
        return 68;
    case ReceiveItemView::Row::Cinema:
        return 80;
    case ReceiveItemView::Row::CusCenter:
        return 70;
    default:
        return 0;
    }
}

} // namespace

ReceiveItemView::ReceiveItemView(const Rect& frame, int myOrderType) : BaseAnimationView(frame), _myOrderType(myOrderType) {}

ReceiveItemView::~ReceiveItemView()
{
    // An alert still on screen is closed with the view; its callback holds only a weak reference.
    if (_alert)
        _alert->dismiss();
}

void ReceiveItemView::build()
{
    const double W = cardpack::screenWidth(), H = Screen::main().bounds().height();
    initWithFrame();
    // Read by topState, so it is set before the table is created and first laid out.
    _isReceiveSuccess = startsInResult();
    setBackgroundColor(cardpack::kPanelBackground);

    auto header = cardpack::blurredHeader();
    _imageViewHead = header.image;
    _lableCinema = header.title;
    addSubview(_imageViewHead);

    // The table fills the screen below the header; on a 667-point screen it is 667 − 68 = 599
    // high.
    _tableView = TableView::create(Rect(0, kReceiveHeaderHeight, W, H - kReceiveHeaderHeight));
    _tableView->setBackgroundColor(cardpack::kPanelBackground);
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(self<ReceiveItemView>());
    _tableView->setDelegate(self<ReceiveItemView>());
    addSubview(_tableView);
    // Keeps the close button above the table just added.
    bringSubviewToFront(btnClose());

    _lableCinema->setText(titleText());
}

// ---- Rows ----------------------------------------------------------------------------------

ReceiveItemView::TopState ReceiveItemView::topState() const
{
    // Past orders (2) and redeemed items always show the result. Only valid orders (1) offer
    // redemption: exchangeType 1 gives code entry, 0 gives the button, and any other kind leaves
    // the top row empty.
    if (_myOrderType == 2 || _isReceiveSuccess)
        return TopState::Result;
    if (_myOrderType != 1)
        return TopState::Empty;
    switch (exchangeType()) {
    case 1:
        return TopState::Code;
    case 0:
        return TopState::Button;
    default:
        return TopState::Empty;
    }
}

long ReceiveItemView::tableViewNumberOfRowsInSection(TableView&, long) { return static_cast<long>(rows().size()); }

// Out-of-range rows are 0 high. Item and Cinema fills set a variable height, so a throwaway cell
// is built to measure contentHeight.
double ReceiveItemView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const auto all = rows();
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(all.size()))
        return 0;
    switch (all[static_cast<size_t>(indexPath.row)]) {
    case Row::Top:
        return 186;
    case Row::Totals:
        return 68;
    case Row::CusCenter:
        return 139;
    case Row::Empty:
        return 0;
    case Row::Item:
    case Row::Cinema:
        return makeCell(indexPath.row)->contentHeight();
    }
    return 0;
}

// Each call builds a fresh cell with no dequeue; an out-of-range index returns a blank cell.
std::shared_ptr<ReceiveGoodsTableViewCell> ReceiveItemView::makeCell(long index)
{
    auto cell = ReceiveGoodsTableViewCell::create("ReceiveGoodsTableViewCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    const auto all = rows();
    if (index < 0 || index >= static_cast<long>(all.size()))
        return cell;
    const Row row = all[static_cast<size_t>(index)];
    const double W = cardpack::screenWidth();
    if (row == Row::Top) {
        const TopState state = topState();
        // The button card takes the subclass's buttonCardHeight(); other states use 174, which
        // leaves 186 − 174 = 12 points of gap under the card. The Empty state gets only the card.
        cell->_labelBg->setFrame(Rect(15, 0, W - 30, state == TopState::Button ? buttonCardHeight() : 174));
        if (state == TopState::Result) {
            fillResult(*cell);
        } else if (state == TopState::Code) {
            cell->setTopCellFrame(exchangeDesc());
            addCodeEntry(*cell);
        } else if (state == TopState::Button) {
            cell->setTopCellFrame(exchangeDesc());
            addButton(*cell);
        }
        return cell;
    }
    if (row == Row::Empty)
        return cell;
    cell->_labelBg->setFrame(Rect(15, 0, W - 30, cardHeight(row)));
    // Item rows show the icon marker; all other rows show the top hairline instead.
    if (row == Row::Item)
        cell->_imageGoodIcon->setHidden(false);
    else
        cell->_labelLine->setHidden(false);
    fillRow(*cell, row);
    return cell;
}

std::shared_ptr<TableViewCell> ReceiveItemView::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return makeCell(indexPath.row);
}

void ReceiveItemView::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    if (!_textField)
        return;
    // The code field is created with an empty Rect, so selecting the top row is what opens the
    // number pad; any other row closes it.
    if (indexPath.row == 0)
        _textField->becomeFirstResponder();
    else
        _textField->resignFirstResponder();
}

void ReceiveItemView::touchesEnded(const TouchSet& touches, const Event& event)
{
    // Dismisses the keyboard before the base class handles the touch.
    if (_textField)
        _textField->resignFirstResponder();
    BaseAnimationView::touchesEnded(touches, event);
}

// ---- Staff code ----------------------------------------------------------------------------

void ReceiveItemView::addCodeEntry(ReceiveGoodsTableViewCell& cell)
{
    auto content = cell.contentView();
    if (_textField)
        _textField->resignFirstResponder();
    // A rebuilt row starts a new, empty code.
    _textField = TextField::create(Rect());
    _textField->setDelegate(std::static_pointer_cast<TextFieldDelegate>(self<ReceiveItemView>()));
    _textField->setKeyboardType(KeyboardType::NumberPad);
    std::weak_ptr<ReceiveItemView> weak = self<ReceiveItemView>();
    _textField->addTarget(ControlEvent::EditingChanged, [weak](Control&) {
        if (auto v = weak.lock())
            v->textChange();
    });
    content->addSubview(_textField);

    // Centres a 160-wide strip of four 40-point boxes; on a 375-point screen x0 = 107.5.
    const double x0 = (cardpack::screenWidth() - 160) / 2;
    auto line = [&](const Rect& r) {
        auto v = View::create(r);
        v->setBackgroundColor(kBoxLine);
        content->addSubview(v);
        return v;
    };
    // Horizontal lines at y 50 and 90 plus five verticals from x0 to x0 + 160 draw the four boxes.
    _labelTopLine = line(Rect(x0, 50, 160, 1));
    _labelDownLine = line(Rect(x0, 90, 160, 1));
    _arrayVerticalLine.clear();
    for (int i = 0; i <= 4; ++i)
        _arrayVerticalLine.push_back(line(Rect(x0 + 40 * i, 50, 1, 40)));
    for (int i = 0; i < 4; ++i) {
        auto box = cardpack::label(Font::systemFont(20), TextAlignment::Center);
        box->setFrame(Rect(x0 + 40 * i, 50, 40, 40));
        content->addSubview(box);
        // The boxes only mirror the field: each typed digit shows as a dot.
        _textFieldCode[static_cast<size_t>(i)] = box;
    }
}

bool ReceiveItemView::textFieldShouldChangeCharactersInRange(TextField& textField, TextRange range,
                                                             const std::string& replacement)
{
    const long n = textField.length();
    // A Return key press arrives as "\n" and only closes the keyboard.
    if (replacement == "\n") {
        textField.resignFirstResponder();
        return false;
    }
    // A deletion clears the box at index n − 1; with n = 3, box 2 is cleared. Deleting from an
    // empty field is refused.
    if (replacement.empty()) {
        if (n == 0 || range.length <= 0)
            return false;
        setDeleteCodeText(n, replacement);
        return true;
    }
    // Rejects any edit that would exceed four digits: n = 3 with "12" inserted gives 5, which is
    // refused.
    if (n - static_cast<long>(range.length) + static_cast<long>(ns::length(replacement)) > kCodeLength)
        return false;
    setSetCodeText(n - static_cast<long>(range.length), replacement);
    return true;
}

bool ReceiveItemView::textFieldShouldReturn(TextField& textField)
{
    textField.resignFirstResponder();
    // Returning false stops the field from handling Return further.
    return false;
}

void ReceiveItemView::setSetCodeText(long index, const std::string& text)
{
    // The bounds check keeps writes inside the four boxes, whatever index and length arrive.
    for (long i = 0; i < static_cast<long>(ns::length(text)); ++i)
        if (index + i >= 0 && index + i < kCodeLength)
            _textFieldCode[static_cast<size_t>(index + i)]->setText("●");
}

void ReceiveItemView::setDeleteCodeText(long length, const std::string& text)
{
    if (length >= 1 && length <= kCodeLength)
        _textFieldCode[static_cast<size_t>(length - 1)]->setText(text);
}

// Run after a failed code so staff can type again; the boxes may still be null if entry was never
// built.
void ReceiveItemView::resetCodeText()
{
    if (_textField)
        _textField->setText("");
    for (auto& box : _textFieldCode)
        if (box)
            box->setText("");
}

void ReceiveItemView::textChange()
{
    // Called on every edit; the request goes out only when the fourth digit arrives.
    if (!_textField || _textField->length() < kCodeLength)
        return;
    _textField->resignFirstResponder();
    HudOverlayView::showDefaultLoadingAlertOnView(self(), "加载中...", false, false);
    // The strong capture keeps the view alive until the request answers. On failure the HUD is
    // hidden, the message shows for 1 second and the boxes are cleared.
    auto me = self<ReceiveItemView>();
    sendCode(
        _textField->text(), [me] { me->redeemed(); },
        [me](const Error& error) {
            HudOverlayView::hideAlertFromView(me, true);
            Tool::showWarningTip(error.message(), 1);
            me->resetCodeText();
        });
}

// ---- Button --------------------------------------------------------------------------------

void ReceiveItemView::addButton(ReceiveGoodsTableViewCell& cell)
{
    const double W = cardpack::screenWidth();
    _btnReceive = RippleButton::create(Rect((W - 178) / 2, 60, 178, 35));
    _btnReceive->setTitle("点击领取");
    _btnReceive->setFont(Font::systemFont(14));
    _btnReceive->setTitleColor(Color::white());
    _btnReceive->setBackgroundColor(kButtonIdle);
    // Half the 35-point height gives pill-shaped ends.
    _btnReceive->setCornerRadius(35 / 2.0);
    _btnReceive->setRippleColor(kReceiveGreen);
    _btnReceive->setRippleDiameter(0);
    std::weak_ptr<ReceiveItemView> weak = self<ReceiveItemView>();
    // On touch-down the confirmation opens and the button turns green; restoreButton returns the
    // idle colour once the alert is answered.
    _btnReceive->addTarget(ControlEvent::TouchDown, [weak](Control&) {
        if (auto v = weak.lock()) {
            v->onButtonRevice();
            v->buttonClick();
        }
    });
    cell.contentView()->addSubview(_btnReceive);
}

void ReceiveItemView::buttonClick()
{
    if (!_btnReceive)
        return;
    _btnReceive->setBackgroundColor(kReceiveGreen);
    _btnReceive->setTitleColor(Color::white());
}

void ReceiveItemView::restoreButton()
{
    if (_btnReceive)
        _btnReceive->setBackgroundColor(kButtonIdle);
}

void ReceiveItemView::onButtonRevice()
{
    // Stops a second alert from stacking while one is still visible.
    if (_alert && _alert->isVisible())
        return;
    std::weak_ptr<ReceiveItemView> weak = self<ReceiveItemView>();
    // Index 0 is "取消" and index 1 is "确定".
    _alert = SystemAlert::create(alertTitle(), "", { "取消", "确定" }, [weak](SystemAlert&, long index) {
        if (auto v = weak.lock())
            v->alertViewClickedButtonAtIndex(index);
    });
    _alert->show();
}

void ReceiveItemView::alertViewClickedButtonAtIndex(long buttonIndex)
{
    // Only "确定" sends the request; both choices restore the button. The failure tip lasts
    // buttonFailureSeconds(), which is 2 for goods.
    if (buttonIndex == 1) {
        HudOverlayView::showDefaultLoadingAlertOnView(self(), "加载中...", false, false);
        auto me = self<ReceiveItemView>();
        const double seconds = buttonFailureSeconds();
        sendButton([me] { me->redeemed(); },
                   [me, seconds](const Error& error) {
                       HudOverlayView::hideAlertFromView(me, true);
                       Tool::showWarningTip(error.message(), seconds);
                   });
    }
    restoreButton();
}

// ---- Outcome -------------------------------------------------------------------------------

void ReceiveItemView::redeemed()
{
    HudOverlayView::hideAlertFromView(self(), true);
    // Tells the order lists to refresh after a redemption.
    NotificationCenter::defaultCenter().post("notifition_refreshCancelOrder");
    // The flag makes topState return Result on reload. markTaken receives wall-clock milliseconds.
    // The entry controls are dropped before reloadData, so the rebuilt top row shows only the
    // result.
    _isReceiveSuccess = true;
    markTaken(RunLoop::main().wallClockMillis());
    _textField.reset();
    _btnReceive.reset();
    _tableView->reloadData();
}
