#pragma once
// The QR-code scan screen: the live camera picture under a dimmed frame with a square window,
// a scan line sliding down the window every 2 s, and a button that reads a QR code from a
// library photo. The first code found ends the screen: scanning stops, the screen pops itself
// and the delegate gets the text. What the text means is the caller's business.
#include "platform/device/Camera.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CodeScanViewController;

// How the screen hands back its result. Either handler may be left empty; the screen pops
// itself on a hit only when the delegate answers readerDidScanResult.
struct CodeScanDelegate {
    std::function<void(CodeScanViewController&, const std::string&)> readerDidScanResult;
    std::function<void(CodeScanViewController&)> readerDidCancel;
};

class CodeScanViewDelegate {
public:
    virtual ~CodeScanViewDelegate() = default;
    // The scan square, sent each time the camera view lays itself out. Deliberately not named
    // loadView(Rect): in the screen that implements it, that name would hide the controller's
    // own loadView().
    virtual void loadViewWithScanRect(const Rect& innerRect) = 0;
};

// The camera area: a dimmed frame around the computed scan square with a light outline.
class CodeScanView : public View {
public:
    static std::shared_ptr<CodeScanView> create(const Rect& frame = {}) { return std::make_shared<CodeScanView>(frame); }
    explicit CodeScanView(const Rect& frame = {});

    std::shared_ptr<CodeScanViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<CodeScanViewDelegate> d) { _delegate = std::move(d); }
    const Rect& innerViewRect() const { return _innerViewRect; }
    // The square for bounds of this size (upright: the window sits above the middle).
    static Rect scanSquare(const Rect& bounds);

    void layoutSubviews() override;

private:
    std::weak_ptr<CodeScanViewDelegate> _delegate;
    Rect _innerViewRect;
    std::shared_ptr<View> _overlay;
    std::vector<std::shared_ptr<View>> _bands;
};

class CodeScanViewController : public ViewController,
                               public CaptureMetadataOutputObjectsDelegate,
                               public ImagePickerControllerDelegate,
                               public CodeScanViewDelegate {
public:
    // The screen callers use: loads the beep, then builds everything with the title "Cancel".
    static std::shared_ptr<CodeScanViewController> create();
    static std::shared_ptr<CodeScanViewController> readerWithCancelButtonTitle(const std::string& cancelTitle);
    // A camera exists, can be opened and can read QR codes.
    static bool isAvailable();

    CodeScanViewController() = default;
    ~CodeScanViewController() override;

    void setCompletionWithBlock(std::function<void(const std::optional<std::string>&)> block);
    void startScanning();
    void stopScanning();
    bool isScanning() const { return _timerScan != nullptr; }

    std::shared_ptr<CodeScanDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<CodeScanDelegate> d) { _delegate = std::move(d); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    void captureOutputDidOutputMetadataObjects(CaptureMetadataOutput& output,
                                               const std::vector<MetadataObject>& objects) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                            const ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController& picker) override;
    void loadViewWithScanRect(const Rect& innerRect) override;

    // The controls' actions.
    void clickRightBarButton();
    void toBack();
    void cancelAction();
    void scanAnimate();

    const std::shared_ptr<CodeScanView>& cameraView() const { return _cameraView; }
    const std::shared_ptr<ImageView>& imgLine() const { return _imgLine; }
    const std::shared_ptr<Label>& lblTip() const { return _lblTip; }
    const std::shared_ptr<Button>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<Button>& photoButton() const { return _photoButton; }
    const std::shared_ptr<Button>& backButton() const { return _backButton; }
    const std::shared_ptr<CaptureSession>& session() const { return _session; }
    const std::shared_ptr<AudioPlayer>& beepPlayer() const { return _beepPlayer; }

private:
    void initWithCancelButtonTitle(const std::string& cancelTitle);
    void setupAVComponents();
    void configureDefaultComponents();
    void setupUIComponentsWithCancelButtonTitle(const std::string& cancelTitle);
    void setupAutoLayoutConstraints();
    void deliver(const std::string& text);

    std::weak_ptr<CodeScanDelegate> _delegate;
    std::shared_ptr<CodeScanView> _cameraView;
    std::shared_ptr<AudioPlayer> _beepPlayer;
    std::shared_ptr<Button> _cancelButton;
    std::shared_ptr<Button> _photoButton;
    std::shared_ptr<Button> _backButton;
    std::shared_ptr<ImageView> _imgLine;
    std::shared_ptr<Label> _lblTip;
    std::shared_ptr<Timer> _timerScan;
    std::shared_ptr<CaptureDevice> _defaultDevice;
    std::shared_ptr<CaptureDeviceInput> _defaultDeviceInput;
    std::shared_ptr<CaptureDevice> _frontDevice;
    std::shared_ptr<CaptureDeviceInput> _frontDeviceInput;
    std::shared_ptr<CaptureMetadataOutput> _metadataOutput;
    std::shared_ptr<CaptureSession> _session;
    std::shared_ptr<CaptureVideoPreviewView> _previewLayer;
    std::function<void(const std::optional<std::string>&)> _completionBlock;
};
