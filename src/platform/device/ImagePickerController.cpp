/*
 * Runs the picker's screen and flow. viewDidLoad builds a title bar with a cancel button, then a
 * camera preview with a shutter button or a scrolling grid for the library, and puts a hidden
 * full-screen square-crop editor over them. viewWillAppear puts a camera still into the preview,
 * or reloads the library's photos into the grid. A pick or a shutter press goes straight to
 * finish, or, when editing is allowed, is kept in _editing and shown in the editor, where usePhoto
 * finishes it and cancel drops it. finish builds the info, with a centred square crop when editing
 * is allowed, and hands it to the delegate, or dismisses the picker when there is none.
 */
#include "ImagePickerController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

// Default answer to a finished pick: the info is ignored and the picker dismisses itself. An
// override replaces this, so the override decides whether the picker goes away.
void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                      const ImagePickerInfo&)
{
    picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    // The camera is the only source that can be missing. Both library sources report available
    // whatever the photo authorization, which loadAssets checks later.
    if (type == ImagePickerSourceType::Camera)
        return Camera::backend()->hasCamera();
    return true;
}

Rect ImagePickerController::squareCrop(Size size)
{
    // The shorter side becomes the square's side and the longer one is centred, e.g. 4000x3000
    // gives side 3000 and the rect (500, 0, 3000, 3000).
    const double side = std::min(size.width, size.height);
    return Rect((size.width - side) / 2, (size.height - side) / 2, side, side);
}

namespace {
// The white 16-point text button used in the top bar and in the editor.
std::shared_ptr<Button> barButton(const std::string& title, const Rect& frame)
{
    auto button = Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setFont(Font::systemFont(16));
    return button;
}
} // namespace

void ImagePickerController::viewDidLoad()
{
    // The layout uses the device's screen size, not the view's bounds, so every frame below is in
    // screen points.
    const double w = Device::current().screenWidth(), h = Device::current().screenHeight();
    view()->setBackgroundColor(Color::black());
    // The controls' handlers hold only this weak pointer, so the views they belong to do not keep
    // the controller alive; a handler that fires after the controller is gone does nothing.
    std::weak_ptr<ImagePickerController> weak = self<ImagePickerController>();

    auto bar = View::create({ 0, 0, w, 64 });
    bar->setBackgroundColor(Color::rgb(30, 30, 30));
    view()->addSubview(bar);
    // The title leaves 80 points on each side, which clears the cancel button at w - 70.
    auto title = Label::create({ 80, 20, w - 160, 44 });
    title->setText(_sourceType == ImagePickerSourceType::Camera ? "拍照" : "照片");
    title->setTextColor(Color::white());
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = barButton("取消", { w - 70, 20, 60, 44 });
    cancelButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->cancel(); });
    bar->addSubview(cancelButton);

    if (_sourceType == ImagePickerSourceType::Camera) {
        // The preview fills from below the 64-point bar to 100 points above the bottom, which
        // leaves room for the shutter placed from h - 85 to h - 15.
        _preview = ImageView::create({ 0, 64, w, h - 164 });
        _preview->setContentMode(ContentMode::ScaleAspectFill);
        _preview->setClipsToBounds(true);
        view()->addSubview(_preview);
        auto shutter = Button::create({ (w - 70) / 2, h - 85, 70, 70 });
        shutter->setBackgroundColor(Color::white());
        // A corner radius of half the 70-point side makes the shutter round.
        shutter->setCornerRadius(35);
        shutter->setTitle(std::string("拍照"));
        shutter->setTitleColor(Color::black());
        shutter->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->takePicture(); });
        view()->addSubview(shutter);
    } else {
        // The grid fills everything below the bar; showGrid sets its content size once the photos
        // are known.
        _grid = ScrollView::create({ 0, 64, w, h - 64 });
        _grid->setBackgroundColor(Color::white());
        view()->addSubview(_grid);
    }

    // The square crop, shown over everything while editing.
    _editor = View::create({ 0, 0, w, h });
    _editor->setBackgroundColor(Color::black());
    // Added last, so it lies above the preview or grid, and stays hidden until showEditor.
    _editor->setHidden(true);
    view()->addSubview(_editor);
    // A w by w square, centred vertically, e.g. on a 375x667 screen it starts at y = 146.
    _editorImage = ImageView::create({ 0, (h - w) / 2, w, w });
    _editorImage->setContentMode(ContentMode::ScaleAspectFill);
    _editorImage->setClipsToBounds(true);
    _editor->addSubview(_editorImage);
    auto frameView = View::create({ 0, (h - w) / 2, w, w });
    frameView->setBorderWidth(1);
    frameView->setBorderColor(Color::white());
    // A pure outline over the picture; it ignores touches.
    frameView->setUserInteractionEnabled(false);
    _editor->addSubview(frameView);
    // Only the label depends on the source. Both retake and cancel call cancel(), which while a
    // picture is being edited drops it and goes back to the grid or camera.
    auto retake = barButton(_sourceType == ImagePickerSourceType::Camera ? "重拍" : "取消", { 10, h - 60, 70, 44 });
    retake->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->cancel(); });
    _editor->addSubview(retake);
    auto use = barButton(_sourceType == ImagePickerSourceType::Camera ? "使用照片" : "选取", { w - 100, h - 60, 90, 44 });
    use->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->usePhoto(); });
    _editor->addSubview(use);
}

void ImagePickerController::viewWillAppear(bool)
{
    if (_sourceType == ImagePickerSourceType::Camera) {
        // The camera gives a single still on each appearance; when capture gives nothing, the
        // preview keeps its old image.
        if (auto picture = Camera::backend()->capturePhoto(); picture && _preview)
            _preview->setImage(Image(*picture));
        return;
    }
    // The library is read again on each appearance, so photos added meanwhile show up.
    loadAssets();
}

void ImagePickerController::loadAssets()
{
    // Cleared first, so a library without access shows an empty grid rather than the photos of an
    // earlier load.
    _assets.clear();
    if (AssetsLibrary::authorizationStatus() != PhotoAuthorizationStatus::Authorized) {
        showGrid();
        return;
    }
    // Every photo of the library once, newest first.
    const unsigned types = _sourceType == ImagePickerSourceType::SavedPhotosAlbum
        ? AssetsGroupSavedPhotos
        : AssetsGroupSavedPhotos | AssetsGroupLibrary | AssetsGroupAlbum;
    // Duplicates are found by URL, because a photo linked into an album has the same URL as its
    // original. The linear search makes this quadratic in the number of photos.
    for (const auto& group : AssetsLibrary::groups(types)) {
        group->setAssetsFilter(AssetsFilter::AllPhotos);
        for (const auto& asset : group->assets())
            if (std::none_of(_assets.begin(), _assets.end(), [&](const auto& a) { return a->url() == asset->url(); }))
                _assets.push_back(asset);
    }
    // Stable, so photos with equal dates keep the order in which the groups gave them.
    std::stable_sort(_assets.begin(), _assets.end(), [](const auto& a, const auto& b) { return a->dateMillis() > b->dateMillis(); });
    showGrid();
}

void ImagePickerController::showGrid()
{
    if (!_grid)
        return;
    // Iterates a copy because removeFromSuperview changes the subview list.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(_grid->subviews()))
        sub->removeFromSuperview();
    const double w = _grid->bounds().size.width;
    // Four columns with five 2-point gaps. For example w = 375 gives side 91.25, and cell 5
    // (column 1, row 1) sits at (95.25, 95.25).
    const double side = (w - 5 * 2) / 4;
    std::weak_ptr<ImagePickerController> weak = self<ImagePickerController>();
    for (size_t i = 0; i < _assets.size(); ++i) {
        auto cell = Button::create({ 2 + (i % 4) * (side + 2), 2 + (i / 4) * (side + 2), side, side });
        cell->setBackgroundImage(_assets[i]->thumbnail());
        auto asset = _assets[i];
        // Each cell keeps its own asset, so a tap picks that asset even if _assets is reloaded
        // later.
        cell->addTarget(ControlEvent::TouchUpInside, [weak, asset](Control&) { if (auto s = weak.lock()) s->pickAsset(asset); });
        _grid->addSubview(cell);
    }
    // The height is the number of rows rounded up, times the cell side plus its gap, plus 4. For
    // example 5 photos at side 91.25 make 2 rows and a height of 4 + 2 * 93.25 = 190.5.
    _grid->setContentSize(Size(w, 4 + ((_assets.size() + 3) / 4) * (side + 2)));
}

void ImagePickerController::pickAsset(const std::shared_ptr<Asset>& asset)
{
    // Picks are ignored while a picture is being edited, so a second tap cannot replace it.
    if (!asset || _editing)
        return;
    Image image = asset->fullScreenImage();
    // A video or an unreadable file gives a null image, and the tap does nothing.
    if (image.isNull())
        return;
    if (_allowsEditing) {
        // The asset's URL is kept with the picture, so usePhoto can still report it as
        // referenceURL.
        _editing = Editing { image, asset->url() };
        showEditor();
        return;
    }
    finish(image, asset->url());
}

bool ImagePickerController::takePicture()
{
    // The shutter does nothing during editing and reports false, as when capture fails.
    if (_editing)
        return false;
    auto picture = Camera::backend()->capturePhoto();
    if (!picture || picture->isNull())
        return false;
    Image image(*picture);
    if (_allowsEditing) {
        // A camera picture has no library URL, so the URL stays empty.
        _editing = Editing { image, {} };
        showEditor();
        return true;
    }
    finish(image, {});
    return true;
}

void ImagePickerController::showEditor()
{
    // Does nothing before viewDidLoad has built the editor, or when nothing is being edited.
    if (_editor && _editing) {
        _editorImage->setImage(_editing->image);
        _editor->setHidden(false);
    }
}

void ImagePickerController::usePhoto()
{
    if (!_editing)
        return;
    // The picture is copied and editing is cleared before finish, so the delegate sees isEditing()
    // false and the editor already hidden.
    auto editing = *_editing;
    _editing.reset();
    if (_editor)
        _editor->setHidden(true);
    finish(editing.image, editing.url);
}

void ImagePickerController::cancel()
{
    // With a picture being edited, cancel only returns to choosing; the delegate is told nothing.
    if (_editing) {
        // Dropping the picture goes back to choosing.
        _editing.reset();
        if (_editor)
            _editor->setHidden(true);
        return;
    }
    // Holds a strong reference while the delegate runs, since the delegate may drop the last other
    // reference to the picker.
    auto keep = self<ImagePickerController>();
    if (auto d = delegate())
        d->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

void ImagePickerController::finish(const Image& image, const std::string& url)
{
    ImagePickerInfo info;
    info.originalImage = image;
    info.referenceURL = url;
    if (_allowsEditing) {
        // The crop is taken from the upright pixels, so cropRect is in upright pixel coordinates
        // while originalImage keeps its own orientation.
        const QImage upright = image.uprightImage();
        const Rect crop = squareCrop(Size(upright.width(), upright.height()));
        info.cropRect = crop;
        // The crop's values are truncated to whole pixels, e.g. an upright 4000x3000 picture gives
        // the pixels (500, 0) to (3500, 3000).
        info.editedImage = Image(upright.copy(static_cast<int>(crop.origin.x), static_cast<int>(crop.origin.y),
                                              static_cast<int>(crop.size.width), static_cast<int>(crop.size.height)));
    }
    auto keep = self<ImagePickerController>();
    if (auto d = delegate())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    else
        dismissViewController(true);
}

// ---- CaptureVideoPreviewView

std::shared_ptr<CaptureVideoPreviewView> CaptureVideoPreviewView::create(const std::shared_ptr<CaptureSession>& session, const Rect& frame)
{
    // The session may be null; the view is then just an empty aspect-fill image view.
    return std::make_shared<CaptureVideoPreviewView>(session, frame);
}

CaptureVideoPreviewView::CaptureVideoPreviewView(std::shared_ptr<CaptureSession> session, const Rect& frame)
    : ImageView(frame), _session(std::move(session))
{
    setContentMode(ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
    if (_session) {
        // The latest frame is shown at once, so the view is not blank until the session's next
        // frame.
        if (!_session->currentFrame().isNull())
            setImage(Image(_session->currentFrame()));
        // The observer captures this, so it must not outlive the view; the destructor removes it
        // by the id kept here.
        _observer = _session->addFrameObserver([this](const QImage& frame) { setImage(Image(frame)); });
    }
}

CaptureVideoPreviewView::~CaptureVideoPreviewView()
{
    // Without this the session would keep calling an observer whose view is gone.
    if (_session)
        _session->removeFrameObserver(_observer);
}
