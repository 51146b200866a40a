#pragma once
// The avatar choice: one of the server's default avatars in a grid, a camera photo or a library
// picture, each cropped square by the image picker. The chosen picture goes to the delegate's
// changeHead and the screen pops itself; it uploads nothing.
#include "models/UserModel.h"
#include "platform/device/ImagePickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

// An empty changeHead is a delegate that does not answer it: nothing is handed over and the
// screen stays.
struct ChooseHeadViewControllerDelegate {
    std::function<void(const Image&)> changeHead;
};

class ChooseHeadViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate,
                                 public ImagePickerControllerDelegate {
public:
    static constexpr const char* kCellIdentifier = "CellIdentifier";
    static std::shared_ptr<ChooseHeadViewController> create() { return std::make_shared<ChooseHeadViewController>(); }

    void setHeadDelegate(std::weak_ptr<ChooseHeadViewControllerDelegate> d) { _headDelegate = std::move(d); }
    void viewDidLoad() override;

    // Side of a grid item: four to a row with spacings of 25.
    static double itemSide(double screenWidth) { return (screenWidth - 135) / 4; }

    void onButtonHead(Button& sender);
    void onButtonCamera();
    void onButtonAlbum();
    // 0 camera, 1 photo library.
    void setPicture(long source);
    void toBack();

    long collectionViewNumberOfItemsInSection(CollectionView&, long) override
    {
        return static_cast<long>(_arrHeadImg.size());
    }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv,
                                                                             const IndexPath& indexPath) override;
    std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&,
                                                                   const IndexPath&) override;
    std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                                  CollectionViewFlowLayout&,
                                                                                  long) override
    {
        return 25;
    }
    std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView&,
                                                                                       CollectionViewFlowLayout&,
                                                                                       long) override
    {
        return 25;
    }
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                            const ImagePickerInfo& info) override;

    const std::vector<std::shared_ptr<HeadImgListModel>>& arrHeadImg() const { return _arrHeadImg; }
    const std::shared_ptr<CollectionView>& collectionView() const { return _collectionView; }

private:
    void initControl();
    // Hands the picture to the delegate when it answers, then pops; false when it does not answer.
    bool choose(const Image& picture);

    std::weak_ptr<ChooseHeadViewControllerDelegate> _headDelegate;
    std::vector<std::shared_ptr<HeadImgListModel>> _arrHeadImg;
    std::shared_ptr<CollectionView> _collectionView;
};
