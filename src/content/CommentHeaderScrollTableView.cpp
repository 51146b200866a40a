/*
 * create stores the viewer list, a weak navigation controller, the click type and the default
 * avatar, then initTableView builds a horizontal collection view 33 points tall with the strip as
 * data source and delegate. Each cell loads its viewer's portrait over the default image. A tap
 * pushes that user's home page and logs an event chosen by clickType.
 */
#include "CommentHeaderScrollTableView.h"

#include "account/UserHomeViewController.h"
#include "platform/sdk/Analytics.h"

CommentHeaderCell::CommentHeaderCell(const Rect& frame)
    : CollectionViewCell(frame)
{
    contentView()->setBackgroundColor(Color::clear());
    _imageViewUserLogo = ImageView::create(Rect { 0, 0, 33, 33 });
    // A corner radius of half the 33-point side, with clipping, makes each avatar a circle.
    _imageViewUserLogo->setCornerRadius(33 / 2.0);
    _imageViewUserLogo->setClipsToBounds(true);
    _imageViewUserLogo->setContentMode(ContentMode::ScaleAspectFill);
    contentView()->addSubview(_imageViewUserLogo);
}

std::shared_ptr<CommentHeaderScrollTableView>
CommentHeaderScrollTableView::create(const Rect& frame, std::vector<std::shared_ptr<BrowseUserModel>> viewers,
                                     std::shared_ptr<NavigationController> navigation, int clickType)
{
    auto strip = std::make_shared<CommentHeaderScrollTableView>(frame);
    strip->_arrayUserLogo = std::move(viewers);
    // Held weakly: a tap after the navigation controller is gone pushes nothing but still logs its
    // event.
    strip->_navigation = navigation;
    strip->clickType = clickType;
    strip->_imageOfUserLogoDefault = Image::named("image_user_logo_default.png");
    strip->initTableView();
    return strip;
}

void CommentHeaderScrollTableView::initTableView()
{
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->scrollDirection = CollectionViewScrollDirection::Horizontal;
    // A 15-point left inset plus 15-point spacing puts item i at x = 15 + 48i, so the third avatar
    // starts at 111.
    layout->sectionInset = EdgeInsets { 0, 15, 0, 0 };
    layout->minimumInteritemSpacing = 15;
    layout->minimumLineSpacing = 15;
    layout->itemSize = Size { 33, 33 };
    _collectionView = CollectionView::create(Rect { 0, 0, width(), 33 }, layout);
    // The identifier must match the one collectionViewCellForItemAtIndexPath dequeues with.
    _collectionView->registerCellClass<CommentHeaderCell>("HorzonItemCell");
    _collectionView->setShowsHorizontalScrollIndicator(false);
    _collectionView->setBackgroundColor(Color::clear());
    _collectionView->setDataSource(self<CommentHeaderScrollTableView>());
    _collectionView->setDelegate(self<CommentHeaderScrollTableView>());
    addSubview(_collectionView);
}

long CommentHeaderScrollTableView::collectionViewNumberOfItemsInSection(CollectionView&, long)
{
    return long(_arrayUserLogo.size());
}

std::shared_ptr<CollectionViewCell>
CommentHeaderScrollTableView::collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                   const IndexPath& indexPath)
{
    auto cell = collectionView.dequeueReusableCell<CommentHeaderCell>("HorzonItemCell", indexPath);
    const size_t i = size_t(indexPath.item());
    // An index past the list or a null viewer leaves the dequeued cell's image untouched. A viewer
    // without portrait_url is given an empty URL with the default image.
    const auto& viewer = i < _arrayUserLogo.size() ? _arrayUserLogo[i] : nullptr;
    if (cell && viewer)
        cell->_imageViewUserLogo->setImageWithURL(viewer->portrait_url.value_or(""), _imageOfUserLogoDefault);
    return cell;
}

std::optional<Size> CommentHeaderScrollTableView::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                                             CollectionViewFlowLayout&,
                                                                                             const IndexPath&)
{
    // Matches the layout's itemSize.
    return Size { 33, 33 };
}

void CommentHeaderScrollTableView::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath)
{
    const size_t i = size_t(indexPath.item());
    if (i >= _arrayUserLogo.size() || !_arrayUserLogo[i])
        return;
    const auto& id = _arrayUserLogo[i]->id;
    // A missing id gives user 0; non-numeric text also gives 0 through atoll.
    const long long userId = id ? std::atoll(id->stringValue().c_str()) : 0;
    if (auto nav = _navigation.lock())
        nav->pushViewController(UserHomeViewController::create(userId), true);
    // clickType 1 logs "contentEvent58"; any other value logs "contentEvent21".
    Analytics::event(clickType == 1 ? "contentEvent58" : "contentEvent21");
}
