/*
 * Keeps the push state for the whole process in file-local globals: the started flag, the
 * registered token and the delegate. The client id and the device token are random hex values made
 * once and kept in push.json, and the file is read again on every request for them. startSdk
 * answers its delegate later on the main run loop, never during the call. The desktop channel
 * polls an HTTP endpoint with a sequence cursor: the first answer only sets a baseline, and a
 * generation counter drops answers from a channel that has since been stopped.
 */
#include "PushService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cstdlib>
#include <optional>

namespace {
bool gPushStarted = false;
std::string gToken;
std::weak_ptr<PushServiceDelegate> gDelegate;

std::string storePath() { return QDir(QString::fromStdString(Paths::dataHome())).filePath("push.json").toStdString(); }

// A missing or unreadable file, or JSON that is not an object, yields an empty object, so callers
// can always index the result.
Json readStore()
{
    QFile file(QString::fromStdString(storePath()));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    auto value = json::parse(file.readAll().toStdString());
    return value && value->is_object() ? *value : Json::object();
}

// QSaveFile replaces the file only on commit, so a failed write leaves the old store in place. The
// file is limited to owner read/write only after a successful commit; an open failure drops the
// write silently.
void writeStore(const Json& store)
{
    QSaveFile file(QString::fromStdString(storePath()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string text = json::dump(store);
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (file.commit())
        QFile::setPermissions(QString::fromStdString(storePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::string randomHex(int bytes)
{
    // Hex doubles the length: 16 bytes give 32 characters.
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return raw.toHex().toStdString();
}

// A value made once and kept in the store under `key`.
std::string kept(const char* key, int bytes)
{
    Json store = readStore();
    // A stored value is reused only if it is a string of exactly twice `bytes` characters (32 for
    // clientId). Anything else is replaced and the whole store is written back.
    if (auto* v = json::find(store, key); v && v->is_string() && v->get<std::string>().size() == static_cast<size_t>(bytes * 2))
        return v->get<std::string>();
    std::string value = randomHex(bytes);
    store[key] = value;
    writeStore(store);
    return value;
}
} // namespace

void PushService::startSdk(const std::string& appId, const std::string& appKey, const std::string& appSecret,
                           std::weak_ptr<PushServiceDelegate> delegate)
{
    gDelegate = delegate;
    // The delegate is stored even when the credentials are incomplete. The error is posted, so the
    // delegate sees it only after startSdk returns.
    if (appId.empty() || appKey.empty() || appSecret.empty()) {
        gPushStarted = false;
        RunLoop::main().post([delegate] {
            if (auto d = delegate.lock())
                d->pushServiceDidOccurError(Error { "PushServiceErrorDomain", 1, "推送服务的应用凭据不完整" });
        });
        return;
    }
    gPushStarted = true;
    // The service registers the client with its server first; the id follows a moment later.
    RunLoop::main().after(0.1, [delegate] {
        if (auto d = delegate.lock())
            d->pushServiceDidRegisterClient(clientId());
    });
}

bool PushService::isStarted() { return gPushStarted; }

std::string PushService::clientId() { return kept("clientId", 16); }

void PushService::registerDeviceToken(const std::string& hexToken) { gToken = hexToken; }

const std::string& PushService::registeredDeviceToken() { return gToken; }

// The kept token is 64 hex characters; fromHex turns it back into 32 raw bytes.
std::string PushService::deviceTokenBytes()
{
    return QByteArray::fromHex(QByteArray::fromStdString(kept("deviceToken", 32))).toStdString();
}

void PushService::installRegistrar()
{
    // The failure callback is ignored, so every registration succeeds, answered on a later
    // run-loop turn.
    Application::shared().setRemoteNotificationRegistrar([](std::function<void(std::string)> ok, std::function<void(Error)>) {
        RunLoop::main().post([ok] { ok(deviceTokenBytes()); });
    });
}

void PushService::deliverRemoteNotification(const Json& payload)
{
    // Posting makes delivery happen after the caller returns; the payload is captured by copy.
    RunLoop::main().post([payload] { Application::shared().receiveRemoteNotification(payload); });
}

namespace {
struct DevChannel {
    std::shared_ptr<Timer> timer;
    std::optional<std::int64_t> lastSeq; // none until the first answer sets the baseline
    // Keeps at most one request outstanding; timer ticks that come while one is open do nothing.
    bool inFlight = false;
};
DevChannel gChannel;
int gChannelGeneration = 0; // answers of a closed channel are dropped

std::string devPushURL()
{
    const char* host = std::getenv("ZENTIQ_TICKET_HOST");
    // Before the baseline is set the cursor is 0, so the first request asks for every push the
    // server holds.
    return std::string("http://") + (host && *host ? host : "127.0.0.1") + ":10080/dev/push?after="
        + std::to_string(gChannel.lastSeq.value_or(0));
}

void pollDevChannel()
{
    if (gChannel.inFlight)
        return;
    gChannel.inFlight = true;
    const int generation = gChannelGeneration;
    HttpClient::shared().get(
        devPushURL(),
        [generation](const std::shared_ptr<HttpTask>&, const HttpResponse& response) {
            // A stale answer must not touch inFlight, because stopDevChannel has already reset it
            // and a newer request may be open.
            if (generation != gChannelGeneration)
                return;
            gChannel.inFlight = false;
            const Json* pushes = json::find(response.json, "pushes");
            // A malformed answer clears inFlight but leaves lastSeq unset, so the next poll tries
            // the baseline again.
            if (!pushes || !pushes->is_array())
                return;
            // Example: with no baseline, seqs 4 and 5 arrive, nothing is delivered and last
            // becomes 5. The next poll asks after=5, and seq 6 is delivered.
            const bool baseline = !gChannel.lastSeq;
            std::int64_t last = gChannel.lastSeq.value_or(0);
            for (const auto& entry : *pushes) {
                const Json* seq = json::find(entry, "seq");
                const Json* payload = json::find(entry, "payload");
                // Seqs at or below the cursor are skipped, which drops repeats and out-of-order
                // entries. An entry with a non-object payload still moves the cursor.
                if (!seq || !seq->is_number_integer() || seq->get<std::int64_t>() <= last)
                    continue;
                last = seq->get<std::int64_t>();
                // Pushes sent before the channel opened are not delivered.
                if (!baseline && payload && payload->is_object())
                    PushService::deliverRemoteNotification(*payload);
            }
            gChannel.lastSeq = last;
        },
        [generation](const std::shared_ptr<HttpTask>&, const Error&) {
            // On error the cursor is unchanged, so the next tick asks for the same range again.
            if (generation == gChannelGeneration)
                gChannel.inFlight = false;
        });
}
} // namespace

void PushService::startDevChannel(double interval)
{
    // Stopping first clears the baseline and bumps the generation, so a restart skips old pushes
    // and ignores old answers.
    stopDevChannel();
    // Polls at once instead of waiting a full interval.
    pollDevChannel();
    gChannel.timer = Timer::scheduled(interval, true, [](Timer&) { pollDevChannel(); });
}

void PushService::stopDevChannel()
{
    if (gChannel.timer)
        gChannel.timer->invalidate();
    gChannel = DevChannel {};
    ++gChannelGeneration;
}

void PushService::resetForTesting()
{
    // push.json is not touched, so the client id and the device token survive a reset.
    stopDevChannel();
    gPushStarted = false;
    gToken.clear();
    gDelegate.reset();
}
