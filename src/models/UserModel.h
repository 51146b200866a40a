#pragma once
// Records of the account domain: a user's profile, paged user lists and their short entries,
// and the replies of sign-in check, SMS request, registration and default avatars.
#include "ZQModel.h"

// A user's profile ("b" of "/user/info/get", the elements of "user_list", the login reply's "b").
struct UserModel : ZQModel<UserModel> {
    std::optional<Number> id;
    std::optional<std::int64_t> birthday;      // date (epoch ms)
    std::optional<std::string> gender;         // "男" or "女"
    std::optional<std::string> mobileno;
    std::optional<std::string> name;
    std::optional<std::string> nickname;
    std::optional<std::string> portrait_url;   // URL
    std::optional<std::string> signature;
    std::optional<std::string> constellation;
    std::optional<std::string> user_type;
    std::optional<Number> is_follow;
    std::optional<Number> user_id;

    static void fields(ZQFields<UserModel>& f);
};
extern template class ZQModel<UserModel>;

// A short user entry (element of "viewer_list"; the content converters also fill it).
struct BrowseUserModel : ZQModel<BrowseUserModel> {
    std::optional<std::string> portrait_url;   // a text here, not a URL
    std::optional<Number> id;
    std::optional<std::string> nickname;
    std::optional<std::string> user_type;
    std::optional<std::string> org_desc;

    static void fields(ZQFields<BrowseUserModel>& f);
};
extern template class ZQModel<BrowseUserModel>;

// A page of users ("/user/follower/list", "/content/viewer/list").
struct UserListModel : ZQModel<UserListModel> {
    std::vector<std::shared_ptr<BrowseUserModel>> viewer_list;
    std::optional<Number> page_no;
    std::optional<Number> id;
    std::optional<Number> total_count;
    std::optional<Number> total_page;
    std::vector<std::shared_ptr<UserModel>> user_list;

    static void fields(ZQFields<UserListModel>& f);
};
extern template class ZQModel<UserListModel>;

// The whole reply of "/thirdPartyLogin/checkThirdLoginData".
struct ThirdLoginDataModel : ZQModel<ThirdLoginDataModel> {
    std::optional<std::string> userId;
    long long respStatus = 0;                  // required
    std::optional<std::string> respMsg;
    std::optional<std::string> credential;     // empty or missing: not yet bound to a phone number

    static void fields(ZQFields<ThirdLoginDataModel>& f);
};
extern template class ZQModel<ThirdLoginDataModel>;

// The whole reply of "/account/sendSms".
struct SendSmsModel : ZQModel<SendSmsModel> {
    Json seq;                                  // not read; raw so that it never fails the record
    long long respStatus = 0;                  // required
    std::optional<std::string> respMsg;
    bool userIsExist = false;                  // required

    static void fields(ZQFields<SendSmsModel>& f);
};
extern template class ZQModel<SendSmsModel>;

// The whole reply of "/account/register".
struct RegisterModel : ZQModel<RegisterModel> {
    Json seq;                                  // not read
    long long respStatus = 0;                  // required
    std::optional<std::string> respMsg;
    std::optional<std::string> credential;
    long long userId = 0;                      // required

    static void fields(ZQFields<RegisterModel>& f);
};
extern template class ZQModel<RegisterModel>;

// Element of "headImgList" of "/user/getDefaultHeadImgList".
struct HeadImgListModel : ZQModel<HeadImgListModel> {
    std::optional<std::string> headImgUrl;
    long long gender = 0;                      // required (not read by any screen)

    static void fields(ZQFields<HeadImgListModel>& f);
};
extern template class ZQModel<HeadImgListModel>;
