/*
 * Lays out one card row of the VIP page in code. The constructor creates each fixed label and line
 * once, setMemberCellData fills their texts and shows or hides the held-card labels, and
 * setBuyInfo then positions everything top to bottom, appends the buyable item blocks and records
 * the row height. Each block's price button carries its item index in its tag, and onButtonBuy
 * forwards that index and the row index to the buy delegate. setMemberCellData has to run before
 * setBuyInfo, because the layout measures the filled texts and branches on the held-card labels'
 * visibility.
 */
#include "UserVipTableViewCell.h"

#include "MembershipRules.h"
#include "core/Tool.h"
#include "platform/ui/Screen.h"

namespace {


// Each label gets a clear background and is added to `on` at once; its frame is set later by the
// layout.
std::shared_ptr<Label> vipLabel(const std::shared_ptr<View>& on, const Font& font, const Color& color,
                             TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create();
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(Color::clear());
    on->addSubview(l);
    return l;
}

// A separator or gap view in the page background colour; the caller sets its frame.
std::shared_ptr<View> line(const std::shared_ptr<View>& on)
{
    auto v = View::create();
    v->setBackgroundColor(membership::kBackground);
    on->addSubview(v);
    return v;
}

// A several-line label at x 60 across the row, sized to its text with line spacing 2.
void fitLines(const std::shared_ptr<Label>& l, double top)
{
    const double W = Screen::width();
    l->setNumberOfLines(0);
    l->setFrame(Rect(60, top, W - 75, 0));
    Tool::setLabelSpacing(l, 2, TextAlignment::Left);
    // An empty text keeps height 0, so that label takes no vertical space; otherwise the height
    // left by setLabelSpacing is kept, with x and width restored.
    if (!l->text().empty())
        l->setFrame(Rect(60, top, W - 75, l->frame().height()));
}

} // namespace

UserVipTableViewCell::UserVipTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::white());
    auto c = contentView();
    c->setBackgroundColor(Color::white());
    // _strip is the 10-point gap at the top of each row.
    _strip = line(c);
    _imageIcon = ImageView::create();
    c->addSubview(_imageIcon);
    _labelName = vipLabel(c, Font::boldSystemFont(17), Color::black());
    _labelBalance = vipLabel(c, Font::systemFont(14), membership::kOrange, TextAlignment::Right);
    _labelDesc = vipLabel(c, Font::systemFont(17), Color::black());
    _labelCinema = vipLabel(c, Font::systemFont(14), Color::white(0, 0.6));
    _lineTop = line(c);
    _labelRemain = vipLabel(c, Font::systemFont(17), Color::black());
    _labelState = vipLabel(c, Font::systemFont(17), Color::black(), TextAlignment::Right);
    _lineBottom = line(c);
}

void UserVipTableViewCell::setMemberCellData(const std::shared_ptr<CardListModel>& card, long index,
                                             const std::shared_ptr<MemberModel>& memberModel)
{
    _index = index;
    // The index is kept even for a null card, so the buy callback still reports the row.
    if (!card)
        return;
    _labelName->setText(card->cinemaCardName.value_or(""));
    const auto cinema = memberModel && memberModel->cinema ? memberModel->cinema->cinemaName : std::nullopt;
    _labelCinema->setText(cinema.value_or(""));
    _labelDesc->setText(card->cardDesc.value_or(""));

    // The server's current time is the reference for validity and remaining days; without a member
    // record it is 0.
    const std::int64_t now = memberModel ? Number::valueOrZero(memberModel->currSysTime) : 0;
    const bool held = card->isValid(now);
    _labelState->setHidden(!held);
    _labelRemain->setHidden(!held);
    // A card that is not held shows no state and no remaining days, and no balance is set.
    if (!held)
        return;
    _labelState->setText("已开通");
    _labelRemain->setAttributedText(membership::remainingStyled(card->remainingDays(now)));
    auto balance = membership::balanceStyled(*card);
    // An empty styled balance leaves the label blank, which covers the kinds without a balance.
    if (!balance.empty())
        _labelBalance->setAttributedText(balance);
}

void UserVipTableViewCell::setBuyInfo(const std::shared_ptr<CardListModel>& card,
                                      const std::shared_ptr<MemberModel>& memberModel)
{
    const double W = Screen::width();
    _strip->setFrame(Rect(0, 0, W, 10));
    _imageIcon->setFrame(Rect(15, 30, 30, 24));
    _labelName->setFrame(Rect(60, 35, W / 2, 17));
    _labelBalance->setFrame(Rect(W / 2 - 15, 37, W / 2, 14));
    fitLines(_labelDesc, _labelName->frame().maxY() + 20);
    fitLines(_labelCinema, _labelDesc->frame().maxY() + 5);

    // The top line goes 15 points under the lowest non-empty text among name, description and
    // cinema, checked from the bottom up.
    double lowest = _labelName->frame().maxY();
    if (!_labelCinema->text().empty())
        lowest = _labelCinema->frame().maxY();
    else if (!_labelDesc->text().empty())
        lowest = _labelDesc->frame().maxY();
    _lineTop->setFrame(Rect(0, lowest + 15, W, 1));

    // A null card passes kind -1 to cardIcon.
    const long long kind = card ? Number::valueOrZero(card->cardType) : -1;
    _imageIcon->setImage(Image::named(membership::cardIcon(kind)));

    _labelRemain->setFrame(Rect(60, _lineTop->frame().maxY() + 10, W / 2 + 27, 17));
    _labelState->setFrame(Rect(W - 73, _labelRemain->frame().y(), 58, 17));
    // Without the held-card labels the bottom line sits on the top line, so the remaining-days
    // strip takes no height.
    if (_labelState->isHidden())
        _lineBottom->setFrame(_lineTop->frame());
    else
        _lineBottom->setFrame(Rect(0, _labelRemain->frame().maxY() + 10, W, 1));

    double height = _lineBottom->frame().y();
    const std::int64_t now = memberModel ? Number::valueOrZero(memberModel->currSysTime) : 0;
    // A card not held offers its items to buy. A held card with items shows them greyed out unless
    // its offers are active, and a held card without items gets only the end line.
    if (card) {
        const bool held = card->isValid(now);
        if (!held)
            btnBuyShow(*card, false);
        else if (!card->cinemaCardItemList.empty())
            btnBuyShow(*card, !card->offersActive(now));
        else
            btnBuyHide();
    }
    // The row ends at the last item's separator top, else at the end line's top, else at the
    // bottom line.
    if (!_items.empty())
        height = _items.back().separator->frame().y();
    else if (_lineEnd)
        height = _lineEnd->frame().y();
    _rowHeight = height;
    // Both the content view and the cell take this height, and UserVIPView reads it through
    // rowHeight.
    contentView()->setFrame(Rect(0, 0, W, height));
    setFrame(Rect(frame().x(), frame().y(), W, height));
}

void UserVipTableViewCell::btnBuyShow(const CardListModel& card, bool isGray)
{
    const double W = Screen::width();
    const long long kind = Number::valueOrZero(card.cardType);
    auto c = contentView();
    std::weak_ptr<UserVipTableViewCell> weak = self<UserVipTableViewCell>();
    // Blocks stack from the bottom line down, each one starting from the previous block's
    // separator.
    double reference = _lineBottom->frame().maxY();
    // At most kMaxItems items are laid out.
    const size_t count = std::min(card.cinemaCardItemList.size(), kMaxItems);
    for (size_t i = 0; i < count; ++i) {
        const auto& entry = card.cinemaCardItemList[i];
        const MemberCardDetialModel empty;
        // A null item entry is laid out from an empty model.
        const MemberCardDetialModel& item = entry ? *entry : empty;
        const bool first = i == 0;
        Item block;

        block.main = vipLabel(c, Font::boldSystemFont(17), Color::white(0, 0.8));
        block.main->setText(membership::itemMainText(kind, item));
        // The first block's text sits 17 points below the reference and later ones 25; the price
        // buttons sit at 10 and 17.
        block.main->setFrame(Rect(60, reference + (first ? 17 : 25), 0, 17));
        Tool::setLabelSpacing(block.main, 2, TextAlignment::Left);
        // The width left by setLabelSpacing is kept and the height pinned at 17, so the days text
        // can follow at its right edge.
        block.main->setFrame(Rect(60, reference + (first ? 17 : 25), block.main->frame().width(), 17));

        block.days = vipLabel(c, Font::boldSystemFont(14), Color::white(0, 0.8));
        block.days->setText(membership::itemDaysText(kind, item));
        block.days->sizeToFit();
        // The days text starts at the main text's right edge, 2 points lower to suit its smaller
        // font.
        block.days->setFrame(Rect(block.main->frame().maxX(), block.main->frame().y() + 2, block.days->frame().width(), 14));
        block.days->setHidden(!membership::itemShowsDays(kind));

        block.price = RippleButton::create(Rect(W - 115, reference + (first ? 10 : 17), 100, 31));
        block.price->setTitle(membership::priceTitle(item));
        block.price->setTitleColor(Color::white());
        block.price->setFont(Font::systemFont(14));
        block.price->setCornerRadius(3);
        block.price->setClipsToBounds(true);
        block.price->setRippleColor(membership::kGreen);
        // The tag carries the item's index, which UserVIPView uses to pick the item.
        block.price->setTag(long(i));
        block.price->setBackgroundColor(isGray ? Color::rgb(204, 204, 204) : membership::kOrange);
        // Grey buttons get no handler and take no touches.
        if (!isGray)
            block.price->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
                if (auto self = weak.lock())
                    if (auto* button = dynamic_cast<Button*>(&sender))
                        self->onButtonBuy(*button);
            });
        else
            block.price->setUserInteractionEnabled(false);
        c->addSubview(block.price);

        double bottom = block.price->frame().maxY();
        const auto lines = membership::itemDescriptions(item);
        // At most kMaxDescriptions lines, each placed 10 points below the previous one.
        for (size_t d = 0; d < std::min(lines.size(), kMaxDescriptions); ++d) {
            auto text = vipLabel(c, Font::systemFont(14), Color::white(0, 0.6));
            text->setText(lines[d]);
            fitLines(text, bottom + 10);
            bottom = text->frame().maxY();
            block.descriptions.push_back(text);
        }
        block.separator = line(c);
        // The separator is inset to x 60, and its maxY becomes the next block's reference.
        block.separator->setFrame(Rect(60, bottom + 10, W - 60, 1));
        reference = block.separator->frame().maxY();
        _items.push_back(std::move(block));
    }
}

void UserVipTableViewCell::btnBuyHide()
{
    const double W = Screen::width();
    // The end line sits 10 points below the remaining-days label.
    _lineEnd = line(contentView());
    _lineEnd->setFrame(Rect(0, _labelRemain->frame().maxY() + 10, W, 1));
}

void UserVipTableViewCell::onButtonBuy(Button& button)
{
    // Nothing happens if the delegate is gone; the row index comes from setMemberCellData.
    if (auto d = _buyCardDelegate.lock())
        d->onBtnBuy(button, _index);
}
