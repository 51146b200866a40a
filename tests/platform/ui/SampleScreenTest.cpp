// A sample screen made of the toolkit's parts (navigation bar, labels, buttons, a picture, a
// rounded translucent box, Chinese text), checked at a few pixels. With ZENTIQ_SAMPLE_SCREENSHOT
// set to a file name, the test also writes the picture there (the one in docs/ui-core).
#include "../../support/ui/UiTest.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace zqtest;

namespace {

const Color orange = Color::rgb(255, 128, 0);
const Color ink = Color::rgb(34, 34, 34);
const Color grey = Color::rgb(136, 136, 136);

// Paints a 120×170-point poster at scale 2 in an offscreen context: a vertical gradient, a pale
// disc, dark hills and a centred bold title, returned as one Image for the image view.
Image poster()
{
    ImageContext ctx({120, 170}, true, 2);
    auto& c = ctx.canvas();
    // One 1-point stripe per row; integer division makes the colour step slowly, from rgb(40, 60,
    // 140) at row 0 to rgb(124, 116, 196) at row 169.
    for (int i = 0; i < 170; ++i)
        c.fillRect({0, double(i), 120, 1}, Color::rgb(40 + i / 2, 60 + i / 3, 140 + i / 3));
    c.fillEllipse({70, 20, 36, 36}, Color::rgb(255, 230, 150));
    // The outline starts at the bottom-left corner, rises to y 120, crosses the width with two
    // quadratic curves ending at y 125 on the right edge, then drops back to the bottom; close()
    // seals it so fillPath fills everything below the curves.
    Path hills;
    hills.moveTo({0, 170});
    hills.lineTo({0, 120});
    hills.quadTo({40, 80}, {70, 120});
    hills.quadTo({95, 100}, {120, 125});
    hills.lineTo({120, 170});
    hills.close();
    c.fillPath(hills, Color::rgb(20, 30, 60));
    // Drawn last so the title lies over the hills, centred in the band from y 135 to 165.
    c.drawText("星际漫游", {0, 135, 120, 30}, Font::boldSystemFont(18), Color::white(), TextAlignment::Center);
    return ctx.image();
}

// Creates a label, sets its text, font and colour, and adds it to the parent; the returned pointer
// lets callers set more, as the description and loading labels do.
std::shared_ptr<Label> label(const std::shared_ptr<View>& parent, Rect r, const std::string& text, Font f, Color c)
{
    auto l = Label::create(r);
    l->setText(text);
    l->setFont(f);
    l->setTextColor(c);
    parent->addSubview(l);
    return l;
}

// Builds the whole tree in viewDidLoad; child frames are in their parent's coordinates, so
// everything on the card is offset by the card's origin (10, 10) within the root view.
class SampleScreen : public ViewController {
public:
    void viewDidLoad() override
    {
        setTitle("今日影讯");
        navigationItem()->setRightBarButtonItem(BarButtonItem::create("分享"));
        auto root = view();
        root->setBackgroundColor(Color::rgb(244, 244, 244));

        auto card = View::create({10, 10, 355, 200});
        card->setBackgroundColor(Color::white());
        card->setCornerRadius(8);
        card->setShadow(Color::black(), 0.15, {0, 2}, 6);
        root->addSubview(card);

        auto picture = ImageView::create(Rect{12, 15, 120, 170});
        picture->setImage(poster());
        picture->setCornerRadius(6);
        // Clipping is what makes the 6-point corner radius cut the poster's own square corners.
        picture->setClipsToBounds(true);
        card->addSubview(picture);

        label(card, {146, 15, 200, 28}, "星际漫游", Font::boldSystemFont(20), ink);
        label(card, {146, 46, 200, 18}, "导演：李明  主演：王芳", Font::systemFont(13), grey);
        label(card, {146, 68, 200, 18}, "评分 8.6 · 科幻 · 128分钟", Font::systemFont(13), orange);
        auto about = label(card, {146, 92, 200, 52},
                           "一支远航小队穿过星门寻找新的家园，途中遇到了意想不到的朋友和敌人。",
                           Font::systemFont(12), grey);
        // Caps the description at three lines inside its 52-point-high frame.
        about->setNumberOfLines(3);

        auto buy = Button::create(Rect{146, 150, 90, 34});
        buy->setTitle("购票");
        buy->setFont(Font::boldSystemFont(15));
        buy->setBackgroundColor(orange);
        // A radius of 17, half the 34-point height, gives both buttons round ends.
        buy->setCornerRadius(17);
        card->addSubview(buy);
        auto want = Button::create(Rect{246, 150, 90, 34});
        want->setTitle("想看");
        want->setTitleColor(orange);
        want->setFont(Font::systemFont(15));
        want->setBorderColor(orange);
        want->setBorderWidth(1);
        want->setCornerRadius(17);
        card->addSubview(want);

        label(root, {16, 224, 200, 20}, "今日场次", Font::boldSystemFont(15), ink);
        const char* rows[][3] = {{"19:30", "2号厅 · 国语3D", "35"}, {"21:10", "5号厅 · 英语IMAX", "58"},
                                 {"22:40", "1号厅 · 国语2D", "29"}};
        for (int i = 0; i < 3; ++i) {
            // Rows sit at y 252, 308 and 364: 56 points apart and 50 high, leaving a 6-point gap
            // between them.
            auto row = View::create({10, 252.0 + i * 56, 355, 50});
            row->setBackgroundColor(Color::white());
            row->setCornerRadius(6);
            root->addSubview(row);
            label(row, {12, 0, 60, 50}, rows[i][0], Font::boldSystemFont(17), ink);
            label(row, {80, 0, 150, 50}, rows[i][1], Font::systemFont(13), grey);
            // A bold orange current price followed by a small grey list price, e.g. "¥35" then "
            // ¥80".
            AttributedString price("¥" + std::string(rows[i][2]), {Font::boldSystemFont(16), orange});
            price.append("  ¥80", {Font::systemFont(11), grey});
            // length() counts UTF-16 units, so for "¥35  ¥80" it is 8 and the range {5, 3} strikes
            // out just "¥80".
            price.setStrikethrough(true, {price.length() - 3, 3});
            auto p = Label::create({230, 0, 115, 50});
            p->setAttributedText(price);
            p->setTextAlignment(TextAlignment::Right);
            row->addSubview(p);
        }

        // A rounded dark box at alpha 0.8, as the loading HUD shows it.
        hud = View::create({117, 440, 140, 100});
        hud->setBackgroundColor(Color::black());
        hud->setAlpha(0.8);
        hud->setCornerRadius(10);
        root->addSubview(hud);
        auto spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::WhiteLarge);
        // Centred horizontally in the 140-point-wide box, above the loading text that starts at y
        // 66.
        spinner->setCenter({70, 38});
        spinner->startAnimating();
        hud->addSubview(spinner);
        auto loading = label(hud, {0, 66, 140, 20}, "加载中...", Font::systemFont(14), Color::white());
        loading->setTextAlignment(TextAlignment::Center);
    }
    // Set in viewDidLoad; null until the controller's view has loaded.
    std::shared_ptr<View> hud;
};

} // namespace

TEST(SampleScreen, ShowsItsPartsWhereTheyBelong)
{
    auto screen = std::make_shared<SampleScreen>();
    auto nav = NavigationController::create(screen);
    // The window holds the navigation controller; pixels and text are read only after render().
    auto w = showWindow(nav);
    render();
    EXPECT_TRUE(findText("今日影讯"));
    EXPECT_TRUE(findText("购票"));
    // The orange buy button, the white card, the dark box over the grey background.
    auto buy = pixelAt(10 + 146 + 10, 64 + 10 + 150 + 17);
    // Sampled at x 166 (card 10 + button 146 + 10) and y 241 (64 + card 10 + button 150 + half of
    // its 34-point height), with 64 as the root view's top in window coordinates; a green channel
    // near 128 tells orange from red.
    EXPECT_GT(buy.red(), 240);
    EXPECT_NEAR(buy.green(), 128, 6);
    // Window point (350, 84) is card-local (340, 10): inside the card but above the labels, which
    // begin at card y 15, so pure white shows.
    EXPECT_EQ(pixelAt(350, 64 + 20).lightness(), 255);
    auto hudCorner = pixelAt(117 + 20, 64 + 440 + 90); // inside the box, below the text
    // 244 × 0.2 = 48.8, taken as 48 by int(), with a tolerance of 4.
    EXPECT_NEAR(hudCorner.red(), int(244 * 0.2), 4); // 80 % black over the grey
    // Half a point inside the box's top-left frame corner, a spot the 10-point radius leaves
    // outside the rounded shape, so the 244 grey background shows.
    auto outsideCorner = pixelAt(117.5, 64 + 440.5);
    EXPECT_GT(outsideCorner.lightness(), 200); // the rounded corner is cut
    // The bar is under the status bar and holds the title.
    EXPECT_NEAR(findText("今日影讯")->convertRectTo(findText("今日影讯")->bounds(), nullptr).midY(), 42, 1);

    if (const char* out = std::getenv("ZENTIQ_SAMPLE_SCREENSHOT")) {
        EXPECT_TRUE(screenshot(out));
    }
}
