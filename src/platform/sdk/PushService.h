#pragma once
// The push service's client library and the device's remote-notification registration.
//  - startSdk(app id, app key, app secret, delegate): the client id (made once per install
//    and kept in push.json in the data folder) is reported to the delegate on the run loop.
//  - installRegistrar(): answers Application::registerForRemoteNotifications with a device
//    token (32 bytes made once and kept), handed to the application delegate's did-register
//    callback.
//  - deliverRemoteNotification(payload): hands a payload to the application delegate as a
//    remote notification (tests, the desktop's push channel).
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include <memory>
#include <string>

class PushServiceDelegate {
public:
    virtual ~PushServiceDelegate() = default;
    virtual void pushServiceDidRegisterClient(const std::string& clientId) {}
    virtual void pushServiceDidOccurError(const Error& error) {}
};

class PushService {
public:
    static void startSdk(const std::string& appId, const std::string& appKey, const std::string& appSecret,
                         std::weak_ptr<PushServiceDelegate> delegate);
    static bool isStarted();
    static std::string clientId();               // made on first use, kept across launches
    static void registerDeviceToken(const std::string& hexToken);
    static const std::string& registeredDeviceToken();

    // The device side of remote notifications.
    static void installRegistrar();              // answers registrations with the kept token
    static std::string deviceTokenBytes();       // 32 bytes, made once, kept
    static void deliverRemoteNotification(const Json& payload);

    // The desktop's push channel: every `interval` seconds asks the dev server
    // (GET "http://<ticket host>:10080/dev/push?after=<last seen>") for pushes sent since the
    // channel opened and delivers each as a remote notification. Opened by the process entry.
    static void startDevChannel(double interval = 3);
    static void stopDevChannel();

    static void resetForTesting();
};
