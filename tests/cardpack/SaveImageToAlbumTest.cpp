// The order picture: where its texts go (code lines, hall feature, seat columns, price and fee
// columns by the amounts' lengths), and one picture made through the order detail's save
// button, with the demo account's order and its poster from the dev server, into a photo
// library on a temporary folder.
#include "CardPackTestSupport.h"
#include "cardpack/CardDetailView.h"
#include "cardpack/SaveImageToAlbum.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"
#include "services/ServicesOrder.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the first text placed exactly at this x and top, compared with ==, so callers must pass
// the layout's own coordinates; nullopt is how the tests check that a line is absent.
std::optional<SaveImageToAlbum::Text> textAt(const std::vector<SaveImageToAlbum::Text>& texts, double x, double top)
{
    for (const auto& t : texts)
        if (t.x == x && t.top == top)
            return t;
    return std::nullopt;
}

// Pixels of a region that differ clearly between two pictures of one size.
int differingPixels(const QImage& a, const QImage& b, const QRect& region)
{
    // Region bounds are inclusive, since both loops run up to bottom() and right().
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A pixel counts when its summed red, green and blue differences exceed 60: white
            // against (230,230,230) sums 75 and counts, while white against (240,240,240) sums 45
            // and does not.
            n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60;
        }
    return n;
}

} // namespace

TEST(OrderPicture, PriceAndFeeColumnsFollowTheAmountsLength)
{
    struct Case {
        std::string amount;
        double x;
    };
    // The price column moves left as the amount gets longer: "1" sits at 643 and "1000.5" at 555.
    // Amounts of equal length still differ, so "100" sits at 600 and "5.5" at 614.
    for (const auto& c : std::vector<Case>{ { "1", 643 }, { "8", 638 }, { "35", 620 }, { "5.5", 614 }, { "100", 600 },
                                            { "35.5", 592 }, { "1000", 583 }, { "35.55", 572 }, { "10000", 565 },
                                            { "1000.5", 555 } })
        EXPECT_EQ(SaveImageToAlbum::priceColumnX(c.amount), c.x) << c.amount;
    // The fee column is measured against the price column passed in (592 here); "12.5" lands on
    // that column itself.
    for (const auto& c : std::vector<Case>{ { "3", 543 }, { "15", 530 }, { "1.5", 526 }, { "2.5", 525 }, { "12.5", 592 } })
        EXPECT_EQ(SaveImageToAlbum::feeColumnX(c.amount, 592), c.x) << c.amount;
}

TEST(OrderPicture, SeatsRunInTwoColumnsByTheirLengthAndTheScreen)
{
    struct Case {
        long length;
        int small, other;
    };
    // Lengths 3 and 7 both give 10 and 11, falling outside the 4 to 6 runs.
    for (const auto& c : std::vector<Case>{ { 4, 26, 28 }, { 5, 24, 24 }, { 6, 21, 24 }, { 3, 10, 11 }, { 7, 10, 11 } }) {
        EXPECT_EQ(SaveImageToAlbum::tabRun(c.length, true), c.small) << c.length;
        EXPECT_EQ(SaveImageToAlbum::tabRun(c.length, false), c.other) << c.length;
    }
    const std::string t28(28, '\t'), t24(24, '\t');
    // Seats pair up two per line. A four-character seat is followed by 28 tabs and the
    // six-character "12排10座" by 24, as tabRun gives for a non-small screen. The second seat of a
    // line ends with a newline instead, while the last seat keeps its tabs.
    EXPECT_EQ(SaveImageToAlbum::seatText({ "5排6座", "5排7座", "12排10座" }, false), "5排6座" + t28 + "5排7座\n12排10座" + t24);
    EXPECT_EQ(SaveImageToAlbum::seatText({ "5排6座", "5排7座", "5排8座", "5排9座" }, false),
              "5排6座" + t28 + "5排7座\n5排8座" + t28 + "5排9座" + t28);

    // The screen modes that lay the picture out narrow.
    struct Mode {
        double w, h;
        bool seats, address;
    };
    // 320x640 and 640x960 are narrow for both, 640x1136 only for the address, and 750x1334 and up
    // for neither.
    for (const auto& m : std::vector<Mode>{ { 320, 640, true, true }, { 640, 960, true, true }, { 640, 1136, false, true },
                                            { 750, 1334, false, false }, { 1242, 2208, false, false } }) {
        Device::current().setCurrentMode(PixelSize{ m.w, m.h });
        EXPECT_EQ(SaveImageToAlbum::isSmallForSeats(), m.seats) << m.w << "x" << m.h;
        EXPECT_EQ(SaveImageToAlbum::isSmallForAddress(), m.address) << m.w << "x" << m.h;
    }
    // With no current mode, the seats are not laid out narrow.
    Device::current().setCurrentMode(std::nullopt);
    EXPECT_FALSE(SaveImageToAlbum::isSmallForSeats());
}

TEST(OrderPicture, CodeLinesHallFeatureAndAmounts)
{
    struct Case {
        std::string key;
        std::optional<std::string> first, second;
    };
    // The key splits on '|' into two code lines. A single part gives only the first line, three
    // parts give the first line and no second, and an empty key gives neither.
    const std::vector<Case> cases = {
        { "取票码:81234567|验证码:123456", "取票码:81234567", "验证码:123456" },
        { "取票码:81234567", "取票码:81234567", std::nullopt },
        { "取票码:1|验证码:2|序号:3", "取票码:1", std::nullopt },
        { "", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto texts = SaveImageToAlbum::texts(*cardpacktest::order({ { "onlineTickets", { { "ticketKey", c.key } } } }));
        // The save test below reads these lines at H minus top, so tops count up from the
        // picture's bottom.
        auto first = textAt(texts, 139, 1160), second = textAt(texts, 139, 1110);
        EXPECT_EQ(first ? std::optional(first->text) : std::nullopt, c.first);
        EXPECT_EQ(second ? std::optional(second->text) : std::nullopt, c.second);
    }

    const double W = Screen::main().bounds().width();
    // The amounts are in hundredths. 3550 becomes "35.5", four characters, whose price column is
    // 592. The fee 250 becomes "2.5", and with column 592 that gives 525, matching the column
    // cases above.
    auto texts = SaveImageToAlbum::texts(*cardpacktest::order(
        { { "onlineTickets", { { "totalPrice", 3550 }, { "serviceFee", 250 }, { "hall", { { "hallFeatureCode", "IMAX" } } } } } }));
    ASSERT_TRUE(textAt(texts, 592, 650));
    EXPECT_EQ(textAt(texts, 592, 650)->text, "￥35.5");
    EXPECT_EQ(textAt(texts, 592, 650)->size, 33);
    ASSERT_TRUE(textAt(texts, 525, 600));
    EXPECT_EQ(textAt(texts, 525, 600)->text, "含服务费2.5元/张");
    ASSERT_TRUE(textAt(texts, 580, 830));
    EXPECT_EQ(textAt(texts, 580, 830)->text, "IMAX");
    EXPECT_EQ(textAt(texts, 139, 225)->text, "购票提示\n1.影票售出后不退不换\n2.卖品售出后不退不换\n3.会员卡售出后不退不换");
    // The film line spans twice the screen width and is dark, unlike the line at 920.
    EXPECT_EQ(textAt(texts, 139, 970)->width, 2 * W);
    EXPECT_TRUE(textAt(texts, 139, 970)->dark);
    EXPECT_FALSE(textAt(texts, 139, 920)->dark);
    // Uses DOUBLE_EQ because 1.3 times W is a floating-point product.
    EXPECT_DOUBLE_EQ(textAt(texts, 139, 465)->width, 1.3 * W);

    // 3500 becomes "35", column 620. An empty hall feature code draws no feature text.
    texts = SaveImageToAlbum::texts(*cardpacktest::order({ { "onlineTickets", { { "totalPrice", 3500 }, { "hall", { { "hallFeatureCode", "" } } } } } }));
    EXPECT_TRUE(textAt(texts, 620, 650));
    EXPECT_FALSE(textAt(texts, 580, 830));
}

class OrderPictureSave : public cardpacktest::ScreenTest {};

TEST_F(OrderPictureSave, TheSaveButtonDrawsTheOrderWithItsPosterIntoTheAlbumOnce)
{
    QTemporaryDir photos;
    // Redirects the photo library to the temporary folder and grants access, so the save can
    // succeed without a real album.
    AssetsLibrary::setRootForTesting(photos.path().toStdString());
    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Authorized);
    app.signInDemoUser();

    // The demo account's first valid ticket, as the card pack opens it.
    std::shared_ptr<OrderInfoModel> order;
    // Fetches the first list page, then the detail for ticket-order items. runUntilIdle below
    // drains both requests before the order is checked.
    ServicesOrder::getOrderList_News(
        1, std::nullopt, true,
        [&](std::shared_ptr<NewsOrderListModel> page) {
            for (const auto& item : page->commonList)
                if (!order && item->kind() == CardPackItem::Kind::TicketOrder && item->orderInfo)
                    ServicesOrder::getOrderDetial(item->orderInfo->orderId.value_or(""),
                                                  [&](std::shared_ptr<OrderInfoModel> o) { order = o; }, [](const Error&) {});
        },
        [](const Error&) {});
    zqtest::runUntilIdle();
    ASSERT_TRUE(order && order->onlineTickets && order->onlineTickets->movie);
    ASSERT_FALSE(order->onlineTickets->movie->movieLogoUrl.value_or("").empty());

    auto popup = CardDetailView::create(Screen::main().bounds(), nullptr, CardDetailDisplayType::Valid, order);
    popup->showOn(root->view());
    // Lets the popup finish appearing before the button is pressed.
    zqtest::advance(0.4);
    // Clears the request log so the count below covers only what the save triggers.
    app.transport->clearRequests();
    popup->onButtonSavePhoto();
    EXPECT_TRUE(popup->isMakingPicture());
    // Pressing again while the picture is still being made must not start a second fetch or save.
    popup->onButtonSavePhoto(); // while the poster is on its way
    zqtest::runUntilIdle();
    EXPECT_FALSE(popup->isMakingPicture());
    EXPECT_EQ(app.transport->requests().size(), 1u); // one poster fetch
    EXPECT_EQ(tips->shown, std::vector<std::string>{ "保存图片成功" });
    // Exactly one file must land in the saved-photos folder.
    const QStringList saved = QDir(photos.filePath(AssetsLibrary::kSavedPhotosFolder)).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    QImage picture(QDir(photos.filePath(AssetsLibrary::kSavedPhotosFolder)).filePath(saved.front()));
    ASSERT_FALSE(picture.isNull());
    picture = picture.convertToFormat(QImage::Format_RGB32);

    // Against the same order without its codes and poster: the code lines and the poster's
    // square are drawn; everything else is the same picture.
    auto bare = cardpacktest::order();
    // Copies onlineTickets before clearing ticketKey, so the saved order keeps its codes.
    bare->onlineTickets = std::make_shared<OnlineTicketsModel>(*order->onlineTickets);
    bare->onlineTickets->ticketKey = std::nullopt;
    // Passing nullptr and nullopt draws the picture without a poster, giving a baseline with the
    // same size and text.
    QImage without = SaveImageToAlbum::mergeImage(bare, nullptr, nullptr, std::nullopt).qimage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), without.size());
    EXPECT_GE(picture.height(), 1230);
    const int H = picture.height();
    // The code lines and the poster square must differ from the baseline.
    EXPECT_GT(differingPixels(picture, without, QRect(139, H - 1160, 500, 90)), 200);   // the codes
    EXPECT_GT(differingPixels(picture, without, QRect(45, 360, 80, 80)), 200);          // the poster
    // The film line must match the baseline, yet it must differ from plain white, so it is really
    // drawn.
    EXPECT_LT(differingPixels(picture, without, QRect(139, H - 970, 400, 40)), 20);     // the film, in both
    QImage white(picture.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_GT(differingPixels(picture, white, QRect(139, H - 970, 400, 40)), 200);

    // Restores the photo library's defaults for later tests.
    AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
    AssetsLibrary::setRootForTesting(std::nullopt);
}
