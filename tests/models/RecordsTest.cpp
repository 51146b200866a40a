// The records of the account domain, the reply heads and the notice records as the server
// sends them.
#include "models/NotifictionModel.h"
#include "models/UserModel.h"
#include "net/RequestResult.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

namespace {

// The short keys "s", "m" and "c" map to status, message and credential; a "status" key is not
// kept, so toJson gives back only the three short keys. An empty object still maps, with no
// status.
TEST(Records, ResponseHeadModelRenamesItsKeys)
{
    auto head = ResponseHeadModel::map({ { "s", 403 }, { "m", "请登录" }, { "c", "C" }, { "status", 200 } });
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status->intValue(), 403);
    EXPECT_EQ(*head->message, "请登录");
    EXPECT_EQ(*head->credential, "C");
    EXPECT_EQ(head->toJson(), (Json { { "s", 403 }, { "m", "请登录" }, { "c", "C" } }));
    auto bare = ResponseHeadModel::map(Json::object());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->status);
}

// TZ is set so the birthday is read and formatted in the same local zone; a date with no time
// leaves the birthday empty without failing the record. TZ is restored afterwards.
TEST(Records, UserBirthdayInLocalTime)
{
    ::setenv("TZ", "Asia/Shanghai", 1);
    ::tzset();
    auto user = UserModel::map({ { "id", 5 }, { "birthday", "1990-05-01 00:00:00" }, { "portrait_url", "http://i/a.png" } });
    ASSERT_TRUE(user && user->birthday);
    EXPECT_EQ(Date::format(*user->birthday, "yyyy-MM-dd HH:mm:ss"), "1990-05-01 00:00:00");
    auto dateOnly = UserModel::map({ { "birthday", "1990-05-01" } });
    ASSERT_TRUE(dateOnly);
    EXPECT_FALSE(dateOnly->birthday);
    ::unsetenv("TZ");
    ::tzset();
}

TEST(Records, RequiredFieldsOfTheAccountReplies)
{
    // A reply without "userIsExist" fails to map.
    EXPECT_FALSE(SendSmsModel::map({ { "respStatus", 1 }, { "seq", "s" } }));
    auto sms = SendSmsModel::map({ { "respStatus", 1 }, { "userIsExist", 1 }, { "seq", 17 } });
    ASSERT_TRUE(sms);
    EXPECT_TRUE(sms->userIsExist);
    EXPECT_EQ(sms->seq, 17); // the never-read "seq" cannot fail its record, whatever its type
    EXPECT_FALSE(RegisterModel::map({ { "respStatus", 1 } }));
    // The user id arrives as a string and is read as an exact 64-bit integer, one past 2^53, which
    // a double could not hold.
    auto reg = RegisterModel::map({ { "respStatus", 1 }, { "userId", "9007199254740993" }, { "credential", "C" } });
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->userId, 9007199254740993LL);
    // Without "respStatus" the third-party login record fails even when it has a credential; with
    // it, a user id alone is enough.
    EXPECT_FALSE(ThirdLoginDataModel::map({ { "credential", "" } }));
    EXPECT_TRUE(ThirdLoginDataModel::map({ { "respStatus", 1 }, { "userId", 42 } }));
    EXPECT_FALSE(HeadImgListModel::map({ { "headImgUrl", "u" } }));
    // A "seq" of any type, here an array, does not fail the password record.
    auto pwd = PwdRequireModel::map({ { "nonce", "n" }, { "seq", Json::array() } });
    ASSERT_TRUE(pwd);
    EXPECT_EQ(*pwd->nonce, "n");
}

TEST(Records, UserListsWithEmptyElements)
{
    // Empty objects in the lists map to records with no fields, and the viewer id "7" is read from
    // a string.
    auto list = UserListModel::map({ { "user_list", Json::array({ Json::object(), { { "nickname", "影迷" } } }) },
                                     { "viewer_list", Json::array({ { { "portrait_url", "u" }, { "id", "7" } } }) },
                                     { "total_page", 3 } });
    ASSERT_TRUE(list);
    ASSERT_EQ(list->user_list.size(), 2u);
    EXPECT_FALSE(list->user_list[0]->nickname);
    EXPECT_EQ(list->viewer_list[0]->id->intValue(), 7);
    Error error;
    // A nested field of the wrong type fails the whole list, and the error names its path.
    EXPECT_FALSE(UserListModel::map({ { "user_list", Json::array({ { { "birthday", Json::object() } } }) } }, &error));
    EXPECT_NE(error.localizedDescription.find("user_list[0].birthday"), std::string::npos);
}

TEST(Records, NoticePullAndCachedRows)
{
    Json reply = {
        { "respStatus", 1 }, { "currSysTime", 1462075200000LL }, { "seq", 3 },
        { "notifyList", Json::array({ { { "notifyId", 12 }, { "cinemaId", 305 }, { "title", "公告" }, { "notifyType", 1 },
                                        { "status", 1 }, { "validStartTime", 1462000000000LL } } }) },
        { "conditionList", Json::array({ { { "notifyId", 12 }, { "actionType", 1 }, { "frequencyType", 2 } } }) },
    };
    auto pull = NotifictionModel::map(reply);
    ASSERT_TRUE(pull);
    ASSERT_EQ(pull->notifyList.size(), 1u);
    EXPECT_EQ(pull->notifyList[0]->validStartTime->longLongValue(), 1462000000000LL);
    EXPECT_EQ(pull->conditionList[0]->frequencyType->intValue(), 2);

    // A cached row carries its times as texts and a 64-bit local id.
    auto row = NotifyListModel::map({ { "notifyId", "4000000000305" }, { "validEndTime", "1462075200" }, { "showHide", "0" } });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->notifyId->longLongValue(), 4000000000305LL);
    EXPECT_EQ(row->validEndTime->longLongValue(), 1462075200LL);

    auto pullRow = CinemaPullModel::map({ { "cinemaId", 305 }, { "pullTime", 1462075200 } });
    ASSERT_TRUE(pullRow);
    // A numeric pull time is kept as its text.
    EXPECT_EQ(*pullRow->pullTime, "1462075200");
}

} // namespace
