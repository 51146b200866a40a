// Picture uploads: the items of a grant, the grants that cannot carry the pictures, the form
// posted to the storage address with its credential rule, and the whole upload run.
#include "../ServiceFixture.h"

#include "core/Config.h"
#include "net/ZQNetWorkRequest.h"
#include "services/ServicesUpload.h"

namespace {

const std::string kPng = std::string("\x89PNG\r\n", 6) + "data";
const std::string kJpg = std::string("\xFF\xD8\xFF", 3) + "jpeg";

// Builds one image_params entry, a path plus its form_data list of key/value pairs.
Json param(const std::string& path, Json formData)
{
    return { { "path", path }, { "form_data", std::move(formData) } };
}

// Two form pairs, policy first and signature second, with values tagged so items can be told
// apart: tag "1" gives P1 and S1.
Json pairs(const std::string& tag)
{
    return Json::array({ { { "key", "policy" }, { "value", "P" + tag } }, { { "key", "signature" }, { "value", "S" + tag } } });
}

// Builds a grant reply with head h (status s, message m) and body b. The message is empty only for
// status 200, and the default upload_url is a store address that is not the content host.
Json grant(Json params, int status = 200, const std::string& uploadUrl = "http://store.example:10080/up")
{
    return { { "h", { { "s", status }, { "m", status == 200 ? "" : "拒绝" } } },
             { "b", { { "upload_url", uploadUrl }, { "image_key", "k" }, { "image_params", std::move(params) } } } };
}

class AUpload : public servicetest::ServiceTest { };

TEST_F(AUpload, GrantItemsSharePlaceAndDifferInPathAndForm)
{
    // One item comes back per image_params entry. Each carries the grant's shared upload_url and
    // image_key plus its own entry's path and pairs.
    auto items = ServicesUpload::getUploadYpaiParam(grant({ param("/a.png", pairs("1")), param("/b.png", pairs("2")) }));
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item->upload_url.value_or(""), "http://store.example:10080/up");
        EXPECT_EQ(item->image_key.value_or(""), "k");
        // The keys are read from the pairs' key fields. The values P1 and S2 below show each item
        // keeps its own entry's pairs rather than the first entry's.
        EXPECT_EQ(item->policyKey.value_or(""), "policy");
        EXPECT_EQ(item->signatureKey.value_or(""), "signature");
    }
    EXPECT_EQ(items[0]->path.value_or(""), "/a.png");
    EXPECT_EQ(items[1]->path.value_or(""), "/b.png");
    EXPECT_EQ(items[0]->policyValue.value_or(""), "P1");
    EXPECT_EQ(items[1]->signatureValue.value_or(""), "S2");

    // Malformed grants give what they hold and never throw.
    EXPECT_TRUE(ServicesUpload::getUploadYpaiParam(Json::array()).empty());
    // An image_params that is a string rather than a list yields no items at all.
    EXPECT_TRUE(ServicesUpload::getUploadYpaiParam({ { "b", { { "image_params", "x" } } } }).empty());
    // Both entries still give an item even though one has a bare number in form_data and the other
    // is the number 7. Only the parts that could be read are set, so the first has no policyKey
    // and the second has no path.
    auto partial = ServicesUpload::getUploadYpaiParam(grant({ param("/c", Json::array({ 1 })), 7 }));
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_FALSE(partial[0]->policyKey);
    EXPECT_FALSE(partial[1]->path);
}

// requestUpdateImage hands any parsed JSON reply to success without looking at its status; only a
// transport error reaches failure.
TEST_F(AUpload, GrantReplyReachesSuccessUnchecked)
{
    const Json refused = { { "h", { { "s", 500 }, { "m", "忙" } } } };
    struct Case {
        const char* name;
        FakeReply reply;
        const char* sequence;
        Json value;
    };
    const Case cases[] = {
        { "refused grant is handed over as it came", FakeReply::json(refused), "success", refused },
        { "array", FakeReply::json(Json::array({ 1 })), "success", Json::array({ 1 }) },
        { "transport", FakeReply::error(-1001), "failure", Json() },
    };
    for (const auto& c : cases) {
        answerAll(c.reply);
        servicetest::Outcome<Json> out;
        ServicesUpload::requestUpdateImage(1, "user", out.success(), out.failure());
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(out.sequence(), c.sequence) << c.name;
        // Values are empty only in the transport case. There the error keeps the transport code
        // and carries the fixed message text as its domain.
        if (!out.values.empty()) {
            EXPECT_EQ(out.values[0], c.value) << c.name;
        } else {
            EXPECT_EQ(out.errors[0].code, -1001);
            EXPECT_EQ(out.errors[0].domain, "请求超时。");
        }
    }
}

// uploadItems checks whether a grant can carry the given number of pictures. It returns the items,
// or nothing with the error filled in.
TEST_F(AUpload, GrantsThatCannotCarryThePictures)
{
    struct Case {
        const char* name;
        Json grant;
        std::size_t pictures;
        bool ok;
        // Only a refused grant reports its head status as the code; every other rejection leaves
        // the code at 0.
        long code = 0;
    };
    const Case cases[] = {
        { "enough items", grant({ param("/a", pairs("1")), param("/b", pairs("2")) }), 2, true },
        { "more items than pictures", grant({ param("/a", pairs("1")), param("/b", pairs("2")) }), 1, true },
        { "refused grant", grant({ param("/a", pairs("1")) }, 500), 1, false, 500 },
        { "no head", { { "b", grant({ param("/a", pairs("1")) })["b"] } }, 1, false },
        { "fewer items than pictures", grant({ param("/a", pairs("1")) }), 2, false },
        { "no items", grant(Json::array()), 1, false },
        { "one form pair only", grant({ param("/a", Json::array({ pairs("1")[0] })) }), 1, false },
        { "form data not a list", grant({ param("/a", "x") }), 1, false },
        { "a pair without its value", grant({ param("/a", Json::array({ { { "key", "p" } }, pairs("1")[1] })) }), 1, false },
        { "no storage address", grant({ param("/a", pairs("1")) }, 200, ""), 1, false },
        { "not an object", Json::array(), 1, false },
    };
    for (const auto& c : cases) {
        Error error;
        auto items = ServicesUpload::uploadItems(c.grant, c.pictures, &error);
        EXPECT_EQ(items.has_value(), c.ok) << c.name;
        if (items) {
            // The item count always equals the picture count, so with two items and one picture
            // the surplus item is dropped.
            EXPECT_EQ(items->size(), c.pictures) << c.name;
        } else {
            EXPECT_EQ(error.code, c.code) << c.name;
        }
    }
}

TEST_F(AUpload, PictureFormAndTheCredentialRule)
{
    // A credential is stored so the content-host case can show it being sent.
    Config::saveUserCredential(std::string("secret-cred"));
    // Both the store address and the content-host address end in /up, so this one canned reply
    // serves every case.
    fake->on("/up", Json { { "code", 200 }, { "url", "http://img/1.png" } });
    struct Case {
        const char* name;
        std::string url;
        // Points at kPng or kJpg. The expected file name follows these bytes, file.png or
        // file.jpg, and not the url.
        const std::string* bytes;
        const char* fileName;
        bool authorization;
        // Defaults give a policy name that sorts before the signature name; the third case
        // reverses that.
        std::string policyKey = "policy", signatureKey = "signature";
    };
    const Case cases[] = {
        { "foreign store: no credential", "http://store.example:10080/up", &kPng, "file.png", false },
        { "content host: credential", ZQServer::contentUrl("/up"), &kJpg, "file.jpg", true },
        // The two fields go in ascending order of their names, not in the grant's order.
        { "policy named after the signature", "http://store.example:10080/up", &kPng, "file.png", false, "x-policy",
          "signature" },
    };
    for (const auto& c : cases) {
        fake->clearRequests();
        upLoadImageModel item;
        item.upload_url = c.url;
        item.policyKey = c.policyKey;
        item.policyValue = "PV";
        item.signatureKey = c.signatureKey;
        item.signatureValue = "SV";
        servicetest::Outcome<std::shared_ptr<UpLoadModel>> out;
        ServicesUpload::upLoadImage(item, *c.bytes, out.success(), out.failure());
        RunLoop::main().runUntilIdle();
        const HttpRequest& r = onlyRequest();
        EXPECT_EQ(r.url, c.url) << c.name;
        ASSERT_EQ(r.fields.size(), 2u) << c.name;
        // Worked example: "policy" < "signature" puts policy at index 0, while "x-policy" >
        // "signature" puts it at index 1.
        const bool policyFirst = c.policyKey < c.signatureKey;
        const auto& policy = r.fields[policyFirst ? 0 : 1];
        const auto& signature = r.fields[policyFirst ? 1 : 0];
        EXPECT_EQ(policy.name, c.policyKey) << c.name;
        EXPECT_EQ(policy.value, "PV");
        EXPECT_EQ(signature.name, c.signatureKey) << c.name;
        EXPECT_EQ(signature.value, "SV");
        ASSERT_EQ(r.files.size(), 1u) << c.name;
        EXPECT_EQ(r.files[0].name, "file");
        EXPECT_EQ(r.files[0].fileName, c.fileName) << c.name;
        EXPECT_EQ(r.files[0].data, *c.bytes);
        // The header appears only for the content host, and its value is the raw stored credential
        // with nothing added.
        auto auth = r.headers.find("Authorization");
        EXPECT_EQ(auth != r.headers.end(), c.authorization) << c.name;
        if (auth != r.headers.end()) {
            EXPECT_EQ(auth->second, "secret-cred");
        }
        // The store's JSON reply is parsed into an UpLoadModel whose code and url reach success.
        ASSERT_EQ(out.sequence(), "success") << c.name;
        ASSERT_TRUE(out.values[0]);
        EXPECT_EQ(out.values[0]->code->intValue(), 200);
        EXPECT_EQ(out.values[0]->url.value_or(""), "http://img/1.png");
    }

    // Logged out: nothing to send, even to our own host.
    Config::saveUserCredential(std::nullopt);
    // Cleared so the logged-out upload is the only request recorded.
    fake->clearRequests();
    upLoadImageModel item;
    item.upload_url = ZQServer::contentUrl("/up");
    // Null callbacks are accepted and the request still goes out.
    ServicesUpload::upLoadImage(item, kPng, nullptr, nullptr);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(onlyRequest().headers.count("Authorization"), 0u);
}

// A whole run first asks for a grant, then uploads each picture with the item at the same
// position.
TEST_F(AUpload, WholeRunUploadsEachPictureWithItsItem)
{
    fake->on("/content/upload/require", grant({ param("/a", pairs("1")), param("/b", pairs("2")) }));
    fake->on("/up", Json { { "code", 200 } });
    servicetest::Outcome<std::vector<std::string>> out;
    ServicesUpload::upLoadImages(
        { kPng, kJpg }, "article",
        [&](ServicesUpload::Items items, ServicesUpload::Answers answers) {
            std::vector<std::string> paths;
            for (const auto& i : items)
                paths.push_back(i->path.value_or(""));
            EXPECT_EQ(answers.size(), 2u);
            out.success()(paths);
        },
        out.failure());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(out.sequence(), "success");
    EXPECT_EQ(out.values[0], (std::vector<std::string> { "/a", "/b" }));
    // One grant request plus one upload per picture, recorded in picture order.
    ASSERT_EQ(fake->requests().size(), 3u);
    // The picture count is sent as the string "2", not a number.
    EXPECT_EQ(fake->requests()[0].json["b"]["count"], "2");
    // fields[0] is the policy and fields[1] the signature, because the names sort that way. The
    // first upload carries kPng with item one's P1, the second carries kJpg with item two's S2.
    EXPECT_EQ(fake->requests()[1].fields[0].value, "P1");
    EXPECT_EQ(fake->requests()[1].files[0].data, kPng);
    EXPECT_EQ(fake->requests()[2].fields[1].value, "S2");
    EXPECT_EQ(fake->requests()[2].files[0].data, kJpg);
}

TEST_F(AUpload, WholeRunFailures)
{
    struct Case {
        const char* name;
        Json grant;
        FakeReply store;
        std::size_t requests; // grant and uploads sent
        // The code the failure must carry: the grant's status, the store's own code, a transport
        // code, or 0.
        long code;
    };
    const Json two = grant({ param("/a", pairs("1")), param("/b", pairs("2")) });
    // The first three cases stop after the grant (one request). The store cases stop after the
    // first upload (two requests), so a failed picture ends the run. An HTTP 502 from the store is
    // reported as -1011, not 502.
    const Case cases[] = {
        { "refused grant", grant({}, 403), FakeReply::json({ { "code", 200 } }), 1, 403 },
        { "grant too short", grant({ param("/a", pairs("1")) }), FakeReply::json({ { "code", 200 } }), 1, 0 },
        { "grant without form data", grant({ param("/a", Json()), param("/b", Json()) }),
          FakeReply::json({ { "code", 200 } }), 1, 0 },
        { "store refuses the first picture", two, FakeReply::json({ { "code", 500 }, { "message", "bad" } }), 2, 500 },
        { "store unreachable", two, FakeReply::error(-1004), 2, -1004 },
        { "store answers an HTTP error", two, FakeReply::json(Json::object(), 502), 2, -1011 },
    };
    for (const auto& c : cases) {
        fake->clearRequests();
        fake->on("/content/upload/require", c.grant);
        FakeReply store = c.store;
        // The handler captures its own copy of the reply and returns it for every upload.
        fake->on("/up", [store](const HttpRequest&) { return store; });
        servicetest::Outcome<int> out;
        ServicesUpload::upLoadImages({ kPng, kPng }, "article", [&](auto, auto) { out.success()(0); }, out.failure());
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(out.sequence(), "failure") << c.name;
        EXPECT_EQ(out.errors[0].code, c.code) << c.name;
        EXPECT_EQ(fake->requests().size(), c.requests) << c.name;
    }

    // With no pictures the run succeeds with zero items and sends nothing, not even the grant
    // request.
    fake->clearRequests();
    servicetest::Outcome<int> none;
    ServicesUpload::upLoadImages({}, "user", [&](auto items, auto) { none.success()(static_cast<int>(items.size())); },
                                 none.failure());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(none.sequence(), "success");
    EXPECT_TRUE(fake->requests().empty());
}

} // namespace
