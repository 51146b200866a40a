/*
 * Scans QR codes from the camera or from a photo chosen in the library. The controller builds the
 * capture device, input, metadata output, session and preview, and limits the output to QR codes
 * when that type is offered. CodeScanView computes a square scan area, shades the screen around it
 * and passes the square back to the controller, which positions and starts the scan line. Scanning
 * starts when the screen appears and stops when it disappears, and a repeating 2-second timer
 * restarts the line. A detected code, or the first QR feature in a picked image, stops scanning
 * and goes through deliver to the completion block and the delegate.
 */
#include "CodeScanViewController.h"

#include "platform/device/QRCodeDetector.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {
// Green used for the caption and the photo button's title.
const Color kGreen = Color::rgb(81, 177, 34);
}

// ---- Camera area ----

CodeScanView::CodeScanView(const Rect& frame) : View(frame)
{
    // Outlines the scan square. It is half transparent and lets touches through.
    _overlay = View::create();
    _overlay->setBorderColor(Color::lightGray());
    _overlay->setBorderWidth(1);
    _overlay->setAlpha(0.5);
    _overlay->setUserInteractionEnabled(false);
}

// When the view is taller than wide, the side is width − 100, at x + 50. For 375 × 667 the side is
// 275 and y = 50 + 196 − 111.17 + 15 ≈ 149.83. Otherwise the side is height − 100, at x + 100 and
// y + 65.
Rect CodeScanView::scanSquare(const Rect& b)
{
    const double w = b.width();
    const double h = b.height();
    const double insetW = w - 100;
    const double insetH = h - 100;
    if (insetH > insetW) {
        const double m = w - 100;
        return Rect(b.x() + 50, b.y() + 50 + (h - m) / 2 - h / 6 + 15, m, m);
    }
    const double m = h - 100;
    return Rect(b.x() + 100, b.y() + 65, m, m);
}

void CodeScanView::layoutSubviews()
{
    // The square must be stored before the delegate call, because scanAnimate reads it back
    // through innerViewRect().
    const Rect square = scanSquare(bounds());
    _innerViewRect = square;
    if (auto d = delegate())
        d->loadViewWithScanRect(square);

    _overlay->setFrame(square);
    // The bands are laid afresh each time, replacing the earlier ones.
    for (auto& band : _bands)
        band->removeFromSuperview();
    _bands.clear();
    // The bands use screen size, not the view's bounds. For the 375 × 667 square they are: the top
    // band 0 to 149.83; left and right 50-point strips (0–50 and 325–375) from the square's top
    // downward; and a bottom band from x 50 to 325, starting at 424.83.
    const Rect screen = Screen::main().bounds();
    const double W = screen.width();
    const double H = screen.height();
    for (const Rect& r : {Rect(0, 0, W, square.y()), Rect(0, square.y(), 50, H), Rect(W - 50, square.y(), 50, H),
                          Rect(50, square.maxY(), W - 100, H - square.maxY())}) {
        auto band = View::create(r);
        band->setBackgroundColor(Color(0, 0, 0, 0.5));
        band->setUserInteractionEnabled(false);
        addSubview(band);
        _bands.push_back(band);
    }
    // Added after the bands on each pass, so the outline is laid over them.
    addSubview(_overlay);
}

// ---- Screen ----

std::shared_ptr<CodeScanViewController> CodeScanViewController::create()
{
    // This factory fixes the cancel title. The other one takes a title and loads no beep.
    auto vc = std::make_shared<CodeScanViewController>();
    // Loaded but only played when a completion block is set, which no caller does.
    if (auto path = Resources::pathFor("beep", "wav"))
        vc->_beepPlayer = AudioPlayer::createWithContentsOfFile(*path);
    vc->initWithCancelButtonTitle("Cancel");
    return vc;
}

std::shared_ptr<CodeScanViewController> CodeScanViewController::readerWithCancelButtonTitle(const std::string& cancelTitle)
{
    auto vc = std::make_shared<CodeScanViewController>();
    vc->initWithCancelButtonTitle(cancelTitle);
    return vc;
}

// Stops the timer and the session even if the screen is released without disappearing first.
CodeScanViewController::~CodeScanViewController()
{
    if (_timerScan)
        _timerScan->invalidate();
    if (_session && _session->isRunning())
        _session->stopRunning();
}

// Builds a throwaway session only to ask whether QR codes are among the output's types. It answers
// false when there is no camera or the input cannot be created.
bool CodeScanViewController::isAvailable()
{
    auto device = CaptureDevice::defaultVideoDevice();
    if (!device)
        return false;
    Error error;
    auto input = CaptureDeviceInput::create(device, &error);
    if (!input)
        return false;
    auto session = CaptureSession::create();
    auto output = CaptureMetadataOutput::create();
    session->addInput(input);
    session->addOutput(output);
    auto types = output->availableMetadataObjectTypes();
    return std::find(types.begin(), types.end(), kMetadataObjectTypeQRCode) != types.end();
}

// Order matters: the capture objects exist before they are configured, and the camera view exists
// before the preview is inserted at index 0, beneath the bands and the outline.
void CodeScanViewController::initWithCancelButtonTitle(const std::string& cancelTitle)
{
    view()->setBackgroundColor(Color::black());
    setupAVComponents();
    configureDefaultComponents();
    setupUIComponentsWithCancelButtonTitle(cancelTitle);
    setupAutoLayoutConstraints();
    if (_previewLayer)
        _cameraView->insertSubview(_previewLayer, 0);
}

void CodeScanViewController::setupAVComponents()
{
    _defaultDevice = CaptureDevice::defaultVideoDevice();
    // With no camera, every capture member stays null; the later steps test _session or
    // _previewLayer first.
    if (!_defaultDevice)
        return;
    _defaultDeviceInput = CaptureDeviceInput::create(_defaultDevice);
    _metadataOutput = CaptureMetadataOutput::create();
    _session = CaptureSession::create();
    // Sized to the view at this point; viewWillLayoutSubviews keeps it matched afterwards.
    _previewLayer = CaptureVideoPreviewView::create(_session, Rect(0, 0, view()->width(), view()->height()));
    // If several front cameras are listed, the last one wins. Its input is created but not added
    // to the session.
    for (const auto& device : CaptureDevice::videoDevices())
        if (device->position() == CaptureDevicePosition::Front) {
            _frontDevice = device;
            _frontDeviceInput = CaptureDeviceInput::create(device);
        }
}

void CodeScanViewController::configureDefaultComponents()
{
    if (!_session)
        return;
    _session->addOutput(_metadataOutput);
    if (_defaultDeviceInput)
        _session->addInput(_defaultDeviceInput);
    _metadataOutput->setDelegate(std::static_pointer_cast<CaptureMetadataOutputObjectsDelegate>(self<CodeScanViewController>()));
    // Types are read after the output (and any input) joined the session. QR is set only when
    // listed; otherwise the output keeps its default types.
    auto types = _metadataOutput->availableMetadataObjectTypes();
    if (std::find(types.begin(), types.end(), kMetadataObjectTypeQRCode) != types.end())
        _metadataOutput->setMetadataObjectTypes({kMetadataObjectTypeQRCode});
    if (_previewLayer && _previewLayer->isVideoOrientationSupported())
        _previewLayer->setVideoOrientation(1); // portrait: the app does not rotate
}

void CodeScanViewController::setupUIComponentsWithCancelButtonTitle(const std::string& cancelTitle)
{
    const Rect screen = Screen::main().bounds();
    const double W = screen.width();
    const double H = screen.height();
    const double S = W - 100;
    // For 375 × 667: S = 275 and B = 176 − 104.5 = 71.5. The corner marks then fall at x 49.5 and
    // 300 and y 149.5 and 400.5, so their 25-point squares sit inside the corners of the scan
    // square (50–325 by about 149.8–424.8).
    const double B = (H - 40 - S) / 2 - (H - 40) / 6;
    // Every button action captures the controller weakly, so its own views do not keep it alive.
    std::weak_ptr<CodeScanViewController> weak = self<CodeScanViewController>();
    auto& root = view();

    _cameraView = CodeScanView::create();
    _cameraView->setClipsToBounds(true);
    _cameraView->setDelegate(std::static_pointer_cast<CodeScanViewDelegate>(self<CodeScanViewController>()));
    root->addSubview(_cameraView);

    _cancelButton = Button::create();
    _cancelButton->setHidden(true);
    _cancelButton->setTitle(cancelTitle);
    _cancelButton->setTitleColor(Color::gray(), ControlState::Highlighted);
    _cancelButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->cancelAction();
    });
    root->addSubview(_cancelButton);

    auto caption = Label::create(Rect(50, B + 40, 200, 14));
    caption->setText("二维码");
    caption->setFont(Font::boldSystemFont(14));
    caption->setTextColor(kGreen);
    root->addSubview(caption);

    _photoButton = Button::create();
    _photoButton->setTitle("照片识别二维码");
    _photoButton->setFont(Font::boldSystemFont(14));
    _photoButton->setTitleColor(kGreen);
    _photoButton->setTitleColor(kGreen.withAlpha(0.5), ControlState::Highlighted);
    // Top first, then sizeToFit for the title's width, then centering on that width, and the
    // height is fixed at 20 last.
    _photoButton->setTop(S + B + 130);
    _photoButton->sizeToFit();
    _photoButton->setCenterX(W / 2);
    _photoButton->setHeight(20);
    _photoButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->clickRightBarButton();
    });
    root->addSubview(_photoButton);

    _lblTip = Label::create(Rect(0, S + B + 90, W, 15));
    _lblTip->setText("将二维码放入框内，即可自动扫描");
    _lblTip->setFont(Font::systemFont(12));
    _lblTip->setTextColor(Color::white(1, 0.6));
    _lblTip->setTextAlignment(TextAlignment::Center);
    root->addSubview(_lblTip);

    const std::pair<const char*, Point> corners[] = {{"cor1", Point(49.5, B + 78)},
                                                     {"cor2", Point(S + 25, B + 78)},
                                                     {"cor3", Point(49.5, S + B + 54)},
                                                     {"cor4", Point(S + 25, S + B + 54)}};
    for (const auto& [name, at] : corners) {
        auto mark = ImageView::create(Rect(at.x, at.y, 25, 25));
        mark->setImage(Image::named(name));
        root->addSubview(mark);
    }

    // Its frame is set later, once the scan square is known.
    _imgLine = ImageView::create();
    _imgLine->setImage(Image::named("QRCodeScanLine"));
    root->addSubview(_imgLine);

    _backButton = Button::create(Rect(10, H - 63, 53, 53));
    _backButton->setImage(Image::named("btn_toback.png"));
    _backButton->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _backButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toBack();
    });
    root->addSubview(_backButton);
}

void CodeScanViewController::setupAutoLayoutConstraints()
{
    // The camera view fills the screen; the cancel control sits below it with no height.
    const Rect b = view()->bounds();
    _cameraView->setFrame(Rect(0, 0, b.width(), b.height()));
    _cameraView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // The width is clamped at zero when the bounds are narrower than 40.
    _cancelButton->setFrame(Rect(20, b.height(), std::max(0.0, b.width() - 40), 0));
}

void CodeScanViewController::viewWillLayoutSubviews()
{
    if (_previewLayer)
        _previewLayer->setFrame(view()->bounds());
}

// Called from the camera view's layout. The line moves to the square's top and the sweep starts.
void CodeScanViewController::loadViewWithScanRect(const Rect& innerRect)
{
    const double W = Screen::main().bounds().width();
    _imgLine->setFrame(Rect(0, innerRect.y(), W, 12));
    scanAnimate();
}

void CodeScanViewController::scanAnimate()
{
    const Rect square = _cameraView->innerViewRect();
    const double W = Screen::main().bounds().width();
    auto line = _imgLine;
    // Clearing running animations first keeps timer restarts from stacking sweeps.
    line->removeAllAnimations();
    line->setFrame(Rect(0, square.y(), W, 12));
    // With y 149.83 and side 275 the line ends at 418.83, 6 points above the bottom edge, which is
    // half of its 12-point height.
    const double end = square.y() + square.height() - 6;
    View::animate(2.0, [line, end] { line->setTop(end); });
}

void CodeScanViewController::startScanning()
{
    if (_session && !_session->isRunning())
        _session->startRunning();
    // Any earlier timer is cancelled, so at most one repeats. Its 2-second period matches the
    // sweep, so each new sweep begins as the last ends.
    if (_timerScan)
        _timerScan->invalidate();
    std::weak_ptr<CodeScanViewController> weak = self<CodeScanViewController>();
    _timerScan = Timer::scheduled(2.0, true, [weak](Timer&) {
        if (auto s = weak.lock())
            s->scanAnimate();
    });
}

void CodeScanViewController::stopScanning()
{
    if (_session && _session->isRunning())
        _session->stopRunning();
    if (_timerScan) {
        _timerScan->invalidate();
        _timerScan.reset();
    }
}

void CodeScanViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    startScanning();
}

void CodeScanViewController::viewWillDisappear(bool animated)
{
    stopScanning();
    ViewController::viewWillDisappear(animated);
}

void CodeScanViewController::setCompletionWithBlock(std::function<void(const std::optional<std::string>&)> block)
{
    _completionBlock = std::move(block);
}

// The completion block (with the beep) and the delegate can both be told. On the delegate path the
// screen is popped before readerDidScanResult runs.
void CodeScanViewController::deliver(const std::string& text)
{
    auto me = self<CodeScanViewController>(); // the pop may release the screen
    if (_completionBlock) {
        if (_beepPlayer)
            _beepPlayer->play();
        _completionBlock(text);
    }
    auto d = delegate();
    if (d && d->readerDidScanResult) {
        if (auto nav = navigationController())
            nav->popViewController(true);
        d->readerDidScanResult(*this, text);
    }
}

void CodeScanViewController::captureOutputDidOutputMetadataObjects(CaptureMetadataOutput&,
                                                                   const std::vector<MetadataObject>& objects)
{
    if (!isScanning())
        return; // a delivery that was already on its way when scanning stopped
    for (const auto& object : objects) {
        if (object.type != kMetadataObjectTypeQRCode)
            continue;
        // Only the first QR object is used. Scanning stops before delivery, so the camera and
        // timer are off by the time callers get the text.
        stopScanning();
        deliver(object.stringValue);
        return;
    }
}

void CodeScanViewController::clickRightBarButton()
{
    // The library picker allows editing, and its results come back to the two methods below.
    auto picker = ImagePickerController::create();
    picker->setSourceType(ImagePickerSourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setDelegate(std::static_pointer_cast<ImagePickerControllerDelegate>(self<CodeScanViewController>()));
    presentViewController(picker, true);
}

void CodeScanViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                const ImagePickerInfo& info)
{
    auto me = self<CodeScanViewController>();
    picker.dismissViewController(true);
    // The light status bar style is restored whether a picture was chosen or the picker was
    // cancelled.
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent, true);
    // The edited image is preferred when there is one.
    const Image& image = info.editedImage.isNull() ? info.originalImage : info.editedImage;
    auto features = QRCodeDetector::featuresInImage(image);
    // No QR code in the picture: nothing is delivered and scanning is left as it was.
    if (features.empty())
        return;
    stopScanning();
    deliver(features.front().messageString);
}

void CodeScanViewController::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismissViewController(true);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent, true);
}

// Only leaves the screen; neither the completion block nor the delegate hears of it.
void CodeScanViewController::toBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void CodeScanViewController::cancelAction()
{
    auto me = self<CodeScanViewController>();
    stopScanning();
    // Cancellation reaches the completion block as an empty optional, then the delegate's
    // readerDidCancel if one is set.
    if (_completionBlock)
        _completionBlock(std::nullopt);
    if (auto d = delegate())
        if (d->readerDidCancel)
            d->readerDidCancel(*this);
}
