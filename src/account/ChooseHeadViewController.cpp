/*
 * Avatar choice screen. initControl lays out a title, a grid whose data source and delegate are
 * this controller, camera and album buttons and a back button. It then loads the default avatar
 * list behind a loading box. Each grid cell is a round button showing an avatar from its URL.
 * Tapping one, or finishing the image picker, goes through choose, which hands the picture to the
 * delegate's changeHead and pops. The button and request callbacks hold the screen weakly, so a
 * screen that is already gone ignores late answers.
 */
#include "ChooseHeadViewController.h"

#include "account/AccountForm.h"
#include "core/Tool.h"
#include "ExView/HudOverlayView.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesUser.h"

void ChooseHeadViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    initControl();
}

void ChooseHeadViewController::initControl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    // The views and the list request keep only this weak pointer, so they do not keep the screen
    // alive.
    std::weak_ptr<ChooseHeadViewController> weak = self<ChooseHeadViewController>();

    auto title = Label::create(Rect(15, 50, 100, 17));
    title->setText("更换头像");
    title->setFont(Font::systemFont(17));
    title->setTextColor(Color::white());
    view()->addSubview(title);

    _collectionView = CollectionView::create(Rect(30, 105, W - 60, 200), std::make_shared<CollectionViewFlowLayout>());
    _collectionView->setBackgroundColor(Color::clear());
    _collectionView->registerCellClass<CollectionViewCell>(kCellIdentifier);
    _collectionView->setDataSource(std::static_pointer_cast<CollectionViewDataSource>(self<ChooseHeadViewController>()));
    _collectionView->setDelegate(std::static_pointer_cast<CollectionViewDelegate>(self<ChooseHeadViewController>()));
    view()->addSubview(_collectionView);

    // The bottom margin m is 83 in the 640 x 960 mode and 123 otherwise. Above it sit the album
    // button at H - m - 40, the camera button at H - m - 95 and the label at H - m - 144.
    const double m = account::screenModeIs(640, 960) ? 83 : 123;
    auto orLabel = Label::create(Rect((W - 100) / 2, H - m - 144, 100, 14));
    orLabel->setText("或者");
    orLabel->setFont(Font::systemFont(14));
    orLabel->setTextColor(Color::white());
    orLabel->setTextAlignment(TextAlignment::Center);
    view()->addSubview(orLabel);
    auto camera = account::makeFormButton(Rect(15, H - m - 95, W - 30, 40), "拍照", Color::rgb(49, 52, 58));
    camera->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonCamera();
    });
    view()->addSubview(camera);
    auto album = account::makeFormButton(Rect(15, H - m - 40, W - 30, 40), "手机相册", Color::rgb(49, 52, 58));
    album->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonAlbum();
    });
    view()->addSubview(album);

    auto back = Button::create(Rect(10, H - 63, 53, 53));
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toBack();
    });
    view()->addSubview(back);

    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    ServicesUser::getDefaultHeadImgList(
        [weak](std::vector<std::shared_ptr<HeadImgListModel>> list) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), true);
            // The new list replaces the old one and reloadData rebuilds the cells from it. On
            // failure only the loading box goes, leaving the grid as it was.
            s->_arrHeadImg = std::move(list);
            s->_collectionView->reloadData();
        },
        [weak](const Error&) {
            if (auto s = weak.lock())
                HudOverlayView::hideAlertFromView(s->view(), true);
        });
}

std::shared_ptr<CollectionViewCell> ChooseHeadViewController::collectionViewCellForItemAtIndexPath(
    CollectionView& cv, const IndexPath& indexPath)
{
    auto cell = cv.dequeueReusableCell<CollectionViewCell>(kCellIdentifier, indexPath);
    auto content = cell->contentView();
    // Cells are reused, so the previous button is removed first. The loop walks a copy because
    // removeFromSuperview changes the live subview list.
    for (auto sub : std::vector<std::shared_ptr<View>>(content->subviews()))
        sub->removeFromSuperview();
    // On a 375-wide screen the side is (375 - 135) / 4 = 60, where 135 is the 30 insets on each
    // side plus three 25 gaps. A corner radius of 30 then makes the button a circle.
    const double s = itemSide(Device::current().screenWidth());
    auto button = Button::create(Rect(0, 0, s, s));
    const auto index = static_cast<std::size_t>(indexPath.item());
    // An index past the list, or an entry without a URL, leaves the button without an image.
    // onButtonHead then ignores taps on it.
    if (index < _arrHeadImg.size() && _arrHeadImg[index] && _arrHeadImg[index]->headImgUrl)
        button->setImageWithURL(*_arrHeadImg[index]->headImgUrl, ControlState::Normal);
    button->setCornerRadius(s / 2);
    button->setClipsToBounds(true);
    button->setBorderWidth(1);
    button->setBorderColor(Color::white(1, 0.8));
    button->setTag(static_cast<long>(index));
    std::weak_ptr<ChooseHeadViewController> weak = self<ChooseHeadViewController>();
    button->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
        if (auto me = weak.lock())
            me->onButtonHead(static_cast<Button&>(c));
    });
    content->addSubview(button);
    return cell;
}

std::optional<Size> ChooseHeadViewController::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                                         CollectionViewFlowLayout&,
                                                                                         const IndexPath&)
{
    const double s = itemSide(Device::current().screenWidth());
    return Size(s, s);
}

bool ChooseHeadViewController::choose(const Image& picture)
{
    // The delegate is held weakly. A delegate that is gone, or an empty changeHead, returns false
    // and the screen stays.
    auto delegate = _headDelegate.lock();
    if (!delegate || !delegate->changeHead)
        return false;
    delegate->changeHead(picture);
    if (auto nav = navigationController())
        nav->popViewController(true);
    return true;
}

void ChooseHeadViewController::onButtonHead(Button& sender)
{
    const Image picture = sender.imageForState(ControlState::Normal);
    // A default avatar still loading has no picture: handing it on would upload a black square.
    if (picture.isNull())
        return;
    choose(picture);
}

void ChooseHeadViewController::onButtonCamera()
{
    Analytics::event("replaceHeadSculptureEventClickTakePhotosBtn");
    setPicture(0);
}

void ChooseHeadViewController::onButtonAlbum()
{
    Analytics::event("replaceHeadSculptureEventClickPhotoBtn");
    setPicture(1);
}

void ChooseHeadViewController::setPicture(long source)
{
    // Any source other than 0 opens the photo library.
    const auto type = source == 0 ? ImagePickerSourceType::Camera : ImagePickerSourceType::PhotoLibrary;
    // Only the camera is checked for availability before the picker opens.
    if (type == ImagePickerSourceType::Camera && !ImagePickerController::isSourceTypeAvailable(type)) {
        Tool::showWarningTip("相机不可用", 2);
        return;
    }
    auto picker = ImagePickerController::create();
    picker->setSourceType(type);
    picker->setDelegate(std::static_pointer_cast<ImagePickerControllerDelegate>(self<ChooseHeadViewController>()));
    // Editing gives the user the square crop, and the picker's editedImage is what choose
    // receives.
    picker->setAllowsEditing(true);
    presentViewController(picker, true);
}

void ChooseHeadViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                 const ImagePickerInfo& info)
{
    // The picker closes whether or not the delegate answers. If it does not answer, the user is
    // left on this screen.
    picker.dismissViewController(true);
    choose(info.editedImage);
}

void ChooseHeadViewController::toBack()
{
    // The analytics event is sent before the pop, even when there is no navigation controller.
    Analytics::event("replaceHeadSculptureEventClickReturnBtn");
    if (auto nav = navigationController())
        nav->popViewController(true);
}
