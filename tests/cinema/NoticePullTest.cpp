// The notice pull: what it asks for, how it joins notices with their display conditions, what
// it files under which cinema, and what a failure leaves behind.
#include "NoticeFixture.h"
#include "cinema/ServicesNotification.h"

using namespace noticetest;

namespace {

// Filled by pull()'s callbacks, which capture it by reference. Each test therefore runs the loop
// in the same scope so the Outcome outlives the reply.
struct Outcome {
    int successes = 0;
    std::vector<Error> failures;
};

// Asks for cinema 12 by default, the fixture's saved cinema; std::nullopt stands for an absent id.
void pull(Outcome& out, std::optional<std::string> cinemaId = std::string("12"))
{
    ServicesNotification::getMessageNotfication(
        cinemaId, [&out] { ++out.successes; }, [&out](const Error& e) { out.failures.push_back(e); });
}

} // namespace

TEST_F(NoticeTest, FirstPullMakesTheRowAndTheNextSendsTheReplyTime)
{
    // The saved cinema matches the one asked for, so local ids get the suffix 101.
    Config::saveUserCinemaId(Json("101"));
    Outcome out;
    pull(out, std::string("101"));
    // Before the reply: a row in whole seconds, and 0 asked for.
    EXPECT_EQ(pullTime("101"), std::to_string(noon("2026-03-10") / 1000));
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(out.successes, 1);
    EXPECT_TRUE(out.failures.empty());
    auto first = bodiesTo("/notify/getNotifyList");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (Json { { "cinemaId", "101" }, { "lastPullTime", 0 } }));
    // After the reply, the row holds the reply's currSysTime in milliseconds, which is noon
    // itself.
    EXPECT_EQ(pullTime("101"), std::to_string(noon("2026-03-10")));
    EXPECT_EQ(Config::getServicesTime()->longLongValue(), noon("2026-03-10"));

    // The sample notices of cinema 101: the withdrawn one (7) and the one without a condition
    // (8) are not stored.
    auto rows = storedRows();
    ASSERT_EQ(rows.size(), 6u);
    // Local ids are the server id followed by the cinema id, so 1 and 101 give 1101. The trailing
    // slash stops "1101" from matching a longer id.
    for (const char* id : { "1101/", "2101/", "3101/", "4101/", "5101/", "6101/" })
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(id, 0) == 0; })) << id;

    // Sixty seconds later, the next request still sends the stored reply time, not the device's
    // new time.
    RunLoop::main().advance(60);
    pull(out, std::string("101"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(bodiesTo("/notify/getNotifyList").back(),
              (Json { { "cinemaId", "101" }, { "lastPullTime", noon("2026-03-10") } }));
    EXPECT_EQ(out.successes, 2);
}

TEST_F(NoticeTest, JoinWithTheFirstConditionOfEachNotice)
{
    // 57: conditions for 57 and 58 (58 has no notice); 60: none; 61: two conditions.
    scriptList(listReply(Json::array({ serverNotice(57, "五七"), serverNotice(60, "六十"), serverNotice(61, "六一") }),
                         Json::array({ condition(57, 3, 2), condition(58, 1), condition(61, 4, 1), condition(61, 7, 3) })));
    Outcome out;
    pull(out);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "5712/12/五七/0", "6112/12/六一/0" }));
    auto at3 = sqlDatabase::selectNoticeData(3, Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "12", false);
    ASSERT_EQ(at3.size(), 1u);
    EXPECT_EQ(at3[0]->frequencyType->intValue(), 2);
    EXPECT_EQ(at3[0]->conditionId->intValue(), 957);
    // Each row also keeps the reply's currSysTime.
    EXPECT_EQ(at3[0]->currSysTime->longLongValue(), noon("2026-03-10"));
    auto at4 = sqlDatabase::selectNoticeData(4, Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "12", false);
    ASSERT_EQ(at4.size(), 1u);
    EXPECT_EQ(at4[0]->notifyId->longLongValue(), 6112);
    EXPECT_TRUE(sqlDatabase::selectNoticeData(7, Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "12", false).empty());
}

TEST_F(NoticeTest, WithdrawnNoticeIsDeletedForThisCinemaOnly)
{
    auto stored = std::make_shared<NotifyListModel>();
    stored->notifyId = Number(5712);
    stored->status = Number(1);
    stored->title = std::string("旧");
    // The same model is reused with a new id to put a second row under cinema 13.
    ASSERT_TRUE(sqlDatabase::insertNoticeData({ stored }, "12"));
    stored->notifyId = Number(5713);
    ASSERT_TRUE(sqlDatabase::insertNoticeData({ stored }, "13"));

    // Status 0 withdraws notice 57. Its local id under cinema 12 is 5712, which is deleted, while
    // 5713 of cinema 13 stays.
    scriptList(listReply(Json::array({ serverNotice(57, "撤回", 0) }), Json::array({ condition(57, 1) })));
    Outcome out;
    pull(out);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "5713/13/旧/0" }));
}

TEST_F(NoticeTest, ANoticeSentAgainKeepsItsMarkAndTheOthersAreStored)
{
    scriptList(listReply(Json::array({ serverNotice(2, "B") }), Json::array({ condition(2, 1, 2) })));
    Outcome out;
    pull(out);
    RunLoop::main().runUntilIdle();
    // Local id 212 is notice 2 of cinema 12; its mark 2 is set by hand between the pulls.
    ASSERT_TRUE(sqlDatabase::updateNotice(212, 2, "12"));

    scriptList(listReply(Json::array({ serverNotice(1, "A"), serverNotice(2, "B改"), serverNotice(3, "C") }),
                         Json::array({ condition(1, 1), condition(2, 1, 2), condition(3, 1) }), noon("2026-03-10") + 5000));
    pull(out);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.successes, 2);
    // Re-sent notice 2 takes its new title but keeps mark 2. Notices 1 and 3 arrive new with mark
    // 0, and the pull time becomes the second reply's time.
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "112/12/A/0", "212/12/B改/2", "312/12/C/0" }));
    EXPECT_EQ(pullTime("12"), std::to_string(noon("2026-03-10") + 5000));
}

TEST_F(NoticeTest, AReplyAfterACinemaSwitchIsFiledUnderTheCinemaAskedFor)
{
    scriptList(listReply(Json::array({ serverNotice(57, "十二号厅") }), Json::array({ condition(57, 1) })));
    Outcome out;
    pull(out);
    Config::saveUserCinemaId(Json("13")); // the user switches before the reply arrives
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.successes, 1);
    // The reply is filed under cinema 12, and only 12 gets a pull-time row.
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "5712/12/十二号厅/0" }));
    EXPECT_EQ(pullTime("12"), std::to_string(noon("2026-03-10")));
    EXPECT_EQ(pullTime("13"), "<no row>");
}

TEST_F(NoticeTest, FailuresLeaveThePullTimeAsTheyShould)
{
    struct Case {
        const char* name;
        FakeReply reply;
        bool refuseStore;                      // the store refuses every row
        const char* pullTimeAfter;
        std::optional<long long> serverTime;   // "systemTime" afterwards
        long code;                             // of the failure; 0: the pull succeeds
    };
    const long long earlier = 1700000000000LL;
    const Json good = listReply(Json::array({ serverNotice(1, "A") }), Json::array({ condition(1, 1) }));
    // A store failure still saves the reply's server time but keeps the earlier pull time, and a
    // transport failure keeps both. A reply that does not map and one without a server time both
    // leave the pull time as empty text and remove the server time; the latter still counts as a
    // success.
    const std::vector<Case> cases = {
        // The pull time stays, so the next pull brings the notices again.
        { "store fails", FakeReply::json(good), true, "1700000000000", noon("2026-03-10"), -1 },
        { "transport fails", FakeReply::error(-1004), false, "1700000000000", earlier, -1004 },
        { "does not map", FakeReply::json({ { "notifyList", "列表" }, { "currSysTime", 5 } }), false, "", std::nullopt, 1 },
        { "no server time", FakeReply::json({ { "respStatus", -1 }, { "respMsg", "系统繁忙" } }), false, "", std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
        sqlDatabase::createTable(sqlDatabase::kNoticeTable);
        if (c.refuseStore) {
            // A trigger that aborts every insert makes the store refuse each row.
            SQLite::Database db(sqlDatabase::getDbPath(), SQLite::OPEN_READWRITE);
            db.exec("create trigger refuse before insert on table_notice begin select raise(abort, 'refused'); end");
        }
        // Only the notice table is rebuilt, so the pull-time row from an earlier case remains.
        // When the insert is refused, the row is updated back to the earlier time.
        if (!sqlDatabase::insertPullTime(earlier, "12"))
            sqlDatabase::updateTablePull(Json(earlier), "12");
        Config::saveServicesTime(Json(earlier));
        // The reply is copied into the handler, so each case's handler owns its own reply.
        transport->on("/api/notify/getNotifyList", [reply = c.reply](const HttpRequest&) { return reply; });
        Outcome out;
        pull(out);
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(pullTime("12"), c.pullTimeAfter) << c.name;
        auto serverTime = Config::getServicesTime();
        EXPECT_EQ(serverTime ? std::optional<long long>(serverTime->longLongValue()) : std::nullopt, c.serverTime)
            << c.name;
        EXPECT_EQ(out.successes, c.code == 0 ? 1 : 0) << c.name;
        ASSERT_EQ(out.failures.size(), c.code == 0 ? 0u : 1u) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(out.failures[0].code, c.code) << c.name;
        }
        // No case stores anything, the refused store included.
        EXPECT_TRUE(storedRows().empty()) << c.name;
    }
}

TEST_F(NoticeTest, AnAbsentCinemaIdIsSentAsEmptyText)
{
    scriptList(listReply(Json::array({ serverNotice(7, "七") }), Json::array({ condition(7, 1) })));
    Outcome out;
    pull(out, std::nullopt);
    RunLoop::main().runUntilIdle();
    // The absent id is sent as empty text.
    EXPECT_EQ(bodiesTo("/notify/getNotifyList").at(0).value("cinemaId", Json()), Json(""));
    // Stored under the current cinema all the same: notice 7 of cinema 12 is 712.
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "712/12/七/0" }));
}

TEST_F(NoticeTest, ANoticeWhoseLocalIdDoesNotFitIsLeftOut)
{
    // Local ids append the cinema "12". 92233720368547758 would become 9223372036854775812, past
    // the int64 maximum of 9223372036854775807, so that notice is left out and its id logged.
    // 4000000000 becomes 400000000012, which fits.
    scriptList(listReply(Json::array({ serverNotice(92233720368547758LL, "太长"), serverNotice(4000000000LL, "大") }),
                         Json::array({ condition(92233720368547758LL, 1), condition(4000000000LL, 1) })));
    Outcome out;
    pull(out);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(storedRows(), (std::vector<std::string> { "400000000012/12/大/0" }));
    EXPECT_TRUE(logged("92233720368547758"));
}
