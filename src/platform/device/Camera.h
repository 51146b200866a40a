#pragma once
// The camera: devices, authorization, a capture session with a QR-code metadata output, and
// still photos for the image picker. Frames come from a CameraBackend: on the desktop the
// image files of ZENTIQ_CAMERA_DIR (one file, or a folder whose new or changed pictures are
// the next frames), in tests a TestCamera the test feeds.
#include "platform/foundation/Error.h"
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class CameraAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class CaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };

inline constexpr const char* kMetadataObjectTypeQRCode = "org.iso.QRCode";

class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual bool hasCamera() const = 0;
    virtual bool hasFrontCamera() const { return false; }
    virtual CameraAuthorizationStatus authorizationStatus() const = 0;
    // Start delivering frames on the main thread until stop().
    virtual void start(std::function<void(const QImage&)> onFrame) = 0;
    virtual void stop() = 0;
    // A still photo (the picture the camera sees now); nullopt when there is none.
    virtual std::optional<QImage> capturePhoto() = 0;
};

// Desktop: pictures from ZENTIQ_CAMERA_DIR, looked at twice a second while running.
class FolderCameraBackend : public CameraBackend {
public:
    explicit FolderCameraBackend(std::string path = {}); // empty: read ZENTIQ_CAMERA_DIR
    bool hasCamera() const override;
    CameraAuthorizationStatus authorizationStatus() const override;
    void start(std::function<void(const QImage&)> onFrame) override;
    void stop() override;
    std::optional<QImage> capturePhoto() override;
    // One look at the folder: delivers every picture that is new or changed since the last
    // look (oldest first). The running backend calls it on its timer.
    void poll();

private:
    std::string path() const;
    std::vector<std::string> pictureFiles() const;
    std::string _path;
    std::function<void(const QImage&)> _onFrame;
    std::vector<std::pair<std::string, std::int64_t>> _seen; // file, modification stamp
    std::uint64_t _timer = 0;
    std::shared_ptr<std::function<void()>> _tick;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Tests: a camera whose frames and photos the test gives.
class TestCamera : public CameraBackend {
public:
    bool hasCamera() const override { return available; }
    bool hasFrontCamera() const override { return frontAvailable; }
    CameraAuthorizationStatus authorizationStatus() const override { return status; }
    void start(std::function<void(const QImage&)> onFrame) override { _onFrame = std::move(onFrame); }
    void stop() override { _onFrame = nullptr; }
    std::optional<QImage> capturePhoto() override { return photo; }
    bool isRunning() const { return static_cast<bool>(_onFrame); }
    // Hands a frame to the running session (nothing when not running).
    void feed(const QImage& frame) { if (auto f = _onFrame) f(frame); }

    bool available = true;
    bool frontAvailable = false;
    CameraAuthorizationStatus status = CameraAuthorizationStatus::Authorized;
    std::optional<QImage> photo;

private:
    std::function<void(const QImage&)> _onFrame;
};

class Camera {
public:
    static void setBackend(std::shared_ptr<CameraBackend> backend); // nullptr: the desktop one
    static std::shared_ptr<CameraBackend> backend();
    static CameraAuthorizationStatus authorizationStatus();
};

class CaptureDevice {
public:
    explicit CaptureDevice(CaptureDevicePosition position) : _position(position) {}
    static std::shared_ptr<CaptureDevice> defaultVideoDevice(); // the back camera; nullptr when none
    static std::vector<std::shared_ptr<CaptureDevice>> videoDevices();
    CaptureDevicePosition position() const { return _position; }

private:
    CaptureDevicePosition _position;
};

class CaptureDeviceInput {
public:
    // nullptr and an error when the camera cannot be used (access refused).
    static std::shared_ptr<CaptureDeviceInput> create(const std::shared_ptr<CaptureDevice>& device, Error* error = nullptr);
    const std::shared_ptr<CaptureDevice>& device() const { return _device; }
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : _device(std::move(device)) {}

private:
    std::shared_ptr<CaptureDevice> _device;
};

struct MetadataObject {
    std::string type;         // kMetadataObjectTypeQRCode
    std::string stringValue;
};

class CaptureMetadataOutput;

class CaptureMetadataOutputObjectsDelegate {
public:
    virtual ~CaptureMetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(CaptureMetadataOutput& output,
                                                       const std::vector<MetadataObject>& objects) = 0;
};

class CaptureSession;

class CaptureMetadataOutput {
public:
    static std::shared_ptr<CaptureMetadataOutput> create() { return std::make_shared<CaptureMetadataOutput>(); }
    // The QR-code type once the output is in a session that has a camera input; else empty.
    std::vector<std::string> availableMetadataObjectTypes() const;
    void setMetadataObjectTypes(std::vector<std::string> types) { _types = std::move(types); }
    const std::vector<std::string>& metadataObjectTypes() const { return _types; }
    // Objects are delivered on the main run loop.
    void setDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate) { _delegate = std::move(delegate); }

private:
    friend class CaptureSession;
    void process(const QImage& frame);
    std::vector<std::string> _types;
    std::weak_ptr<CaptureMetadataOutputObjectsDelegate> _delegate;
    CaptureSession* _session = nullptr;
};

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static std::shared_ptr<CaptureSession> create() { return std::make_shared<CaptureSession>(); }
    ~CaptureSession();

    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
    const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return _inputs; }
    void addOutput(const std::shared_ptr<CaptureMetadataOutput>& output);
    void beginConfiguration() {}
    void commitConfiguration() {}

    void startRunning();
    void stopRunning();
    bool isRunning() const { return _running; }

    // The latest frame, for the preview; observers hear of each new one.
    const QImage& currentFrame() const { return _frame; }
    using FrameObserver = std::function<void(const QImage&)>;
    std::uint64_t addFrameObserver(FrameObserver observer);
    void removeFrameObserver(std::uint64_t id);

private:
    void frameArrived(const QImage& frame);
    std::vector<std::shared_ptr<CaptureDeviceInput>> _inputs;
    std::vector<std::shared_ptr<CaptureMetadataOutput>> _outputs;
    std::shared_ptr<CameraBackend> _backend;
    bool _running = false;
    QImage _frame;
    std::vector<std::pair<std::uint64_t, FrameObserver>> _observers;
    std::uint64_t _nextObserver = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
