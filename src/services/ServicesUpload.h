#pragma once
// Picture uploads: the upload grant of the content endpoint, its items (one per picture), and
// the form upload of a picture to the storage address an item names.
#include "models/UploadModels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct UploadOptions {
    // Send the credential as "Authorization" to a store on the content host; the account
    // screens' uploads send none.
    bool authorization = true;
    // Count a picture as stored only when the store answers "code" 200.
    bool requireStored = false;
    // Called once the grant was accepted, before the first picture goes: a failure after it
    // is an upload's, before it the grant's.
    std::function<void()> granted;
};

class ServicesUpload {
public:
    using Failure = std::function<void(const Error&)>;
    using Items = std::vector<std::shared_ptr<upLoadImageModel>>;
    using Answers = std::vector<std::shared_ptr<UpLoadModel>>;

    using Options = UploadOptions;

    // "/content/upload/require" {"count": text, "format": "png", "type"}: "user" for the avatar,
    // "article" for article and feedback pictures. Any reply reaches success unchecked.
    static void requestUpdateImage(std::int64_t count, const std::string& type, std::function<void(Json)> success,
                                   Failure failure);
    // One item per "b"."image_params" element, in order; missing parts stay empty.
    static Items getUploadYpaiParam(const Json& grant);
    // The items of a grant that can carry `pictures` uploads: nullopt (and *error filled) when
    // the grant is not a success, has fewer items than pictures, or an item lacks its policy or
    // signature pair.
    static std::optional<Items> uploadItems(const Json& grant, std::size_t pictures, Error* error = nullptr);

    // Posts one picture to the item's storage address: the policy and signature fields, then
    // the part "file" named "file" plus the picture's suffix. The credential goes along as
    // "Authorization" only when the address is on the content endpoint's own host. Success gets
    // the storage answer (nullptr when it is no JSON object). `authorization` false never sends it.
    static void upLoadImage(const upLoadImageModel& item, const std::string& imageData,
                            std::function<void(std::shared_ptr<UpLoadModel>)> success, Failure failure,
                            bool authorization = true);

    // The whole upload: a grant for the pictures, then each picture in order. Success gets the
    // items used (item i's path is picture i's address) and the storage answers; failure comes
    // from the grant, a transport error, or an answer whose "code" is present and not 200.
    // Without pictures, success gets two empty lists and nothing is sent.
    static void upLoadImages(const std::vector<std::string>& pictures, const std::string& type,
                             std::function<void(Items, Answers)> success, Failure failure, Options options = {});
};
