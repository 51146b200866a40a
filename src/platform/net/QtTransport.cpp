// The real transport on Qt Network: one QNetworkAccessManager for the process, living on the
// main thread.
#include "HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <map>
#include <set>

namespace {

long codeFor(QNetworkReply::NetworkError error, bool cancelledByUs)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        // Qt reports its own transfer time-out as a cancel; only ours is a cancel.
        return cancelledByUs ? -999 : -1001;
    case QNetworkReply::TimeoutError:
        return -1001;
    case QNetworkReply::HostNotFoundError:
        return -1003;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return -1004;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return -1009;
    case QNetworkReply::SslHandshakeFailedError:
        return -1200;
    case QNetworkReply::ProtocolUnknownError:
        return -1002;
    default:
        return -1005; // the connection broke off
    }
}

class QtTransport final : public HttpTransport {
public:
    std::uint64_t start(const HttpRequest& request, Completion completion) override
    {
        auto id = _nextId++;
        QNetworkRequest r(QUrl(QString::fromStdString(request.url)));
        for (const auto& [name, value] : request.headers)
            r.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        auto contentType = request.contentTypeHeader();
        if (!contentType.empty())
            r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(contentType));
        // A stalled transfer ends here too; the client's own timer normally ends it first.
        if (request.timeout > 0)
            r.setTransferTimeout(static_cast<int>(request.timeout * 1000) + 1000);

        QNetworkReply* reply = nullptr;
        if (request.method == "GET")
            reply = manager()->get(r);
        else
            reply = manager()->sendCustomRequest(r, QByteArray::fromStdString(request.method),
                                                 QByteArray::fromStdString(request.bodyBytes()));
        _replies[id] = reply;
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, id, reply, completion = std::move(completion)] {
            bool ours = _cancelled.erase(id) > 0;
            _replies.erase(id);
            TransportResult result;
            auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Errors below 200 are the connection's own (it broke off mid-body, say); from 200 on
            // Qt only names the HTTP status.
            bool connectionFailed = reply->error() != QNetworkReply::NoError && reply->error() < 200;
            if (status.isValid() && !ours && !connectionFailed) {
                // An HTTP answer of any status is a response; the client judges the status.
                result.response.status = status.toInt();
                for (const auto& [name, value] : reply->rawHeaderPairs()) {
                    auto key = name.toLower().toStdString();
                    auto& slot = result.response.headers[key];
                    slot = slot.empty() ? value.toStdString() : slot + ", " + value.toStdString();
                }
                auto body = reply->readAll();
                result.response.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
            } else {
                result.errorCode = codeFor(reply->error(), ours);
            }
            reply->deleteLater();
            completion(std::move(result));
        });
        return id;
    }

    void cancel(std::uint64_t id) override
    {
        auto it = _replies.find(id);
        if (it == _replies.end() || !it->second)
            return;
        _cancelled.insert(id);
        QPointer<QNetworkReply> reply = it->second;
        reply->abort(); // emits finished
    }

private:
    QNetworkAccessManager* manager()
    {
        if (!_manager)
            _manager = new QNetworkAccessManager(QCoreApplication::instance());
        return _manager;
    }

    QPointer<QNetworkAccessManager> _manager;
    std::map<std::uint64_t, QPointer<QNetworkReply>> _replies;
    std::set<std::uint64_t> _cancelled;
    std::uint64_t _nextId = 1;
};

} // namespace

std::shared_ptr<HttpTransport> makeQtTransport()
{
    static std::shared_ptr<HttpTransport> transport = std::make_shared<QtTransport>();
    return transport;
}
