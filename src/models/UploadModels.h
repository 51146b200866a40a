#pragma once
// Records around article writing and picture uploads: film stills, the picture store's answer,
// one picture's upload item, a row of the local article store, a preview row and the
// composer's text. Only the first two are read from JSON; the others are filled by the app.
#include "ZQModel.h"

#include <memory>

class Image;

// One element of the "/movie/still" reply's "b" array.
struct StillsModel : ZQModel<StillsModel> {
    std::optional<Number> id;
    std::optional<std::string> url_small;      // grid picture
    std::optional<std::string> url;            // large picture

    static void fields(ZQFields<StillsModel>& f);
};
extern template class ZQModel<StillsModel>;

// The picture store's answer to a form upload.
struct UpLoadModel : ZQModel<UpLoadModel> {
    std::optional<Number> code;                // 200 = stored
    std::optional<std::string> url;            // the stored picture's address
    std::optional<std::string> message;
    std::optional<std::string> sign;
    std::optional<std::string> time;

    static void fields(ZQFields<UpLoadModel>& f);
};
extern template class ZQModel<UpLoadModel>;

// One picture's upload item, made from an upload grant.
struct upLoadImageModel : ZQModel<upLoadImageModel> {
    std::optional<std::string> upload_url;     // where the picture's form is posted
    std::optional<std::string> image_key;
    std::optional<std::string> path;           // the picture's address once stored
    std::optional<std::string> policyKey;
    std::optional<std::string> policyValue;
    std::optional<std::string> signatureKey;
    std::optional<std::string> signatureValue;

    static void fields(ZQFields<upLoadImageModel>& f);
};
extern template class ZQModel<upLoadImageModel>;

// One row of the local article store "tab_publishCache": one picture of an article (a
// picture-less article is one row). The members are the columns, in column order.
struct publishCacheModel : ZQModel<publishCacheModel> {
    std::optional<std::string> movie_id;       // the film id as decimal text
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> imageData;      // the encoded picture's bytes; missing without one
    std::optional<std::string> aside;
    std::optional<std::string> asideContent;
    std::optional<std::string> sendFlag;       // "0" draft, "1" waiting to be sent
    // Outbox rows only: the article the row belongs to (one offline save) and the account that
    // queued it. Rows stored by older builds, and drafts, have neither.
    std::optional<std::string> article_key;
    std::optional<std::string> user_id;
    std::int64_t rowid = 0;                    // the store's row id, set when read back

    // The picture bytes are left out of the JSON form.
    static void fields(ZQFields<publishCacheModel>& f);
};
extern template class ZQModel<publishCacheModel>;

// One picture row of the article preview.
struct PreviewModel : ZQModel<PreviewModel> {
    std::shared_ptr<Image> previewImage;
    std::optional<std::string> previewTitle;   // caption, published as "aside"
    std::optional<std::string> previewContent; // text, published as "text"

    static void fields(ZQFields<PreviewModel>& f);
};
extern template class ZQModel<PreviewModel>;

// The composer's current title and body.
struct PublishItem : ZQModel<PublishItem> {
    std::optional<std::string> Ctitle;
    std::optional<std::string> content;

    static void fields(ZQFields<PublishItem>& f);
};
extern template class ZQModel<PublishItem>;
