#pragma once
// The image picker: a photo from the library or a new one from the camera, optionally cropped
// to a square ("allows editing"), handed to the delegate with the original and edited image.
// Its screen is ours: a grid of the library's photos, or the camera's picture with a shutter
// button, then the square crop. Tests drive it through the calls its controls make.
#include "Camera.h"
#include "PhotoLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Button;
class Label;
class ScrollView;

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

struct ImagePickerInfo {
    std::string mediaType = "public.image";
    Image originalImage;
    Image editedImage;          // empty unless editing is allowed
    std::optional<Rect> cropRect;
    std::string referenceURL;   // the library asset's URL; empty for a camera photo
};

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // Without an override the picker dismisses itself, as the platform does.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo& info);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    static std::shared_ptr<ImagePickerController> create() { return std::make_shared<ImagePickerController>(); }
    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    void setSourceType(ImagePickerSourceType type) { _sourceType = type; }
    ImagePickerSourceType sourceType() const { return _sourceType; }
    void setAllowsEditing(bool allows) { _allowsEditing = allows; }
    bool allowsEditing() const { return _allowsEditing; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { _delegate = std::move(d); }

    // What the controls do.
    // Library: the photos shown (newest first) and the pick of one of them.
    const std::vector<std::shared_ptr<Asset>>& shownAssets() const { return _assets; }
    void pickAsset(const std::shared_ptr<Asset>& asset);
    // Camera: the shutter. False when the camera gives no picture.
    bool takePicture();
    // Editing: the square crop is accepted, or the picture dropped (back to the grid or camera).
    bool isEditing() const { return _editing.has_value(); }
    void usePhoto();
    void cancel();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The centred square of an upright picture.
    static Rect squareCrop(Size pixelSize);

private:
    struct Editing {
        Image image;
        std::string url;
    };
    void loadAssets();
    void showGrid();
    void showEditor();
    void finish(const Image& image, const std::string& url);
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return _delegate.lock(); }

    ImagePickerSourceType _sourceType = ImagePickerSourceType::PhotoLibrary;
    bool _allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> _delegate;
    std::vector<std::shared_ptr<Asset>> _assets;
    std::optional<Editing> _editing;
    std::shared_ptr<ScrollView> _grid;
    std::shared_ptr<ImageView> _preview;
    std::shared_ptr<View> _editor;
    std::shared_ptr<ImageView> _editorImage;
};

// The live camera picture of a capture session, aspect-fill (the scan screen's preview).
class CaptureVideoPreviewView : public ImageView {
public:
    static std::shared_ptr<CaptureVideoPreviewView> create(const std::shared_ptr<CaptureSession>& session, const Rect& frame = {});
    CaptureVideoPreviewView(std::shared_ptr<CaptureSession> session, const Rect& frame);
    ~CaptureVideoPreviewView() override;
    const std::shared_ptr<CaptureSession>& session() const { return _session; }
    // The picture's orientation (1 portrait, 2 upside down, 3 landscape right, 4 left). The
    // desktop camera's pictures are upright already, so it is only kept.
    bool isVideoOrientationSupported() const { return true; }
    void setVideoOrientation(int orientation) { _videoOrientation = orientation; }
    int videoOrientation() const { return _videoOrientation; }

private:
    std::shared_ptr<CaptureSession> _session;
    int _videoOrientation = 1;
    std::uint64_t _observer = 0;
};
