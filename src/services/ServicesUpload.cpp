/*
 * Sends pictures to storage in two stages. requestUpdateImage asks the content endpoint for an
 * upload grant, and uploadItems checks that grant and turns it, through getUploadYpaiParam, into
 * one item per picture. upLoadImage then posts a single picture as a multipart form to the address
 * its item names. upLoadImages chains these steps through an UploadRun, which owns the pictures,
 * the items and the answers collected so far, and sends the pictures one at a time, each answer
 * starting the next upload. After upLoadImages returns, the run is held only by the callbacks that
 * capture it, so it lives until its last callback has run.
 */
#include "ServicesUpload.h"

#include "net/ZQClient.h"
#include "core/Config.h"
#include "core/StringCategories.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <QUrl>

namespace {

// Reads a key as optional text; it stays nullopt when the key is absent or when zqmodel::readText
// leaves it unset.
std::optional<std::string> textAt(const Json& object, const char* key)
{
    std::optional<std::string> out;
    if (const Json* v = json::find(object, key))
        zqmodel::readText(*v, out);
    return out;
}

// Gives the entry at index of the element's "form_data" array, or nullptr when the array is
// missing, too short, or holds no object there; getUploadYpaiParam reads index 0 as the policy
// pair and index 1 as the signature pair.
const Json* formPair(const Json& params, std::size_t index)
{
    const Json* form = json::find(params, "form_data");
    if (!form || !form->is_array() || form->size() <= index || !(*form)[index].is_object())
        return nullptr;
    return &(*form)[index];
}

// Only hosts are compared, with letter case ignored, so scheme and port play no part; a target
// that does not parse or has no host never matches, and then no credential is added.
bool onContentHost(const std::string& url)
{
    QUrl target(QString::fromStdString(url));
    QUrl content(QString::fromStdString(ZQServer::contentBase()));
    return target.isValid() && !target.host().isEmpty()
        && target.host().compare(content.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

void ServicesUpload::requestUpdateImage(std::int64_t count, const std::string& type, std::function<void(Json)> success,
                                        Failure failure)
{
    // The count goes out as decimal text, not as a number, and the format is always "png",
    // whatever the pictures are.
    Json body = { { "count", std::to_string(count) }, { "format", "png" }, { "type", type } };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/upload/require"), body,
        [success](const std::shared_ptr<HttpTask>&, const Json& reply) {
            if (success)
                success(reply);
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            // Only transport failures reach failure here; a reply with a bad status still goes to
            // success, and uploadItems judges it.
            if (failure)
                failure(zqclient::transportError(error));
        });
}

ServicesUpload::Items ServicesUpload::getUploadYpaiParam(const Json& grant)
{
    Items items;
    const Json* b = json::find(grant, "b");
    // A grant with no "b" or no "image_params" array gives no items, which uploadItems then
    // reports as too few.
    if (!b)
        return items;
    const Json* params = json::find(*b, "image_params");
    if (!params || !params->is_array())
        return items;
    // The storage address and the image key are read once from "b" and shared by every item.
    auto uploadUrl = textAt(*b, "upload_url");
    auto imageKey = textAt(*b, "image_key");
    for (const auto& p : *params) {
        auto item = std::make_shared<upLoadImageModel>();
        item->upload_url = uploadUrl;
        item->image_key = imageKey;
        item->path = textAt(p, "path");
        Log::line("---" + item->path.value_or(""));
        // The pairs are taken by position, not by their key names; a missing or malformed pair
        // leaves both of its fields nullopt.
        if (const Json* policy = formPair(p, 0)) {
            item->policyKey = textAt(*policy, "key");
            item->policyValue = textAt(*policy, "value");
        }
        if (const Json* signature = formPair(p, 1)) {
            item->signatureKey = textAt(*signature, "key");
            item->signatureValue = textAt(*signature, "value");
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<ServicesUpload::Items> ServicesUpload::uploadItems(const Json& grant, std::size_t pictures, Error* error)
{
    // Fills *error only when a pointer was given, then yields nullopt so that each check below can
    // return it directly.
    auto fail = [error](Error e) -> std::optional<Items> {
        if (error)
            *error = std::move(e);
        return std::nullopt;
    };
    auto head = zqclient::contentHead(grant);
    // The grant's own head must carry status 200 before any item is read; any other status becomes
    // a status error.
    if (head.status != 200)
        return fail(zqclient::statusError(head));
    Items items = getUploadYpaiParam(grant);
    // Surplus items are allowed, but fewer fail with an empty Error; for example, 2 items for 3
    // pictures fails here.
    if (items.size() < pictures) {
        Log::line("upload grant: " + std::to_string(items.size()) + " items for " + std::to_string(pictures)
                  + " pictures");
        return fail(Error {});
    }
    // Drops the surplus so that item i pairs with picture i; with 5 items and 3 pictures, items 3
    // and 4 go before the check below.
    items.resize(pictures);
    for (const auto& item : items) {
        // Only the kept items are checked: each needs a non-empty address and all four form values
        // present, though those values may be empty strings.
        if (!item->upload_url || item->upload_url->empty() || !item->policyKey || !item->policyValue
            || !item->signatureKey || !item->signatureValue) {
            Log::line("upload grant: an item lacks its address or form data");
            return fail(Error {});
        }
    }
    return items;
}

void ServicesUpload::upLoadImage(const upLoadImageModel& item, const std::string& imageData,
                                 std::function<void(std::shared_ptr<UpLoadModel>)> success, Failure failure,
                                 bool authorization)
{
    // A missing address becomes "", which uploadItems has already ruled out for the items it
    // returns.
    const std::string url = item.upload_url.value_or("");
    // The grant's two form fields go in ascending order of their names, whichever the grant
    // listed first.
    std::vector<FormField> fields {
        { item.policyKey.value_or(""), item.policyValue.value_or("") },
        { item.signatureKey.value_or(""), item.signatureValue.value_or("") },
    };
    // For example, names "signature" then "policy" are swapped so that "policy" goes first; equal
    // names keep their order.
    if (fields[1].name < fields[0].name)
        std::swap(fields[0], fields[1]);
    std::vector<FilePart> files { { "file", "file" + NSDataUtils::detectImageSuffix(imageData), "multipart/form-data",
                                    imageData } };
    std::map<std::string, std::string> headers;
    auto credential = Config::getUserCredential();
    // The credential is read again for each upload, so a login or logout between two pictures
    // changes the later ones.
    if (authorization && credential && !credential->empty() && onContentHost(url))
        headers["Authorization"] = *credential;
    HttpClient::shared().postMultipart(
        url, std::move(fields), std::move(files),
        [success](const std::shared_ptr<HttpTask>&, const HttpResponse& response) {
            Error error;
            // A reply that does not map is only logged; success still runs with a null answer, and
            // UploadRun decides what that means.
            auto answer = UpLoadModel::map(response.json, &error);
            if (!answer)
                zqclient::logMappingError(error);
            if (success)
                success(std::move(answer));
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (failure)
                failure(zqclient::transportError(error));
        },
        std::move(headers));
}

namespace {

// State of one upLoadImages call; answers.size() is the index of the next picture, so an answer is
// appended only once its picture is accepted.
struct UploadRun : std::enable_shared_from_this<UploadRun> {
    std::vector<std::string> pictures;
    ServicesUpload::Items items;
    ServicesUpload::Answers answers;
    std::function<void(ServicesUpload::Items, ServicesUpload::Answers)> success;
    ServicesUpload::Failure failure;
    ServicesUpload::Options options;

    void fail(const Error& e)
    {
        if (failure)
            failure(e);
    }

    // Runs once per picture and once more at the end: with 3 pictures, calls 0 to 2 upload, and
    // the fourth call finds 3 answers and hands over the items and answers.
    void next()
    {
        std::size_t i = answers.size();
        if (i == pictures.size()) {
            if (success)
                success(items, answers);
            return;
        }
        // The upload callbacks hold the run so that it outlives this frame while the request is in
        // flight.
        auto self = shared_from_this();
        ServicesUpload::upLoadImage(
            *items[i], pictures[i],
            [self](std::shared_ptr<UpLoadModel> answer) {
                // Only "code" 200 counts as stored; a null answer, or one with no code, is neither
                // stored nor refused.
                const bool stored = answer && answer->code && answer->code->longLongValue() == 200;
                if (answer && answer->code && !stored) {
                    // The store refused the picture: its path would point at nothing.
                    return self->fail(Error { answer->message.value_or(""), answer->code->longValue(), {} });
                }
                // With requireStored, a null answer or one with no code also fails, with an empty
                // Error; otherwise it is kept, possibly null, and the next picture goes.
                if (self->options.requireStored && !stored)
                    return self->fail(Error {});
                self->answers.push_back(std::move(answer));
                self->next();
            },
            [self](const Error& e) { self->fail(e); }, options.authorization);
    }
};

} // namespace

void ServicesUpload::upLoadImages(const std::vector<std::string>& pictures, const std::string& type,
                                  std::function<void(Items, Answers)> success, Failure failure, Options options)
{
    auto run = std::make_shared<UploadRun>();
    run->options = std::move(options);
    run->pictures = pictures;
    run->success = std::move(success);
    run->failure = std::move(failure);
    // Nothing is requested: next is posted to the main run loop, finds 0 answers for 0 pictures,
    // and calls success with two empty lists after this call has returned.
    if (pictures.empty()) {
        RunLoop::main().post([run] { run->next(); });
        return;
    }
    requestUpdateImage(
        static_cast<std::int64_t>(pictures.size()), type,
        [run](Json grant) {
            Error error;
            auto items = uploadItems(grant, run->pictures.size(), &error);
            // A grant failure ends the run before granted is called, so the caller can tell a
            // grant failure from an upload failure.
            if (!items)
                return run->fail(error);
            run->items = std::move(*items);
            if (run->options.granted)
                run->options.granted();
            run->next();
        },
        [run](const Error& e) { run->fail(e); });
}
