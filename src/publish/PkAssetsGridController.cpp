/*
 * Implements the base the two pickers share. setUpPicker adds the bar buttons and the finish
 * observer, and buildGrid lays out the collection view with this object as its data source and
 * delegate. Loads fill _assetsArray, which both the grid and the browser read. Picks from a grid
 * cell, the browser or the camera all land in _selectedAssetArray, keyed by URL, and
 * resetFinishFrame brings the finish button in step after each change. Album enumeration is
 * asynchronous and tagged with _loadGeneration, so results from a load that startNewLoad has
 * superseded are dropped; in album mode grid item 0 is the camera cell, so grid indexes run one
 * ahead of _assetsArray.
 */
#include "PkAssetsGridController.h"

#include "PhotoAlbumManager.h"
#include "PkAssetsCollectionFooterView.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {
// This is the finish button's title colour while at least one pick exists; with none it is gray.
const Color kFinishEnabled = Color::rgb(147, 214, 41);
}

PkAssetsGridController::PkAssetsGridController(std::string cellIdentifier, std::string footerIdentifier, AssetsFilter filter)
    : _filterType(filter), _cellIdentifier(std::move(cellIdentifier)), _footerIdentifier(std::move(footerIdentifier))
{
}

// Removes the observer that setUpPicker registers for kNotificationSelectImage.
PkAssetsGridController::~PkAssetsGridController() { NotificationCenter::defaultCenter().removeObserver(this); }

const std::shared_ptr<AssetsLibrary>& PkAssetsGridController::assetsLibrary()
{
    // The library is created on first use and kept, so every later enumeration goes through the
    // same object.
    if (!_assetsLibrary)
        _assetsLibrary = AssetsLibrary::create();
    return _assetsLibrary;
}

bool PkAssetsGridController::validateMaximumNumberOfSelections(unsigned long n) const
{
    // A minimum of zero is treated as one.
    const unsigned long minimum = std::max(_minimumNumberOfSelection, 1UL);
    // A maximum below the effective minimum, such as the default zero, means no upper bound and
    // any n passes. Otherwise n must not exceed it: a maximum of 4 accepts 4 and rejects 5.
    return _maximumNumberOfSelection < minimum || n <= _maximumNumberOfSelection;
}

bool PkAssetsGridController::validateNumberOfSelections(unsigned long n) const
{
    const unsigned long minimum = std::max(_minimumNumberOfSelection, 1UL);
    // With a usable maximum the count must lie in [minimum, maximum]: min 0 and max 4 reject 0 and
    // accept 1 through 4. Without a usable maximum only the minimum applies.
    if (_maximumNumberOfSelection >= minimum)
        return minimum <= n && n <= _maximumNumberOfSelection;
    return n >= minimum;
}

// ---- Set-up --------------------------------------------------------------------------------

void PkAssetsGridController::setUpPicker()
{
    // The callbacks capture the controller weakly, so neither the observer nor the button keeps it
    // alive.
    std::weak_ptr<PkAssetsGridController> weak = self<PkAssetsGridController>();
    // A posted kNotificationSelectImage finishes the pick in the same way as tapping the finish
    // button.
    NotificationCenter::defaultCenter().addObserver(self<PkAssetsGridController>(), kNotificationSelectImage,
                                                    [weak](const Notification&) {
                                                        if (auto me = weak.lock())
                                                            me->finishPhotoDidSelected();
                                                    });
    const double screenW = Device::current().screenWidth();
    // The bar background is set only if the controller already sits in a navigation controller
    // when set-up runs.
    if (auto nav = navigationController())
        nav->navigationBar()->setBackgroundImage(ImageOperation::imageWithColor(Color::rgb(244, 238, 231), Size(44, screenW)));
    view()->setBackgroundColor(Color::white());
    // This order is also the priority by which loadAssetsGroups sorts the albums it delivers.
    _groupTypes = { AssetsGroupLibrary, AssetsGroupSavedPhotos, AssetsGroupPhotoStream, AssetsGroupAlbum };

    _btnFinish = Button::create(Rect(0, 0, 50, 30));
    _btnFinish->setTitle(std::string("完成"));
    _btnFinish->setFont(Font::systemFont(15));
    _btnFinish->setTitleEdgeInsets(EdgeInsets(0, 0, 0, -20));
    _btnFinish->setTitleColor(Color::gray());
    _btnFinish->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto me = weak.lock())
            me->finishPhotoDidSelected();
    });
    _finishItem = BarButtonItem::create(_btnFinish);
    // The button stays disabled until resetFinishFrame sees the first pick.
    _finishItem->setEnabled(false);
    navigationItem()->setRightBarButtonItem(_finishItem);
}

void PkAssetsGridController::setShowsCancelButton(bool shows)
{
    _showsCancelButton = shows;
    // Turning the button off drops it and clears the bar's left item instead of hiding it.
    if (!shows) {
        _cancelButton = nullptr;
        navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    _cancelButton = Button::create(Rect(-10, 0, 50, 30));
    _cancelButton->setTitle(std::string("取消"));
    _cancelButton->setFont(Font::systemFont(15));
    _cancelButton->setTitleEdgeInsets(EdgeInsets(0, -20, 0, 0));
    _cancelButton->setTitleColor(Color::black());
    std::weak_ptr<PkAssetsGridController> weak = self<PkAssetsGridController>();
    _cancelButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto me = weak.lock())
            me->cancelEventDidTouched();
    });
    navigationItem()->setLeftBarButtonItem(BarButtonItem::create(_cancelButton));
}

void PkAssetsGridController::buildGrid()
{
    const double screenW = Device::current().screenWidth(), screenH = Device::current().screenHeight();
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->scrollDirection = CollectionViewScrollDirection::Vertical;
    layout->minimumLineSpacing = 2;
    layout->minimumInteritemSpacing = 2;
    layout->sectionInset = EdgeInsets(2, 2, 2, 2);
    // This gives three columns. On a 320-point screen the side is (320 − 10) / 3 ≈ 103.3, and
    // three items plus two 2-point gaps and two 2-point insets take about 318 points.
    const double side = (screenW - 10) / 3;
    layout->itemSize = Size(side, side);
    layout->footerReferenceSize = Size(screenW, PkAssetsCollectionFooterView::kHeight);
    _collectionView = CollectionView::create(Rect(0, 0, screenW, screenH - 40), layout);
    _collectionView->setBackgroundColor(Color::clear());
    _collectionView->setShowsHorizontalScrollIndicator(false);
    _collectionView->setShowsVerticalScrollIndicator(false);
    // Cells and footers are registered under the identifiers the subclass passed to the
    // constructor, the same ones the data-source methods below dequeue with.
    _collectionView->registerCellClass<AlbumViewCell>(_cellIdentifier);
    _collectionView->registerSupplementaryView(CollectionView::ElementKindSectionFooter, _footerIdentifier,
                                               [](const Rect& f) { return PkAssetsCollectionFooterView::create(f); });
    // With this object as data source and delegate, the grid calls back into the collectionView
    // methods further down.
    _collectionView->setDataSource(std::static_pointer_cast<CollectionViewDataSource>(self<PkAssetsGridController>()));
    _collectionView->setDelegate(std::static_pointer_cast<CollectionViewDelegate>(self<PkAssetsGridController>()));
    view()->addSubview(_collectionView);
}

void PkAssetsGridController::reloadGrid()
{
    // Nothing happens until buildGrid has created the grid.
    if (_collectionView)
        _collectionView->reloadData();
}

// ---- Loading -------------------------------------------------------------------------------

void PkAssetsGridController::startNewLoad()
{
    // The generation is bumped first, so any album enumeration still running finds itself stale
    // when it ends and delivers nothing.
    ++_loadGeneration;
    // Both item lists are emptied, and the reload below shows an empty grid straight away.
    _assetsArray.clear();
    _arrayBigImage.clear();
    reloadGrid();
}

void PkAssetsGridController::loadAssetsGroups(std::function<void(std::vector<std::shared_ptr<AssetsGroup>>)> done)
{
    // This state is shared by the per-type enumerations: the albums kept so far and how many types
    // have reported their end.
    struct Enumeration {
        std::vector<std::shared_ptr<AssetsGroup>> kept;
        size_t endedTypes = 0;
    };
    auto state = std::make_shared<Enumeration>();
    // The generation, type list and filter are copied at the start, so every callback checks
    // against the values this load began with.
    const unsigned long generation = _loadGeneration;
    const auto types = _groupTypes;
    const AssetsFilter filter = _filterType;
    std::weak_ptr<PkAssetsGridController> weak = self<PkAssetsGridController>();
    // One enumeration runs per group type, and all their callbacks feed the single shared state.
    for (unsigned type : types) {
        assetsLibrary()->enumerateGroupsWithTypes(
            type,
            [weak, state, generation, types, filter, done](const std::shared_ptr<AssetsGroup>& group, bool&) {
                // A non-null group is one album of the current type; it is filtered first and kept
                // only if it still holds assets.
                if (group) {
                    group->setAssetsFilter(filter);
                    if (group->numberOfAssets() > 0)
                        state->kept.push_back(group);
                    return;
                }
                // A null group marks the end of one type. Only the callback that ends the last
                // type goes on; with four types, that is the fourth null call.
                if (++state->endedTypes != types.size())
                    return;
                auto me = weak.lock();
                // Nothing is delivered if the controller is gone or startNewLoad has run since
                // this load began.
                if (!me || !me->isCurrentLoad(generation))
                    return;
                // Stable order by the types' priority.
                auto rank = [&](const std::shared_ptr<AssetsGroup>& g) {
                    // An album's rank is the position of its type in the list; a type not found
                    // ranks after all listed ones.
                    return std::find(types.begin(), types.end(), static_cast<unsigned>(g->type())) - types.begin();
                };
                // The sort is stable, so albums of the same type keep the order in which the
                // enumerations reported them.
                std::stable_sort(state->kept.begin(), state->kept.end(),
                                 [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
                done(state->kept);
            },
            [](const Error&) {});
    }
}

void PkAssetsGridController::showAssetsGroup(const std::shared_ptr<AssetsGroup>& group)
{
    // Passing the album object already shown reloads nothing and keeps the current grid.
    if (group == _selectAssetsGroup)
        return;
    _selectAssetsGroup = group;
    loadAllAssetsForGroups();
}

void PkAssetsGridController::loadAllAssetsForGroups()
{
    std::vector<PkGridItem> items;
    if (_selectAssetsGroup) {
        // The filter is set before enumerating, so the photo list follows _filterType.
        _selectAssetsGroup->setAssetsFilter(_filterType);
        _selectAssetsGroup->enumerateAssets([&](const std::shared_ptr<Asset>& asset, long, bool&) { items.push_back(asset); });
    }
    // The list is reversed from the enumeration order; with no album shown the grid simply becomes
    // empty.
    std::reverse(items.begin(), items.end());
    _assetsArray = std::move(items);
    reloadGrid();
}

// ---- Grid ----------------------------------------------------------------------------------

long PkAssetsGridController::collectionViewNumberOfItemsInSection(CollectionView&, long)
{
    // Album mode puts the camera cell in front, so 12 photos give 13 items while 12 stills give
    // 12.
    return static_cast<long>(_assetsArray.size()) + (showsStills() ? 0 : 1);
}

std::shared_ptr<CollectionViewCell> PkAssetsGridController::collectionViewCellForItemAtIndexPath(CollectionView& cv,
                                                                                                const IndexPath& indexPath)
{
    auto cell = cv.dequeueReusableCell<AlbumViewCell>(_cellIdentifier, indexPath);
    // Every dequeued cell reports its taps back to this controller.
    cell->setDelegate(std::static_pointer_cast<AlbumViewCellDelegate>(self<PkAssetsGridController>()));
    cell->setIsStills(showsStills());
    const long item = indexPath.item();
    if (showsStills()) {
        // Still cells map one to one onto _assetsArray; at() throws if the grid asks for an index
        // past the list.
        const std::string url = pkItemURL(_assetsArray.at(static_cast<size_t>(item)));
        cell->setimage(url);
        // A cell shows as picked when its URL matches any pick, whichever way that pick was made.
        cell->setIsSelected(isPicked(url));
        return cell;
    }
    // Any pending image load of the reused cell is cancelled before it is given new content.
    cell->imageView()->cancelImageLoad();
    if (item == 0) {
        // Item 0 is the camera cell, and a null asset marks it as such.
        cell->setAsset(nullptr);
        return cell;
    }
    // Album items are shifted by one for the camera cell, so item 5 shows _assetsArray[4].
    const auto& entry = _assetsArray.at(static_cast<size_t>(item - 1));
    cell->setAsset(std::get<std::shared_ptr<Asset>>(entry));
    cell->setIsSelected(isPicked(pkItemURL(entry)));
    return cell;
}

std::shared_ptr<CollectionReusableView> PkAssetsGridController::collectionViewViewForSupplementaryElementOfKind(
    CollectionView& cv, const std::string& kind, const IndexPath& indexPath)
{
    // If the dequeued view is not this footer class, the cast gives null, no text is set and null
    // is returned.
    auto footer = std::dynamic_pointer_cast<PkAssetsCollectionFooterView>(
        cv.dequeueReusableSupplementaryViewOfKind(kind, _footerIdentifier, indexPath));
    if (footer)
        footer->textLabel()->setText(footerText());
    return footer;
}

void PkAssetsGridController::collectionViewDidSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath)
{
    cv.deselectItemAtIndexPath(indexPath, false);
    // The browser page indexes _assetsArray directly. Stills map as they are, while album items
    // subtract the camera cell, so item 0 gives −1.
    const long page = showsStills() ? indexPath.item() : indexPath.item() - 1;
    if (page < 0) // the camera cell
        return;
    browerPhotoes(page);
}

void PkAssetsGridController::browerPhotoes(long page)
{
    auto browser = PkPhotoBrowser::create(Rect(0, 0, Device::current().screenWidth(), Device::current().screenHeight()));
    browser->setIsStills(showsStills());
    browser->setDelegate(std::static_pointer_cast<PkPhotoBrowserDelegate>(self<PkAssetsGridController>()));
    browser->setPickerController(self<PkAssetsGridController>());
    browser->setCurrentPage(page);
    std::vector<PkGridItem> pages;
    // In stills mode the browser pages through the large image URLs in _arrayBigImage, not the
    // grid's small ones. In album mode it pages through the grid's own photos.
    if (showsStills())
        pages.assign(_arrayBigImage.begin(), _arrayBigImage.end());
    else
        pages = _assetsArray;
    browser->setAssetsArray(pages);
    browser->show(true);
    // The browser is held only weakly, so photoBrowser() returns null once nothing else keeps it.
    _photoBrowser = browser;
}

// ---- Picks ---------------------------------------------------------------------------------

bool PkAssetsGridController::isPicked(const std::string& url) const
{
    // Picks are matched by URL alone, so the same photo counts as picked whichever album or
    // browser added it.
    return std::any_of(_selectedAssetArray.begin(), _selectedAssetArray.end(),
                       [&](const PkPickItem& pick) { return pkItemURL(pick) == url; });
}

std::vector<std::shared_ptr<PkAssets>> PkAssetsGridController::albumPicks() const
{
    std::vector<std::shared_ptr<PkAssets>> list;
    // Still URLs among the picks are skipped, leaving only the album records.
    for (const auto& pick : _selectedAssetArray)
        if (auto record = std::get_if<std::shared_ptr<PkAssets>>(&pick))
            list.push_back(*record);
    return list;
}

std::shared_ptr<PkAssets> PkAssetsGridController::pickFor(const std::shared_ptr<Asset>& asset) const
{
    // The record takes the album shown now; with no album shown, both album fields stay empty.
    auto record = PkAssets::create();
    if (_selectAssetsGroup) {
        record->groupPropertyID = _selectAssetsGroup->persistentID();
        record->groupPropertyURL = _selectAssetsGroup->url();
    }
    // A null asset gives an empty photo URL.
    record->assetPropertyURL = asset ? asset->url() : std::string();
    return record;
}

// Nothing here checks limits or duplicates; callers decide whether an item may be added.
void PkAssetsGridController::addAssetsObject(const PkPickItem& item) { _selectedAssetArray.push_back(item); }

void PkAssetsGridController::removeAssetsObject(const std::string& url)
{
    // Only the first pick with this URL is removed, and an unknown URL changes nothing.
    auto it = std::find_if(_selectedAssetArray.begin(), _selectedAssetArray.end(),
                           [&](const PkPickItem& pick) { return pkItemURL(pick) == url; });
    if (it != _selectedAssetArray.end())
        _selectedAssetArray.erase(it);
}

void PkAssetsGridController::resetFinishFrame()
{
    // Nothing happens before setUpPicker has created the finish item.
    if (!_finishItem)
        return;
    const bool any = !_selectedAssetArray.empty();
    _finishItem->setEnabled(any);
    _btnFinish->setTitleColor(any ? kFinishEnabled : Color::gray());
}

void PkAssetsGridController::showLimitMessage() const
{
    Tool::showWarningTip("最多选择" + std::to_string(_maximumNumberOfSelection) + "张照片", 2);
}

void PkAssetsGridController::didSelectItemAssetsViewCell(AlbumViewCell& cell)
{
    const unsigned long c = _selectedImageCount;
    // Two limits apply: the running count against the fixed limit, and this list's picks against
    // the host's maximum. For example, if the host already holds 2 pictures, two more picks bring
    // the count to 4 and a third shows the message.
    if (c >= fixedLimit() || _selectedAssetArray.size() >= _maximumNumberOfSelection) {
        showLimitMessage();
        return;
    }
    // The count rises only for accepted picks, and it does so before the hook and the add run.
    _selectedImageCount = c + 1;
    willAddGridPick();
    // A still is stored by its URL, and an album photo as a PkAssets record for the shown album.
    if (showsStills())
        addAssetsObject(cell.imageUrl());
    else
        addAssetsObject(pickFor(cell.asset()));
    resetFinishFrame();
    cell.setIsSelected(true);
}

void PkAssetsGridController::didDeselectItemAssetsViewCell(AlbumViewCell& cell)
{
    // The count never drops below zero, even if the host set it lower than the number of picks.
    if (_selectedImageCount > 0)
        --_selectedImageCount;
    // The pick is removed by the same URL that isPicked compares, taken from the still or the
    // cell's asset.
    removeAssetsObject(showsStills() ? cell.imageUrl() : (cell.asset() ? cell.asset()->url() : std::string()));
    resetFinishFrame();
    cell.setIsSelected(false);
}

void PkAssetsGridController::photoBrowserDidSelectAtIndex(PkPhotoBrowser&, long index)
{
    // Indexes outside _assetsArray are ignored.
    if (index < 0 || static_cast<size_t>(index) >= _assetsArray.size())
        return;
    const auto& entry = _assetsArray[static_cast<size_t>(index)];
    // Browser indexes address _assetsArray directly, with no camera offset. This method neither
    // checks the limits nor changes the running count.
    if (auto url = std::get_if<std::string>(&entry))
        addAssetsObject(*url);
    else
        addAssetsObject(pickFor(std::get<std::shared_ptr<Asset>>(entry)));
    resetFinishFrame();
    // The grid is reloaded so its cells reflect the change made in the browser.
    reloadGrid();
}

void PkAssetsGridController::photoBrowserDidDeselectAtIndex(PkPhotoBrowser&, long index)
{
    if (index < 0 || static_cast<size_t>(index) >= _assetsArray.size())
        return;
    removeAssetsObject(pkItemURL(_assetsArray[static_cast<size_t>(index)]));
    resetFinishFrame();
    reloadGrid();
}

// ---- Camera --------------------------------------------------------------------------------

void PkAssetsGridController::startPhotoAssetsViewCell(AlbumViewCell&)
{
    // The camera is refused by the same two limits as a grid pick, with a message that names the
    // fixed limit.
    if (_selectedAssetArray.size() >= _maximumNumberOfSelection || _selectedImageCount >= fixedLimit()) {
        Tool::showWarningTip("你已经选择了" + std::to_string(fixedLimit()) + "张图片", 2);
        return;
    }
    // On a device without a camera the tap does nothing.
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera))
        return;
    auto camera = ImagePickerController::create();
    camera->setSourceType(ImagePickerSourceType::Camera);
    camera->setAllowsEditing(false);
    camera->setDelegate(std::static_pointer_cast<ImagePickerControllerDelegate>(self<PkAssetsGridController>()));
    presentViewController(camera, true);
}

void PkAssetsGridController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                               const ImagePickerInfo& info)
{
    // The shot is saved into the album shown now; with no album shown the name is empty.
    const std::string albumName = _selectAssetsGroup ? _selectAssetsGroup->name() : std::string();
    std::weak_ptr<PkAssetsGridController> weak = self<PkAssetsGridController>();
    PhotoAlbumManager::sharedManager()->saveImage(
        info.originalImage, albumName, [weak](const std::shared_ptr<Asset>& asset, const std::optional<Error>& error) {
            auto me = weak.lock();
            // A failed save, a missing asset or a gone controller drops the shot without any
            // message.
            if (!me || error || !asset)
                return;
            // A saved shot is added and the picker finishes at once, without another limit check
            // and without raising the running count.
            me->addAssetsObject(me->pickFor(asset));
            me->finishPhotoDidSelected();
        });
    // The camera is dismissed right after the save is started, without waiting for its callback.
    picker.dismissViewController(false);
}

void PkAssetsGridController::imagePickerControllerDidCancel(ImagePickerController& picker) { picker.dismissViewController(true); }
