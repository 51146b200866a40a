/*
 * Drives the article picker on top of the shared grid controller: two tab buttons swap between the
 * film's stills, fetched over the network, and the photo library. Switching tabs saves the leaving
 * tab's picks and restores the other tab's into _selectedAssetArray, then starts a new load. Each
 * load takes a generation number, and replies of an older generation are ignored. Finishing turns
 * still URLs into the composer's size and hands both pick lists to the delegate.
 */
#include "PkImagePickerController.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "services/ServiceStills.h"

namespace {
const Color kShownTab = Color::rgb(80, 77, 75);
// The picture size the composer downloads.
std::string stillForArticle(const std::string& url) { return Tool::MosaicString(url, "!388"); }
} // namespace

PkImagePickerController::PkImagePickerController()
    : PkAssetsGridController(kCellIdentifier, kFooterIdentifier, AssetsFilter::AllPhotos)
{
}

void PkImagePickerController::viewDidLoad()
{
    setUpPicker();
    _isStills = true;

    const double screenW = Device::current().screenWidth();
    // Weak, so the tab buttons' closures do not keep the controller alive.
    std::weak_ptr<PkImagePickerController> weak = self<PkImagePickerController>();
    // Both tabs are 50 points wide, side by side about the screen's centre: on a 375-point screen
    // they start at 137.5 and 187.5.
    auto tab = [&](const std::string& title, double x) {
        auto button = Button::create(Rect(x, 12, 50, NavigationBar::height - 25));
        button->setTitle(title);
        button->setFont(Font::systemFont(15));
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
        button->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto me = weak.lock())
                me->SelectAlbumAndStills(sender.self<Button>());
        });
        // Without a navigation controller the button is still made and kept, but never shown.
        if (auto nav = navigationController())
            nav->navigationBar()->addSubview(button);
        return button;
    };
    _btnStills = tab("剧照", screenW / 2 - 50);
    _btnAlbum = tab("相册", screenW / 2);
    setDefautButtn(_btnStills);

    // The grid exists before the stills request, so the reply has something to reload.
    buildGrid();
    loadStills();
}

void PkImagePickerController::viewWillAppear(bool) { Analytics::beginLogPageView("进入文章发表图片选择页"); }

void PkImagePickerController::viewWillDisappear(bool) { Analytics::endLogPageView("退出文章发表图片选择页"); }

void PkImagePickerController::setDefautButtn(const std::shared_ptr<Button>& shown)
{
    for (const auto& button : { _btnStills, _btnAlbum }) {
        const bool isShown = button == shown;
        button->setBackgroundColor(isShown ? kShownTab : Color::clear());
        button->setTitleColor(isShown ? Color::white() : Color::black());
    }
}

std::vector<std::string> PkImagePickerController::stillPicks() const
{
    std::vector<std::string> list;
    // Picks are a variant; only the string ones, the still URLs, are collected, in pick order.
    for (const auto& pick : _selectedAssetArray)
        if (auto url = std::get_if<std::string>(&pick))
            list.push_back(*url);
    return list;
}

void PkImagePickerController::SelectAlbumAndStills(const std::shared_ptr<Button>& button)
{
    const bool toStills = button == _btnStills;
    // Tapping the tab already shown does nothing, and a button that is neither tab is ignored.
    if (toStills == _isStills || (!toStills && button != _btnAlbum))
        return;
    setDefautButtn(button);
    if (!toStills) {
        NotificationCenter::defaultCenter().post("CancelLoadImage");
        _isStills = false;
        // The still picks are saved, then the album picks saved at the last switch become the
        // grid's selection.
        _arrayStillsSelected = stillPicks();
        _selectedAssetArray.assign(_arrayAlbumSelected.begin(), _arrayAlbumSelected.end());
        // Starting a new load makes any pending stills reply stale.
        startNewLoad();
        // A new enumeration brings new album objects: the first one is shown afresh.
        std::weak_ptr<PkImagePickerController> weak = self<PkImagePickerController>();
        loadAssetsGroups([weak](std::vector<std::shared_ptr<AssetsGroup>> groups) {
            // Only a non-empty enumeration shows an album; the first one is chosen.
            if (auto me = weak.lock(); me && !groups.empty())
                me->showAssetsGroup(groups.front());
        });
        return;
    }
    _isStills = true;
    // The album tab's picks are saved before the still picks are restored; stills are fetched anew
    // on each return.
    _arrayAlbumSelected = albumPicks();
    _selectedAssetArray.assign(_arrayStillsSelected.begin(), _arrayStillsSelected.end());
    loadStills();
}

void PkImagePickerController::loadStills()
{
    startNewLoad();
    // The generation is captured so the reply can tell whether a newer load or a tab switch came
    // first.
    const unsigned long generation = loadGeneration();
    std::weak_ptr<PkImagePickerController> weak = self<PkImagePickerController>();
    ServiceStills::getStills(
        _movieId,
        [weak, generation](std::vector<std::shared_ptr<StillsModel>> stills) {
            auto me = weak.lock();
            if (!me || !me->isCurrentLoad(generation))
                return;
            for (const auto& still : stills) {
                if (!still)
                    continue;
                // A missing URL is stored as an empty string, keeping small and large arrays the
                // same length and aligned by index.
                me->_assetsArray.push_back(still->url_small.value_or(""));
                me->_arrayBigImage.push_back(still->url.value_or(""));
            }
            me->reloadGrid();
        },
        [weak, generation](const Error&) {
            auto me = weak.lock();
            if (!me || !me->isCurrentLoad(generation))
                return;
            Tool::showWarningTip("加载剧照失败", 2);
        });
}

// Only the stills tab has a footer line.
std::string PkImagePickerController::footerText() const { return _isStills ? "剧照已全部看完~" : ""; }

void PkImagePickerController::willAddGridPick()
{
    // Set at the first grid pick only and never cleared here, so it names the tab picked from
    // first.
    if (_isStillsOrAbu.empty())
        _isStillsOrAbu = _isStills ? "stills" : "album";
}

void PkImagePickerController::finishPhotoDidSelected()
{
    Analytics::endEvent("contentEvent28");
    std::vector<std::string> stills;
    // The shown tab's picks come from the live selection; the other tab's come from what was saved
    // at the last switch.
    if (_isStills) {
        for (const auto& url : stillPicks())
            stills.push_back(stillForArticle(url));
    } else {
        _arrayAlbumSelected = albumPicks();
        for (const auto& url : _arrayStillsSelected)
            stills.push_back(stillForArticle(url));
    }
    // The saved still picks now hold the converted URLs.
    _arrayStillsSelected = stills;
    // A copy, so the delegate gets a list that later changes to the member cannot touch.
    const auto albums = _arrayAlbumSelected;
    if (auto d = _delegate.lock())
        d->imagePickerControllerDidSelectAssets(*this, albums, stills, false, _isStillsOrAbu);
}

void PkImagePickerController::cancelEventDidTouched()
{
    Analytics::endEvent("contentEvent25");
    if (auto d = _delegate.lock())
        d->imagePickerControllerDidCancel(*this);
}
