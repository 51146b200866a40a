/*
 * Fills the mapping tables of the account records, each followed by the explicit instantiation
 * that compiles its map, mapArray, toJson and table here. Each call pairs a JSON key with the
 * member it fills; mapObject reads keys in this order and stops at the first failure, so the order
 * decides which key an error names.
 */
#include "UserModel.h"

#include "models/ZQFields.h"

void UserModel::fields(ZQFields<UserModel>& f)
{
    f("id", &UserModel::id);
    // Date: a "yyyy-MM-dd HH:mm:ss" text becomes epoch ms; a non-matching text or a number leaves
    // it empty instead of failing.
    f("birthday", &UserModel::birthday, ZQField::Date);
    f("gender", &UserModel::gender);
    f("mobileno", &UserModel::mobileno);
    f("name", &UserModel::name);
    f("nickname", &UserModel::nickname);
    // Url: only a JSON string passes, so a number here fails the whole profile.
    f("portrait_url", &UserModel::portrait_url, ZQField::Url);
    f("signature", &UserModel::signature);
    f("constellation", &UserModel::constellation);
    f("user_type", &UserModel::user_type);
    f("is_follow", &UserModel::is_follow);
    f("user_id", &UserModel::user_id);
}
template class ZQModel<UserModel>;

void BrowseUserModel::fields(ZQFields<BrowseUserModel>& f)
{
    // No Url flag, so a number or boolean is turned into text rather than failing.
    f("portrait_url", &BrowseUserModel::portrait_url);
    f("id", &BrowseUserModel::id);
    f("nickname", &BrowseUserModel::nickname);
    f("user_type", &BrowseUserModel::user_type);
    f("org_desc", &BrowseUserModel::org_desc);
}
template class ZQModel<BrowseUserModel>;

void UserListModel::fields(ZQFields<UserListModel>& f)
{
    f("viewer_list", &UserListModel::viewer_list);
    f("page_no", &UserListModel::page_no);
    f("id", &UserListModel::id);
    f("total_count", &UserListModel::total_count);
    f("total_page", &UserListModel::total_page);
    // One bad element fails the whole page, with a path such as "user_list[3].portrait_url".
    f("user_list", &UserListModel::user_list);
}
template class ZQModel<UserListModel>;

void ThirdLoginDataModel::fields(ZQFields<ThirdLoginDataModel>& f)
{
    f("userId", &ThirdLoginDataModel::userId);
    // respStatus is a long long, so it is required: missing or null fails the record.
    f("respStatus", &ThirdLoginDataModel::respStatus);
    f("respMsg", &ThirdLoginDataModel::respMsg);
    f("credential", &ThirdLoginDataModel::credential);
}
template class ZQModel<ThirdLoginDataModel>;

void SendSmsModel::fields(ZQFields<SendSmsModel>& f)
{
    f("seq", &SendSmsModel::seq);
    f("respStatus", &SendSmsModel::respStatus);
    f("respMsg", &SendSmsModel::respMsg);
    f("userIsExist", &SendSmsModel::userIsExist);
}
template class ZQModel<SendSmsModel>;

void RegisterModel::fields(ZQFields<RegisterModel>& f)
{
    f("seq", &RegisterModel::seq);
    f("respStatus", &RegisterModel::respStatus);
    f("respMsg", &RegisterModel::respMsg);
    f("credential", &RegisterModel::credential);
    f("userId", &RegisterModel::userId);
}
template class ZQModel<RegisterModel>;

void HeadImgListModel::fields(ZQFields<HeadImgListModel>& f)
{
    f("headImgUrl", &HeadImgListModel::headImgUrl);
    f("gender", &HeadImgListModel::gender);
}
template class ZQModel<HeadImgListModel>;
