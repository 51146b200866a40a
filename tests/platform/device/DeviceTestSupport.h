/*
 * StandInTest gives each test fresh objects. SetUp resets the Application, the external apps, the
 * SDKs and the system services, then installs a recording delegate, a test app host, a fake
 * transport, a test camera and a test location provider, and roots the assets library in the
 * test's data folder. TearDown first drains the run loop and then clears the backends it set. The
 * free helpers build pictures for those objects: QR codes, several pictures composed into one
 * frame, flat colours, and paths inside the data folder.
 */
#pragma once
// Shared by the device and library stand-in tests: a fixture that gives every test fresh
// stand-ins (a test host of other apps, a library folder in the test's data folder, a fake
// HTTP transport) and QR pictures made with ZXing's writer.
#define ZX_USE_UTF8 1
#include "platform/device/Camera.h"
#include "platform/device/Location.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Application.h"
#include "../../support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

namespace devtest {

// A QR code of `text` as a white-bordered picture of `side` pixels.
inline QImage qrImage(const std::string& text, int side = 240)
{
    // A margin of 4 modules gives the white quiet zone a QR reader needs; UTF-8 keeps Chinese text
    // such as cinema names decodable.
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(4);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    // The std::string is read as UTF-8 by QString and passed on as a wide string, so non-ASCII
    // characters keep their meaning.
    const ZXing::BitMatrix matrix = writer.encode(QString::fromStdString(text).toStdWString(), side, side);
    // The picture takes the matrix's own size, which can differ from side; each bit becomes one
    // black or white pixel.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Pictures side by side (or stacked) on white, as one frame.
inline QImage compose(const std::vector<QImage>& parts, bool vertical = false)
{
    // For example, two 240×240 parts side by side give w = 240+20+240+20 = 520 and h = 240, so the
    // frame is 540×260; the parts are drawn at x 10 and 270, each 10 pixels from the top.
    int w = 0, h = 0;
    for (const auto& p : parts) {
        w = vertical ? std::max(w, p.width()) : w + p.width() + 20;
        h = vertical ? h + p.height() + 20 : std::max(h, p.height());
    }
    // With no parts the result is a blank 20×20 white frame.
    QImage out(w + 20, h + 20, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    int offset = 10;
    for (const auto& p : parts) {
        painter.drawImage(vertical ? QPoint(10, offset) : QPoint(offset, 10), p);
        offset += (vertical ? p.height() : p.width()) + 20;
    }
    return out;
}

// A plain coloured picture (library photos).
inline QImage photo(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline std::string path(const std::string& relative) { return QDir(QString::fromStdString(zqtest::dataHome())).filePath(QString::fromStdString(relative)).toStdString(); }

// An application delegate that records the callbacks of other apps and the push device.
class RecordingAppDelegate : public ApplicationDelegate {
public:
    // Records every URL, then answers with onURL's result, or true when no handler is set.
    bool applicationOpenURL(Application&, const std::string& url, const std::string&, const Json&) override
    {
        urls.push_back(url);
        return onURL ? onURL(url) : true;
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token) override
    {
        tokens.push_back(token);
    }
    void applicationDidReceiveRemoteNotification(Application&, const Json& userInfo) override { notifications.push_back(userInfo); }

    std::function<bool(const std::string&)> onURL;
    std::vector<std::string> urls;
    std::vector<std::string> tokens;
    std::vector<Json> notifications;
};

class StandInTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application::shared().resetForTesting();
        app = std::make_shared<RecordingAppDelegate>();
        Application::shared().setDelegate(app);
        apps = std::make_shared<TestAppHost>();
        ExternalApps::resetForTesting();
        ExternalApps::setHost(apps);
        transport = std::make_shared<FakeTransport>();
        HttpClient::shared().setTransport(transport);
        AssetsLibrary::setRootForTesting(path("Photos"));
        // Clearing any forced status lets each test start from the library's own answer;
        // ImagePickerTest forces Denied after this.
        AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
        Analytics::resetForTesting();
        PushService::resetForTesting();
        WeChatApi::resetForTesting();
        WeiboSDK::resetForTesting();
        QQApiInterface::resetForTesting();
        TencentOAuth::resetForTesting();
        AlipaySDK::defaultService().resetForTesting();
        Maps::resetForTesting();
        SystemURLHandlers::resetForTesting();
        Pasteboard::general().resetForTesting();
        camera = std::make_shared<TestCamera>();
        Camera::setBackend(camera);
        location = std::make_shared<TestLocationProvider>();
        LocationManager::setProvider(location);
    }
    void TearDown() override
    {
        // Queued work runs before the backends are removed, so callbacks still pending from the
        // test reach the objects they were queued for.
        RunLoop::main().runUntilIdle();
        ExternalApps::resetForTesting();
        Camera::setBackend(nullptr);
        LocationManager::setProvider(nullptr);
        AssetsLibrary::setRootForTesting(std::nullopt);
        AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
        Application::shared().resetForTesting();
    }

    // Lets everything due run, including answers that arrive a little later.
    void settle(double seconds = 1) { RunLoop::main().advance(seconds); }

    std::shared_ptr<RecordingAppDelegate> app;
    std::shared_ptr<TestAppHost> apps;
    std::shared_ptr<FakeTransport> transport;
    std::shared_ptr<TestCamera> camera;
    std::shared_ptr<TestLocationProvider> location;
};

} // namespace devtest
