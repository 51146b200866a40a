#pragma once
// A horizontal strip of round 33-point avatars of the users who viewed an article or a film; a
// tap opens that user's home page. It shows the list it was given and is never reloaded.
#include "models/UserModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include <memory>
#include <vector>

class CommentHeaderCell : public CollectionViewCell {
public:
    explicit CommentHeaderCell(const Rect& frame);
    std::shared_ptr<ImageView> _imageViewUserLogo;
};

class CommentHeaderScrollTableView : public View, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // clickType 1: the comment page; anything else (2): the film page.
    static std::shared_ptr<CommentHeaderScrollTableView> create(const Rect& frame,
                                                                std::vector<std::shared_ptr<BrowseUserModel>> viewers,
                                                                std::shared_ptr<NavigationController> navigation,
                                                                int clickType);
    explicit CommentHeaderScrollTableView(const Rect& frame) : View(frame) {}

    int clickType = 0;
    std::vector<std::shared_ptr<BrowseUserModel>> _arrayUserLogo;
    std::shared_ptr<CollectionView> _collectionView;
    std::weak_ptr<NavigationController> _navigation;

    long collectionViewNumberOfItemsInSection(CollectionView& collectionView, long section) override;
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                             const IndexPath& indexPath) override;
    std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& cv, CollectionViewFlowLayout& layout,
                                                                    const IndexPath& indexPath) override;
    bool collectionViewShouldSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) override
    {
        return true;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) override;

private:
    void initTableView();
    Image _imageOfUserLogoDefault;
};
