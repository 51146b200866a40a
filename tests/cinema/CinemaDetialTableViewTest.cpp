// The cinema information panel: rows by the record's fields, the announcement fold, the map
// choice and its links, closing and "常去影院".
#include "CinemaScreens.h"
#include "cinema/CinemaDetialTableView.h"
#include "cinema/MineCinemaViewController.h"
#include "platform/foundation/Device.h"

using cinematest::CinemaScreens;

namespace {

// Builds a record for cinema 101 with a fixed name and merges the case's fields over it. A key in
// extra replaces the base value; every other field stays absent unless a case sets it.
std::shared_ptr<CinemaModel> cinema(Json extra)
{
    Json j = { { "cinemaId", 101 }, { "cinemaName", "星光影城（东直门店）" } };
    j.update(extra);
    auto model = CinemaModel::map(j);
    return model;
}

// This announcement is long enough to wrap past the 55-point fold, which the fold test below
// needs; a short notice stays under the fold.
const std::string kSixLines = "本周六起IMAX厅升级改造，部分场次调整，敬请谅解。改造期间其余影厅照常营业，"
                              "会员积分照常累计。停车场入口改至东侧辅路，请留意指示牌。儿童票需由成人陪同观影，"
                              "3D眼镜请于散场后归还至出口处。影城内禁止吸烟，感谢您的配合与支持。";

class Panel : public CinemaScreens {
protected:
    // Creates the panel over the root view's whole bounds, adds it and runs layout so the rows
    // exist before any query. The panel is kept in the field, so height() and cell() always read
    // the last panel opened.
    std::shared_ptr<CinemaDetialTableView> open(std::shared_ptr<CinemaModel> model)
    {
        panel = CinemaDetialTableView::create(root->view()->bounds(), std::move(model), nav);
        root->view()->addSubview(panel);
        zqtest::layout();
        return panel;
    }
    // Calls the table delegate's height method directly, so it answers for any row in section 0,
    // even one without a live cell.
    double height(long row)
    {
        return panel->tableViewHeightForRowAtIndexPath(*panel->tableView(), IndexPath(0, row));
    }
    // Asks the table for the live cell. The cast yields null when the row has no cell of this
    // type, which is why callers assert on the result.
    std::shared_ptr<CinemaDetialTableViewCell> cell(long row)
    {
        return std::dynamic_pointer_cast<CinemaDetialTableViewCell>(
            panel->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }
    std::shared_ptr<CinemaDetialTableView> panel;
};

} // namespace

// Checks the row count and the zero-high rows for each field set: five rows with nothing optional,
// eight with two features, ten with an announcement and three features. Row 0 is 48 high in every
// case.
TEST_F(Panel, RowsFollowTheFields)
{
    struct Case {
        const char* name;
        Json fields;
        long rows;
        std::vector<long> hiddenRows;
    };
    const Json three = Json::array({ { { "featureName", "IMAX" }, { "featureDesc", "巨幕厅" } },
                                     { { "featureName", "停车" }, { "featureDesc", "免费停车" } },
                                     { { "featureName", "儿童" }, { "featureDesc", "" } } });
    const Json firstBare = Json::array({ { { "featureName", "IMAX" } }, { { "featureName", "停车" }, { "featureDesc", "免费停车" } } });
    // In the empty record, rows 1 to 4 collapse to 0 because their fields are missing; row 1
    // carries the address button and rows 2 to 4 the phone, hall and hours texts. A feature with
    // an empty or missing description also leaves zero-high rows.
    const std::vector<Case> cases = {
        { "announcement and three features", { { "cinemaNotice", "会员日8折" }, { "featureList", three } }, 10, { 9 } },
        { "nothing optional", Json::object(), 5, { 1, 2, 3, 4 } },
        { "first feature without description", { { "featureList", firstBare } }, 8, { 5, 6 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(cinema(c.fields));
        EXPECT_EQ(panel->tableView()->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(height(0), 48);
        for (long row : c.hiddenRows)
            EXPECT_EQ(height(row), 0) << row;
        // Removes the panel before the next case so that only one panel sits in the root view;
        // open() then replaces the field.
        panel->removeFromSuperview();
    }
}

// Fills a single cell straight from a record and an index path, without a table, to check each
// row's text.
TEST_F(Panel, TextsOfTheRows)
{
    struct Case {
        Json fields;
        long row;
        std::string text; // empty: the row is empty and 0 high
    };
    // Phone numbers are joined with " ; ". A zero hall or seat count drops its part: 8 halls and 0
    // seats give "8个厅", and both zero give an empty row. The hours need both ends, so an empty end
    // time empties row 4.
    const std::vector<Case> cases = {
        { { { "phoneNumberList", { "a", "b", "c" } } }, 2, "a ; b ; c" },
        { { { "phoneNumberList", { "010-64170101" } } }, 2, "010-64170101" },
        { { { "hallCount", 8 }, { "seatCount", 0 } }, 3, "8个厅" },
        { { { "hallCount", 0 }, { "seatCount", 1200 } }, 3, "1200个座位" },
        { { { "hallCount", 3 }, { "seatCount", 420 } }, 3, "3个厅 420个座位" },
        { { { "hallCount", 0 }, { "seatCount", 0 } }, 3, "" },
        { { { "businessStartTime", "09:00" }, { "businessEndTime", "24:00" } }, 4, "09:00—24:00" },
        { { { "businessStartTime", "09:00" }, { "businessEndTime", "" } }, 4, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        auto model = cinema(c.fields);
        auto row = CinemaDetialTableViewCell::create();
        row->setCinemaExplainCellFrame(model, IndexPath(0, c.row), true);
        // An empty row reports a content height of 0 and hides its leading icon; a filled row
        // shows the icon.
        if (c.text.empty()) {
            EXPECT_EQ(row->contentHeight(), 0);
            EXPECT_TRUE(row->imageHead()->isHidden());
        } else {
            EXPECT_EQ(row->labelExplain()->text(), c.text);
            EXPECT_FALSE(row->imageHead()->isHidden());
        }
    }
}

// The announcement is row 5. A one-line notice shows no arrow or expand button and stays under 55
// points. The six-line notice is cut to a 55-point label, and its row reports 85 before any tap.
TEST_F(Panel, AnnouncementFoldsAt55PointsBothWays)
{
    open(cinema({ { "cinemaNotice", "会员日每周二全天8折。" } }));
    auto shortRow = cell(5);
    ASSERT_TRUE(shortRow);
    EXPECT_TRUE(shortRow->imageArrow()->isHidden());
    EXPECT_TRUE(shortRow->btnExpand()->isHidden());
    EXPECT_LT(height(5), 55);
    panel->removeFromSuperview();

    open(cinema({ { "cinemaNotice", kSixLines } }));
    auto row = cell(5);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->labelExplain()->frame().height(), 55);
    EXPECT_FALSE(row->imageArrow()->isHidden());
    EXPECT_EQ(height(5), 85);
    // The first tap unfolds the row. isExpand() reads false, the label takes its full height, the
    // arrow turns by pi, and the row grows to the label height plus 5 + 13 + 10.
    ASSERT_TRUE(zqtest::tap(row->btnExpand()));
    zqtest::layout();
    EXPECT_FALSE(panel->isExpand());
    auto expanded = cell(5);
    ASSERT_TRUE(expanded);
    const double full = expanded->labelExplain()->frame().height();
    EXPECT_GT(full, 55);
    EXPECT_NEAR(expanded->imageArrow()->transform().rotation(), M_PI, 1e-9);
    EXPECT_EQ(height(5), full + 5 + 13 + 10); // the reported bottom of the fold button

    // The second tap folds the row back. isExpand() reads true and the row reports 5 + 55 + 13 +
    // 10 = 83, two points less than the 85 reported before the first tap.
    ASSERT_TRUE(zqtest::tap(expanded->btnExpand()));
    zqtest::layout();
    EXPECT_TRUE(panel->isExpand());
    EXPECT_EQ(cell(5)->labelExplain()->frame().height(), 55);
    EXPECT_EQ(height(5), 5 + 55 + 13 + 10);
}

// The sheet entries come from the record and from a predicate that says which app schemes can
// open. The system map entry comes first in every case, followed by the two app entries in a fixed
// order.
TEST_F(Panel, MapEntriesByInstalledAppsAndTheirLinks)
{
    auto model = cinema({ { "address", "北京市东城区A&B|C大街1号" },
                          { "latitude", "39.915" },
                          { "longitude", "116.404" },
                          { "dlatitude", "39.915" },
                          { "dlongitude", "116.404" } });
    // The expected escaped form of the record's address, used as the destination name in both
    // links; escaping keeps the address's & and | from splitting the query.
    const std::string address = "%E5%8C%97%E4%BA%AC%E5%B8%82%E4%B8%9C%E5%9F%8E%E5%8C%BAA%26B%7CC%E5%A4%A7%E8%A1%971%E5%8F%B7";
    struct Case {
        bool baidu, amap;
        std::vector<std::string> names;
    };
    for (const auto& c : std::vector<Case> {
             { false, false, { "使用系统自带地图导航" } },
             { true, false, { "使用系统自带地图导航", "使用百度地图导航" } },
             { false, true, { "使用系统自带地图导航", "使用高德地图导航" } },
             { true, true, { "使用系统自带地图导航", "使用百度地图导航", "使用高德地图导航" } } }) {
        // The predicate returns true only for the probe URL of an app that the case marks as
        // installed.
        const Json entries = cinemaMapEntries(*model, [&](const std::string& url) {
            return (c.baidu && url == "baidumap://map/") || (c.amap && url == "iosamap://");
        });
        std::vector<std::string> names;
        for (const auto& e : entries)
            names.push_back(e["name"]);
        EXPECT_EQ(names, c.names);
    }
    // With every app installed, the system entry carries an empty URL. The app links carry the
    // coordinates with six decimals, so 39.915 reads as 39.915001 and 116.404 as 116.403999.
    const Json entries = cinemaMapEntries(*model, [](const std::string&) { return true; });
    EXPECT_EQ(entries[0]["url"], "");
    EXPECT_EQ(entries[1]["url"],
              "baidumap://map/direction?origin=%E6%88%91%E7%9A%84%E4%BD%8D%E7%BD%AE&destination=latlng:39.915001,"
              "116.403999%7Cname:" + address + "&mode=driving&src=Velmora%E7%A7%91%E6%8A%80%7COrvandel");
    EXPECT_EQ(entries[2]["url"], "iosamap://path?sourceApplication=Orvandel&sid=BGVIS1&slat=&slon=&sname=&did=BGVIS2"
                                 "&dlat=39.915001&dlon=116.403999&dname=" + address + "&dev=0&m=0&t=0");
}

// Only the baidumap scheme gets a handler, so the sheet lists that app and not the other one.
// Maps::resetForTesting clears the recorded system map calls so the count below starts at zero.
TEST_F(Panel, AddressOpensTheSheetAndAChoiceOpensTheMapApp)
{
    std::vector<std::string> opened;
    Application::shared().registerURLHandler("baidumap", [&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Maps::resetForTesting();
    open(cinema({ { "address", "北京市东城区东直门外大街48号" }, { "latitude", "39.942760" }, { "longitude", "116.434780" },
                  { "dlatitude", "39.948640" }, { "dlongitude", "116.441310" } }));
    ASSERT_TRUE(zqtest::tap(cell(1)->btnLocation()));
    settle();
    EXPECT_TRUE(shows("使用百度地图导航"));
    EXPECT_FALSE(shows("使用高德地图导航"));
    ASSERT_TRUE(zqtest::tapText("使用百度地图导航"));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("baidumap://map/direction?", 0), 0u);

    // The system map choice hands over two items: the current location, then the cinema at its
    // latitude field rather than dlatitude. The cinema item is named by the address, and the
    // options ask for driving mode with traffic shown.
    ASSERT_TRUE(zqtest::tap(cell(1)->btnLocation()));
    settle();
    ASSERT_TRUE(zqtest::tapText("使用系统自带地图导航"));
    settle();
    ASSERT_EQ(Maps::calls().size(), 1u);
    const auto& call = Maps::calls()[0];
    ASSERT_EQ(call.items.size(), 2u);
    EXPECT_TRUE(call.items[0].isCurrentLocation);
    EXPECT_DOUBLE_EQ(call.items[1].coordinate.latitude, 39.94276);
    EXPECT_EQ(call.items[1].name, "北京市东城区东直门外大街48号");
    EXPECT_EQ(call.options.directionsMode, kDirectionsModeDriving);
    EXPECT_TRUE(call.options.showsTraffic);

    // Across three sheet openings, two ending in a choice and one in cancel, the page end is
    // recorded once, mainEvent15 twice and mainEvent16 once.
    ASSERT_TRUE(zqtest::tap(cell(1)->btnLocation()));
    settle();
    ASSERT_TRUE(zqtest::tapText("取消"));
    settle();
    const auto ends = Analytics::names(AnalyticsRecord::Kind::PageEnd);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "退出影院导航方式选择页"), 1);
    const auto ev = events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "mainEvent15"), 2);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "mainEvent16"), 1);
}

// Closing posts the hide notification and then the show notification for the right button, in that
// order, and removes the panel.
TEST_F(Panel, CloseAndOftenCinemaButtons)
{
    auto seen = notificationsDuring({ "notifition_hideRightbutton", "notifition_showRightbutton" }, [&] {
        open(cinema(Json::object()));
        ASSERT_TRUE(zqtest::tap(panel->closeButton()));
        settle();
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "notifition_hideRightbutton", "notifition_showRightbutton" }));
    EXPECT_EQ(panel->superview(), nullptr);

    // The often-cinema button removes the panel and pushes the mine-cinema screen with push type
    // 1.
    open(cinema(Json::object()));
    ASSERT_TRUE(zqtest::tap(panel->oftenCinemaButton()));
    settle();
    EXPECT_EQ(panel->superview(), nullptr);
    auto mine = std::dynamic_pointer_cast<MineCinemaViewController>(nav->topViewController());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->pushType(), 1);
}
