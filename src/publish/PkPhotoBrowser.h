#pragma once
// The full-screen, horizontally paged browser a photo picker opens on its grid: one picture per
// page, a check box that picks or unpicks the shown one against the picker's running count, the
// count itself, and a finish button that hides the browser and asks the picker to finish
// ("Notification_Selectimage"). It lies on the key window above the picker.
#include "PkPickItems.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <vector>

class PkPhotoBrowser;
class PkAssetsGridController;

inline constexpr const char* kNotificationSelectImage = "Notification_Selectimage";

class PkPhotoBrowserDelegate {
public:
    virtual ~PkPhotoBrowserDelegate() = default;
    virtual void photoBrowserDidSelectAtIndex(PkPhotoBrowser& browser, long index) {}
    virtual void photoBrowserDidDeselectAtIndex(PkPhotoBrowser& browser, long index) {}
};

class PkPhotoBrowser : public View, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "kPkPhotoBrowserCellIdentifier";

    static std::shared_ptr<PkPhotoBrowser> create(const Rect& frame);
    explicit PkPhotoBrowser(const Rect& frame);

    void setIsStills(bool stills) { _isStills = stills; }
    bool isStills() const { return _isStills; }
    void setDelegate(std::weak_ptr<PkPhotoBrowserDelegate> d) { _delegate = std::move(d); }
    void setPickerController(std::weak_ptr<PkAssetsGridController> picker) { _pickerController = std::move(picker); }
    void setCurrentPage(long page) { _currentPage = page; }
    long currentPage() const { return _currentPage; }
    // The pages: large still URLs or album photos. A new list lays out the current page.
    void setAssetsArray(const std::vector<PkGridItem>& items);
    const std::vector<PkGridItem>& assetsArray() const { return _assetsArray; }

    void show(bool animated);
    void hide();
    void closePhotoBrower() { hide(); }
    void photoDidChecked();
    void onButtonFinish();
    // The check box for the shown page.
    void updateStatus();
    // The count button: the running count, capped at the picker's limit.
    void updateSelectCount(long count);
    void reloadPhotoeData();
    void didScrollToPage(long page);
    bool assetIsSelected(const std::string& url) const;

    const std::shared_ptr<CollectionView>& collectionView() const { return _collectionView; }
    const std::shared_ptr<Button>& checkButton() const { return _checkButton; }
    const std::shared_ptr<Button>& btnNum() const { return _btnNum; }
    const std::shared_ptr<Button>& finishButton() const { return _finishButton; }
    const std::shared_ptr<Button>& backButton() const { return _backButton; }

    long collectionViewNumberOfItemsInSection(CollectionView&, long) override { return static_cast<long>(_assetsArray.size()); }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

private:
    void build();
    std::weak_ptr<PkPhotoBrowserDelegate> _delegate;
    std::weak_ptr<PkAssetsGridController> _pickerController;
    std::vector<PkGridItem> _assetsArray;
    long _currentPage = 0;
    bool _isStills = false;
    std::shared_ptr<CollectionView> _collectionView;
    std::shared_ptr<View> _topView, _bottmView;
    std::shared_ptr<Button> _checkButton, _btnNum, _finishButton, _backButton;
};
