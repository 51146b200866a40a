/*
 * Implements the camera layer over a swappable CameraBackend, which lives in a function-local
 * static and defaults to FolderCameraBackend. The folder backend treats picture files as frames:
 * start polls on the main run loop every 0.5 s, and poll delivers files whose modification time
 * changed. A CaptureSession with at least one input starts the backend in startRunning. Each frame
 * is stored and handed to the frame observers at once, then posted to the main run loop for the
 * metadata outputs, which run QR detection and tell their delegates. Alive flags (a
 * shared_ptr<bool> watched through weak_ptr) keep queued callbacks from touching a destroyed
 * session or backend.
 */
#include "Camera.h"

#include "QRCodeDetector.h"
#include "platform/foundation/RunLoop.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>

namespace {
std::shared_ptr<CameraBackend>& currentBackend()
{
    // The default backend is created on first use.
    static std::shared_ptr<CameraBackend> backend = std::make_shared<FolderCameraBackend>();
    return backend;
}

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the image, so rotated photos arrive upright.
    reader.setAutoTransform(true);
    return reader.read();
}

bool isPictureName(const QString& name)
{
    // The match ignores case, so "PHOTO.JPG" counts.
    const QString lower = name.toLower();
    for (const char* ext : { ".png", ".jpg", ".jpeg", ".bmp", ".gif", ".webp" })
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}
} // namespace

// ---- FolderCameraBackend

FolderCameraBackend::FolderCameraBackend(std::string path) : _path(std::move(path)) {}

std::string FolderCameraBackend::path() const
{
    if (!_path.empty())
        return _path;
    // An explicit path wins. Otherwise the variable is read on each call, so a change takes effect
    // on the next look.
    const char* env = std::getenv("ZENTIQ_CAMERA_DIR");
    return env ? env : "";
}

bool FolderCameraBackend::hasCamera() const
{
    const std::string p = path();
    // No path, or a path that does not exist, means no camera.
    return !p.empty() && QFileInfo::exists(QString::fromStdString(p));
}

CameraAuthorizationStatus FolderCameraBackend::authorizationStatus() const
{
    return CameraAuthorizationStatus::Authorized;
}

std::vector<std::string> FolderCameraBackend::pictureFiles() const
{
    std::vector<std::string> files;
    const QString p = QString::fromStdString(path());
    QFileInfo info(p);
    // A single file is used as is, without the extension check.
    if (info.isFile()) {
        files.push_back(p.toStdString());
    } else if (info.isDir()) {
        QDir dir(p);
        // QDir::Time sorts newest first, and Reversed turns that into oldest first.
        const auto entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Time | QDir::Reversed);
        for (const auto& e : entries)
            if (isPictureName(e.fileName()))
                files.push_back(e.absoluteFilePath().toStdString());
    }
    return files;
}

void FolderCameraBackend::poll()
{
    for (const auto& file : pictureFiles()) {
        const std::int64_t stamp = QFileInfo(QString::fromStdString(file)).lastModified().toMSecsSinceEpoch();
        auto it = std::find_if(_seen.begin(), _seen.end(), [&](const auto& s) { return s.first == file; });
        // An unchanged stamp is skipped. Example: a file recorded at 1000 and still at 1000 is
        // skipped; rewritten to 2000, it is updated and delivered again.
        if (it != _seen.end() && it->second == stamp)
            continue;
        // The stamp is recorded before the read, so a file that fails to decode is not retried
        // until it changes again.
        if (it != _seen.end())
            it->second = stamp;
        else
            _seen.emplace_back(file, stamp);
        const QImage frame = readPicture(QString::fromStdString(file));
        if (!frame.isNull() && _onFrame)
            _onFrame(frame);
    }
}

void FolderCameraBackend::start(std::function<void(const QImage&)> onFrame)
{
    // Cancels any earlier loop first, so only one timer chain runs.
    stop();
    _onFrame = std::move(onFrame);
    // With _seen cleared, every existing picture becomes a frame on the first look after start.
    _seen.clear();
    std::weak_ptr<bool> alive = _alive;
    // A recurring look at the folder; the first one right away.
    auto holder = std::make_shared<std::function<void()>>();
    *holder = [this, alive, weakHolder = std::weak_ptr<std::function<void()>>(holder)] {
        // The backend's alive flag expires with the backend, so a call still queued does not use
        // this.
        if (alive.expired() || !_onFrame)
            return;
        poll();
        if (auto next = weakHolder.lock(); next && _onFrame)
            _timer = RunLoop::main().after(0.5, [next] { (*next)(); });
    };
    _tick = holder;
    _timer = RunLoop::main().after(0, [holder] { (*holder)(); });
}

void FolderCameraBackend::stop()
{
    // Clearing the callback makes any tick already queued return at once.
    _onFrame = nullptr;
    if (_timer)
        RunLoop::main().cancel(_timer);
    _timer = 0;
    _tick.reset();
}

std::optional<QImage> FolderCameraBackend::capturePhoto()
{
    auto files = pictureFiles();
    // Tries the newest file first and skips unreadable ones; if the newest is corrupt, the next
    // older one is returned.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        QImage image = readPicture(QString::fromStdString(*it));
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

// ---- Camera

void Camera::setBackend(std::shared_ptr<CameraBackend> backend)
{
    // Null restores a fresh folder backend, so backend() never returns null.
    currentBackend() = backend ? std::move(backend) : std::make_shared<FolderCameraBackend>();
}

std::shared_ptr<CameraBackend> Camera::backend() { return currentBackend(); }

CameraAuthorizationStatus Camera::authorizationStatus() { return backend()->authorizationStatus(); }

// ---- CaptureDevice

std::shared_ptr<CaptureDevice> CaptureDevice::defaultVideoDevice()
{
    if (!Camera::backend()->hasCamera())
        return nullptr;
    // The one device is always reported as the back camera.
    return std::make_shared<CaptureDevice>(CaptureDevicePosition::Back);
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::videoDevices()
{
    std::vector<std::shared_ptr<CaptureDevice>> devices;
    auto backend = Camera::backend();
    if (backend->hasCamera())
        devices.push_back(std::make_shared<CaptureDevice>(CaptureDevicePosition::Back));
    if (backend->hasFrontCamera())
        devices.push_back(std::make_shared<CaptureDevice>(CaptureDevicePosition::Front));
    return devices;
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::create(const std::shared_ptr<CaptureDevice>& device, Error* error)
{
    auto status = Camera::authorizationStatus();
    // Only a null device, Denied or Restricted refuse; NotDetermined is let through.
    if (!device || status == CameraAuthorizationStatus::Denied || status == CameraAuthorizationStatus::Restricted) {
        if (error)
            *error = Error { "AVFoundationErrorDomain", -11852, "无法使用相机" };
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(device);
}

// ---- CaptureMetadataOutput

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const
{
    // Needs both a session and at least one input.
    if (_session && !_session->inputs().empty())
        return { kMetadataObjectTypeQRCode };
    return {};
}

void CaptureMetadataOutput::process(const QImage& frame)
{
    // The output does nothing unless the QR type was requested through setMetadataObjectTypes.
    if (std::find(_types.begin(), _types.end(), kMetadataObjectTypeQRCode) == _types.end())
        return;
    std::vector<MetadataObject> objects;
    for (auto& feature : QRCodeDetector::featuresInImage(frame))
        objects.push_back({ kMetadataObjectTypeQRCode, std::move(feature.messageString) });
    // The delegate is not called for frames without codes.
    if (objects.empty())
        return;
    // The delegate is held weakly; once it is gone, results are dropped.
    auto delegate = _delegate.lock();
    if (!delegate)
        return;
    delegate->captureOutputDidOutputMetadataObjects(*this, objects);
}

// ---- CaptureSession

CaptureSession::~CaptureSession()
{
    *_alive = false;
    // Stops the backend only if this session started it.
    if (_running && _backend)
        _backend->stop();
    // Outputs can outlive the session; clearing their back pointer stops
    // availableMetadataObjectTypes from reading a dead session.
    for (auto& output : _outputs)
        output->_session = nullptr;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const
{
    // Null or duplicate inputs are refused.
    return input && std::find(_inputs.begin(), _inputs.end(), input) == _inputs.end();
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input)
{
    if (canAddInput(input))
        _inputs.push_back(input);
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input)
{
    _inputs.erase(std::remove(_inputs.begin(), _inputs.end(), input), _inputs.end());
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureMetadataOutput>& output)
{
    // Null or duplicate outputs are ignored; each kept output gets a raw pointer back to this
    // session.
    if (!output || std::find(_outputs.begin(), _outputs.end(), output) != _outputs.end())
        return;
    output->_session = this;
    _outputs.push_back(output);
}

void CaptureSession::startRunning()
{
    if (_running)
        return;
    // Marked running even without inputs. An input added later does not start the backend until
    // stopRunning and startRunning run again, because of the early return above.
    _running = true;
    // A session without a camera input runs but sees nothing.
    if (_inputs.empty())
        return;
    // Keeps the backend current at start; a later Camera::setBackend does not reach this session
    // until it restarts.
    _backend = Camera::backend();
    std::weak_ptr<bool> alive = _alive;
    // Frames that arrive after the session is destroyed are dropped.
    _backend->start([this, alive](const QImage& frame) {
        if (!alive.expired())
            frameArrived(frame);
    });
}

void CaptureSession::stopRunning()
{
    if (!_running)
        return;
    _running = false;
    if (_backend)
        _backend->stop();
    _backend.reset();
}

std::uint64_t CaptureSession::addFrameObserver(FrameObserver observer)
{
    _observers.emplace_back(_nextObserver, std::move(observer));
    // Ids start at 1 and only grow; removing an unknown id does nothing.
    return _nextObserver++;
}

void CaptureSession::removeFrameObserver(std::uint64_t id)
{
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [id](const auto& o) { return o.first == id; }),
                     _observers.end());
}

void CaptureSession::frameArrived(const QImage& frame)
{
    if (!_running)
        return;
    _frame = frame;
    // Iterates over a copy, so an observer may add or remove observers during the call.
    auto observers = _observers;
    for (auto& [id, observer] : observers)
        observer(frame);
    // Metadata goes to the delegates on the main queue, after the frame is shown.
    std::weak_ptr<bool> alive = _alive;
    // Outputs are copied now; an output added after this frame does not get it.
    auto outputs = _outputs;
    RunLoop::main().post([this, alive, outputs, frame] {
        // A frame posted before stopRunning or destruction is dropped when it runs.
        if (alive.expired() || !_running)
            return;
        for (auto& output : outputs)
            output->process(frame);
    });
}
