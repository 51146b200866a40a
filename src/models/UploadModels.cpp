/*
 * Registers the JSON mapping tables of the still, upload and article-writing records and
 * instantiates ZQModel for each, with keys written out by hand. Only registered members map to
 * JSON keys, and some members are left out.
 */
#include "UploadModels.h"

#include "models/ZQFields.h"

void StillsModel::fields(ZQFields<StillsModel>& f)
{
    f("id", &StillsModel::id);
    f("url_small", &StillsModel::url_small);
    f("url", &StillsModel::url);
}
template class ZQModel<StillsModel>;

void UpLoadModel::fields(ZQFields<UpLoadModel>& f)
{
    f("code", &UpLoadModel::code);
    f("url", &UpLoadModel::url);
    f("message", &UpLoadModel::message);
    f("sign", &UpLoadModel::sign);
    f("time", &UpLoadModel::time);
}
template class ZQModel<UpLoadModel>;

void upLoadImageModel::fields(ZQFields<upLoadImageModel>& f)
{
    f("upload_url", &upLoadImageModel::upload_url);
    f("image_key", &upLoadImageModel::image_key);
    f("path", &upLoadImageModel::path);
    f("policyKey", &upLoadImageModel::policyKey);
    f("policyValue", &upLoadImageModel::policyValue);
    f("signatureKey", &upLoadImageModel::signatureKey);
    f("signatureValue", &upLoadImageModel::signatureValue);
}
template class ZQModel<upLoadImageModel>;

void publishCacheModel::fields(ZQFields<publishCacheModel>& f)
{
    // imageData, article_key, user_id and rowid are not registered, so the JSON form of a store
    // row carries only these six columns.
    f("movie_id", &publishCacheModel::movie_id);
    f("title", &publishCacheModel::title);
    f("content", &publishCacheModel::content);
    f("aside", &publishCacheModel::aside);
    f("asideContent", &publishCacheModel::asideContent);
    f("sendFlag", &publishCacheModel::sendFlag);
}
template class ZQModel<publishCacheModel>;

void PreviewModel::fields(ZQFields<PreviewModel>& f)
{
    // previewImage holds a picture object and has no key, so only the caption and text map.
    f("previewTitle", &PreviewModel::previewTitle);
    f("previewContent", &PreviewModel::previewContent);
}
template class ZQModel<PreviewModel>;

void PublishItem::fields(ZQFields<PublishItem>& f)
{
    f("Ctitle", &PublishItem::Ctitle);
    f("content", &PublishItem::content);
}
template class ZQModel<PublishItem>;
