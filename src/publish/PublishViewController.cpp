/*
 * Runs the article composer. A three-row table holds the title, the first paragraph and six
 * picture slots, with a top bar for cancel and preview and a keyboard bar carrying a counter and
 * an insert button. Pictures live in _arrayImage and are mirrored into ZQAppState's scratch lists,
 * whose captions and picture texts the picture editor fills by index, and reloadButton redraws the
 * slots from both. The film's draft is read on load. "取消" saves it on a background thread and
 * leaving the app saves it at once, while draftSaves makes reads and immediate saves wait for
 * pending background saves. Picker picks are loaded one at a time, at most six.
 */
#include "PublishViewController.h"
#include "ExView/DismissPresented.h"

#include "ArticlePublish.h"
#include "ArticleRows.h"
#include "PreviewViewController.h"
#include "PublishEditViewController.h"
#include "PublishRules.h"
#include "ExView/HudOverlayView.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "core/ZQAppState.h"
#include "core/sqlDatabase.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/ImageFetcher.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

const Color kPlaceholderColor = Color::rgb(208, 208, 212);
const Color kCounterColor = Color::rgb(221, 221, 221);
const Color kLineColor = Color::rgb(231, 231, 231);
// Six matches the six slot buttons; every path that adds pictures stops at this count.
constexpr std::size_t kMaxPictures = 6;

// Draft saves started by "取消" and not yet written.
struct DraftSaves {
    std::mutex lock;
    std::condition_variable done;
    // Raised before a save is handed to the background and lowered when it finishes, so zero means
    // no save is in flight.
    int pending = 0;
};
// A function-local static, so all composer instances share one counter. A save begun by a closed
// composer therefore still holds back the next composer's read.
DraftSaves& draftSaves()
{
    static DraftSaves saves;
    return saves;
}

// Placeholders sit inside their text view as subviews and are only hidden, never removed, once the
// view has text.
std::shared_ptr<Label> placeholder(const Rect& frame, const std::string& text)
{
    auto label = Label::create(frame);
    label->setText(text);
    label->setFont(Font::systemFont(14));
    label->setTextColor(kPlaceholderColor);
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace

// Blocks the calling thread until no background draft save is pending. The predicate form returns
// at once when none is pending and rides out spurious wakeups.
void PublishViewController::waitForDraftSaves()
{
    auto& saves = draftSaves();
    std::unique_lock guard(saves.lock);
    saves.done.wait(guard, [&] { return saves.pending == 0; });
}

void PublishViewController::viewDidLoad()
{
    // Starts as stills-only. A draft with rows or a pick with album photos turns it off, and the
    // preview receives the flag.
    bOnlyStills = true;
    view()->setBackgroundColor(Color::rgb(242, 238, 232));
    _arrayStills.clear();
    _arrayImage.clear();
    // The views must exist before readDatabase, which writes the draft into the text views and
    // slots.
    initPublishUI();
    readDatabase();
}

void PublishViewController::initPublishUI()
{
    const Rect b = Screen::main().bounds();
    const double W = b.size.width, H = b.size.height;
    // Button and observer closures capture this weak pointer, so they do not keep the controller
    // alive. shared_from_this needs the controller to be owned by a shared_ptr already.
    std::weak_ptr<PublishViewController> weak = std::static_pointer_cast<PublishViewController>(shared_from_this());

    _viewMenu = View::create({ 0, 0, W, 44 });
    _viewMenu->setBackgroundColor(Color::white());
    // The tag is what onButtonMenu switches on: 100 for "取消" and 200 for "预览".
    auto menuButton = [&](const Rect& frame, const std::string& title, const Color& colour, long tag, bool left) {
        auto button = Button::create(frame);
        button->setTitle(title);
        button->setTitleColor(colour);
        button->setFont(Font::systemFont(14));
        button->setContentHorizontalAlignment(left ? ControlContentHorizontalAlignment::Left
                                                   : ControlContentHorizontalAlignment::Right);
        button->setTag(tag);
        button->addTarget(ControlEvent::TouchUpInside, [weak, tag](Control&) {
            if (auto self = weak.lock())
                self->onButtonMenu(tag);
        });
        _viewMenu->addSubview(button);
    };
    menuButton({ 15, 0, 160, 44 }, "取消", Color::black(), 100, true);
    menuButton({ W - 175, 0, 160, 44 }, "预览", Color::rgb(147, 214, 41), 200, false);
    view()->addSubview(_viewMenu);

    // Rows 0 and 1: the title and the first paragraph with their placeholders.
    _textTitle = TextView::create({ 15, 0, W - 30, 40 });
    _textTitle->setFont(Font::systemFont(17));
    _textTitle->setBackgroundColor(Color::clear());
    _textTitle->setDelegate(std::shared_ptr<TextViewDelegate>(std::static_pointer_cast<PublishViewController>(shared_from_this())));
    _labelPlaceTitle = placeholder({ 0, 0, W - 30, 40 }, "  标题");
    _textTitle->addSubview(_labelPlaceTitle);

    _textViewContent = TextView::create({ 15, 10, W - 30, 70 });
    _textViewContent->setFont(Font::systemFont(14));
    _textViewContent->setBackgroundColor(Color::clear());
    _textViewContent->setDelegate(std::shared_ptr<TextViewDelegate>(std::static_pointer_cast<PublishViewController>(shared_from_this())));
    _labelPlaceContent = placeholder({ 0, 7, W - 30, 18 }, "  我是文章第一段，先写我");
    _textViewContent->addSubview(_labelPlaceContent);

    // Row 2: the six picture slots.
    const double s = (W - 50) / 3;
    _slotsView = View::create({ 0, 0, W, s * 2.2 });
    for (int k = 0; k < 6; ++k) {
        const int r = k / 3, c = k % 3;
        const Rect frame { c * s + 15 + 5 * c, r * (s + 10) + 5, s, s };
        auto slot = Button::create(frame);
        slot->setTag(k);
        slot->setCornerRadius(4);
        slot->setClipsToBounds(true);
        slot->setImage(Image::named("button_addimage+.png"));
        slot->addTarget(ControlEvent::TouchUpInside, [weak, k](Control&) {
            if (auto self = weak.lock())
                self->tapSelectImage(k);
        });
        auto picture = ImageView::create(frame);
        picture->setBackgroundColor(Color::white(0, 0.4));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setCornerRadius(4);
        picture->setClipsToBounds(true);
        picture->setHidden(true);
        picture->setUserInteractionEnabled(false);
        auto veil = Label::create(frame);
        veil->setBackgroundColor(Color::white(0, 0.4));
        veil->setCornerRadius(4);
        veil->setClipsToBounds(true);
        veil->setHidden(true);
        veil->setUserInteractionEnabled(false);
        // The edit mark sits in the veil's bottom-right corner; reloadButton switches its image
        // between finished and not finished.
        auto mark = ImageView::create(Rect { s - 33, s - 33, 33, 33 });
        mark->setImage(Image::named("image_editNofinish.png"));
        veil->addSubview(mark);
        // Just inside the slot's top-right corner: with s = 108.33, column 0's button spans x
        // 98.33 to 120.33 against a slot edge at 123.33.
        auto del = Button::create({ (c + 1) * s + 5 * c - 10, r * (s + 10) + 8, 22, 22 });
        del->setBackgroundImage(Image::named("button_delete.png"));
        del->setTag(k);
        del->setHidden(true);
        del->addTarget(ControlEvent::TouchUpInside, [weak, k](Control&) {
            if (auto self = weak.lock())
                self->onButonDeleteImage(k);
        });
        // The slot button lies under the picture and veil, which take no touches.
        _slotsView->addSubview(slot);
        _slotsView->addSubview(picture);
        _slotsView->addSubview(veil);
        _slotsView->addSubview(del);
        // These per-slot arrays are filled once here; reloadButton only hides, shows and re-images
        // their entries.
        btnSelect[k] = slot;
        _imageviewTop[k] = picture;
        _labelBlack[k] = veil;
        _imageViewEditStatus[k] = mark;
        _btnDelete[k] = del;
    }

    // The table starts below the 44-point bar, with a 10-point gap.
    _tableView = TableView::create({ 0, 54, W, H }, TableViewStyle::Plain);
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(std::shared_ptr<TableViewDataSource>(std::static_pointer_cast<PublishViewController>(shared_from_this())));
    _tableView->setDelegate(std::shared_ptr<TableViewDelegate>(std::static_pointer_cast<PublishViewController>(shared_from_this())));
    view()->addSubview(_tableView);

    // The bar is 80 tall but placed at H - 40, so at first only the counter half shows and the
    // insert button lies below the screen. The keyboard handlers move it so all 80 points are
    // visible.
    _keyboradMenu = View::create({ 0, H - 40, W, 80 });
    _keyboradMenu->setBackgroundColor(Color::white());
    auto line = View::create({ 0, 40, W, 1 });
    line->setBackgroundColor(kLineColor);
    _keyboradMenu->addSubview(line);
    _labelTextCount = Label::create({ W - 60, 10, 40, 20 });
    _labelTextCount->setTextAlignment(TextAlignment::Right);
    _labelTextCount->setFont(Font::systemFont(14));
    _labelTextCount->setTextColor(kCounterColor);
    // Starts at the text limit, the right count for an empty first paragraph.
    _labelTextCount->setText("2000");
    _keyboradMenu->addSubview(_labelTextCount);
    _btnInsert = Button::create({ 15, 50, 25, 25 });
    _btnInsert->setBackgroundImage(Image::named("button_insertimage.png"));
    _btnInsert->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonSelectImage();
    });
    _keyboradMenu->addSubview(_btnInsert);
    view()->addSubview(_keyboradMenu);

    auto& centre = NotificationCenter::defaultCenter();
    auto self = std::static_pointer_cast<PublishViewController>(shared_from_this());
    centre.addObserver(self, Keyboard::WillShowNotification, [weak](const Notification& n) {
        if (auto s = weak.lock())
            s->showKeyboardImage(n);
    });
    centre.addObserver(self, Keyboard::WillHideNotification, [weak](const Notification& n) {
        if (auto s = weak.lock())
            s->hideKeyboardImage(n);
    });
    // The system may end the app while it is in the background: what has been written so far
    // is kept as the draft, as the comment page keeps its unsent text.
    centre.addObserver(self, Application::WillResignActiveNotification, [weak](const Notification&) {
        if (auto s = weak.lock())
            s->keepDraft();
    });
}

std::shared_ptr<TableViewCell> PublishViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // A new cell is made on every request and the long-lived title, paragraph and slot views are
    // moved into it. The same views therefore appear in whichever cell the table asked for last.
    auto cell = TableViewCell::create(TableViewCellStyle::Default, "cellTitle");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::clear());
    const double W = Screen::main().bounds().size.width;
    switch (indexPath.row) {
    case 0:
        cell->contentView()->addSubview(_textTitle);
        break;
    case 1: {
        auto line = View::create({ 0, 0, W, 1 });
        line->setBackgroundColor(kLineColor);
        cell->contentView()->addSubview(line);
        cell->contentView()->addSubview(_textViewContent);
        // The keyboard opens at once on the first paragraph.
        auto text = _textViewContent;
        // Posted so focus is taken after the cell has been returned and placed. Every build of row
        // 1 posts it again, so the keyboard reopens whenever the table rebuilds that cell.
        RunLoop::main().post([text] { text->becomeFirstResponder(); });
        break;
    }
    case 2:
        cell->contentView()->addSubview(_slotsView);
        break;
    default:
        break;
    }
    return cell;
}

double PublishViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const double W = Screen::main().bounds().size.width;
    switch (indexPath.row) {
    case 0: return 40;
    case 1: return 85;
    // Must equal the slots view's height set in initPublishUI, or the second row of slots is
    // clipped or padded.
    case 2: return (W - 50) / 3 * 2.2;
    default: return 0;
    }
}

void PublishViewController::viewWillAppear(bool)
{
    setNeedsStatusBarAppearanceUpdate();
    Analytics::beginLogPageView("进入文章发表页");
}

void PublishViewController::viewDidAppear(bool)
{
    setEdgeSwipe(false);
    // Redraws the slots each time the composer appears, so captions and texts written in the
    // picture editor show up as finished marks on return.
    reloadButton();
}

void PublishViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView("退出文章发表页");
    setEdgeSwipe(true);
}

// "取消" and the preview are the only ways back: a swipe would leave without keeping the draft.
void PublishViewController::setEdgeSwipe(bool enabled)
{
    if (auto nav = navigationController())
        if (auto& pan = nav->interactivePopGestureRecognizer())
            pan->setEnabled(enabled);
}

// ---- Draft ----

void PublishViewController::readDatabase()
{
    Tool::removeAllStillsAndContent();
    // The scratch lists are cleared first, and the read waits for any "取消" save still running, so
    // it sees the latest draft.
    waitForDraftSaves();
    auto rows = sqlDatabase::selectPublishDraft(_movieId, ArticleRows::author());
    if (!rows.empty())
        bOnlyStills = false;
    // A draft keeps its article's key: an attempt the server took before its answer was lost
    // (or the app was ended) is then sent again under the same key and not published twice.
    _articleKey.clear();
    for (const auto& row : rows)
        if (row->article_key && !row->article_key->empty()) {
            // The first row with a non-empty key supplies it; without one a new key is made.
            _articleKey = *row->article_key;
            break;
        }
    if (_articleKey.empty())
        _articleKey = ArticlePublish::newKey();
    auto& state = ZQAppState::shared();
    auto decoded = [](const std::shared_ptr<publishCacheModel>& row) {
        return row->imageData ? Image::fromData(*row->imageData) : Image();
    };
    // One row with no decodable picture is a text-only draft: its title and text are used and the
    // scratch lists stay cleared. Otherwise every row is walked, rows with a picture fill the
    // lists up to six, and the title and text come from the last row.
    if (rows.size() == 1 && decoded(rows.front()).isNull()) {
        pCahceModel = rows.front();
    } else {
        std::vector<std::string> captions, texts;
        for (const auto& row : rows) {
            pCahceModel = row;
            Image picture = decoded(row);
            if (picture.isNull() || _arrayImage.size() >= kMaxPictures)
                continue;
            _arrayImage.push_back(picture);
            captions.push_back(row->aside.value_or(""));
            texts.push_back(row->asideContent.value_or(""));
        }
        // Padded to six so every slot has an entry. Three picture rows give three read values and
        // three empty strings; no rows give an empty image list and six empty strings in each
        // list.
        captions.resize(6);
        texts.resize(6);
        state._arrayImage = _arrayImage;
        state._arrayTitle = captions;
        state._arrayContent = texts;
    }
    if (pCahceModel) {
        _textTitle->setText(pCahceModel->title.value_or(""));
        _textViewContent->setText(pCahceModel->content.value_or(""));
    }
    _labelPlaceTitle->setHidden(!_textTitle->text().empty());
    _labelPlaceContent->setHidden(!_textViewContent->text().empty());
    reloadButton();
}

StoredArticle PublishViewController::article() const
{
    auto& state = ZQAppState::shared();
    return { std::to_string(_movieId), _textTitle->text(), _textViewContent->text(), state._arrayImage,
             state._arrayTitle, state._arrayContent, _articleKey, ArticleRows::author() };
}

void PublishViewController::saveToDatabase()
{
    // The snapshot is taken before the scratch lists are cleared, and the background task sees
    // only this copy, so the clearing cannot change what is saved.
    StoredArticle snapshot = article();
    Tool::removeAllStillsAndContent();
    {
        std::lock_guard guard(draftSaves().lock);
        // Raised before the task is scheduled, so a waitForDraftSaves called right after cannot
        // see zero while this save is still queued.
        ++draftSaves().pending;
    }
    RunLoop::main().runInBackground([snapshot = std::move(snapshot)] {
        ArticleRows::saveDraft(snapshot);
        auto& saves = draftSaves();
        {
            std::lock_guard guard(saves.lock);
            --saves.pending;
        }
        // Notified after the lock is released, waking any thread blocked in waitForDraftSaves.
        saves.done.notify_all();
    });
}

// Stores the open article as the draft, without closing anything ("取消" is unchanged). Only
// while the composer is on its navigation stack: once it is closed, "取消", a publish or an
// offline save has already decided what the film's draft is.
void PublishViewController::keepDraft()
{
    auto nav = navigationController();
    if (!nav || !_textTitle)
        return;
    const auto& stack = nav->viewControllers();
    if (std::find(stack.begin(), stack.end(), shared_from_this()) == stack.end())
        return;
    // Waits for earlier background saves so that this immediate write lands last and is not
    // overwritten by an older snapshot.
    waitForDraftSaves();
    ArticleRows::saveDraft(article());
}

// ---- Slots ----

void PublishViewController::reloadButton()
{
    auto& state = ZQAppState::shared();
    // Every slot and delete button is hidden first. The first n slots then show picture, delete
    // button and mark, and slot n shows the add button. With two pictures, slots 0 and 1 show
    // pictures, slot 2 the add button and slots 3–5 nothing; with six there is no add button.
    for (int k = 0; k < 6; ++k) {
        btnSelect[k]->setHidden(true);
        _btnDelete[k]->setHidden(true);
    }
    const std::size_t n = std::min(_arrayImage.size(), kMaxPictures);
    if (n == 0) {
        // With no pictures, slot 0 uses a different add image from the "+" one used after existing
        // pictures.
        btnSelect[0]->setHidden(false);
        btnSelect[0]->setImage(Image::named("button_addimage.png"));
        btnSelect[0]->setBackgroundImage(Image());
        for (int k = 0; k < 6; ++k) {
            _labelBlack[k]->setHidden(true);
            _imageviewTop[k]->setHidden(true);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        btnSelect[i]->setHidden(false);
        _labelBlack[i]->setHidden(false);
        _imageviewTop[i]->setHidden(false);
        _btnDelete[i]->setHidden(false);
        _imageviewTop[i]->setImage(_arrayImage[i]);
        // A slot counts as edited when either its caption or its picture text is non-empty. The
        // size checks cover lists shorter than six.
        const bool edited = (i < state._arrayTitle.size() && !state._arrayTitle[i].empty())
            || (i < state._arrayContent.size() && !state._arrayContent[i].empty());
        _imageViewEditStatus[i]->setImage(Image::named(edited ? "image_editfinish.png" : "image_editNofinish.png"));
    }
    for (std::size_t k = n; k < 6; ++k) {
        _labelBlack[k]->setHidden(true);
        _imageviewTop[k]->setHidden(true);
    }
    if (n <= 5) {
        btnSelect[n]->setHidden(false);
        btnSelect[n]->setImage(Image::named("button_addimage+.png"));
        btnSelect[n]->setBackgroundImage(Image());
    }
}

void PublishViewController::tapSelectImage(long tag)
{
    Analytics::endEvent("contentEvent35");
    hideKeyboard();
    // Tags outside the six slots are ignored.
    if (tag >= 0 && tag <= 5)
        pushToPickerOrEditImage(tag);
}

void PublishViewController::pushToPickerOrEditImage(long tag)
{
    // A tap on the first empty slot opens the picker, a tap on a filled slot opens the editor at
    // that index, and a tap further on does nothing. With three pictures, tag 3 opens the picker,
    // tag 1 edits the second picture and tag 4 is ignored.
    if (tag == static_cast<long>(_arrayImage.size())) {
        selectPicker();
        Analytics::endEvent("contentEvent34");
        return;
    }
    if (tag > static_cast<long>(_arrayImage.size()))
        return;
    Analytics::endEvent("contentEvent33");
    auto editor = PublishEditViewController::create();
    // The editor gets its own copy of the picture list; its text edits reach the composer only
    // through ZQAppState's lists.
    editor->set_arrImage(_arrayImage);
    editor->set_nSelectImage(static_cast<int>(tag));
    if (auto nav = navigationController())
        nav->pushViewController(editor, true);
}

void PublishViewController::onButtonSelectImage()
{
    selectPicker();
    Analytics::endEvent("contentEvent34");
}

void PublishViewController::onButonDeleteImage(long k)
{
    Analytics::endEvent("contentEvent32");
    if (_arrayImage.empty() || k < 0 || k >= static_cast<long>(_arrayImage.size()))
        return;
    auto& state = ZQAppState::shared();
    _arrayImage.erase(_arrayImage.begin() + k);
    state._arrayImage = _arrayImage;
    // Padding to six first keeps erase(k) in range. Pushing an empty string afterwards keeps the
    // length at six, shifting later captions down with their pictures: deleting k = 1 turns [a, b,
    // c, "", "", ""] into [a, c, "", "", "", ""].
    for (auto* list : { &state._arrayTitle, &state._arrayContent }) {
        list->resize(6);
        list->erase(list->begin() + k);
        list->push_back("");
    }
    // The stills list is trimmed only when it has an entry at k.
    if (k < static_cast<long>(_arrayStills.size()))
        _arrayStills.erase(_arrayStills.begin() + k);
    reloadButton();
}

// ---- Picker ----

void PublishViewController::selectPicker()
{
    hideKeyboard();
    auto picker = PkImagePickerController::create();
    picker->setDelegate(std::shared_ptr<PkImagePickerControllerDelegate>(std::static_pointer_cast<PublishViewController>(shared_from_this())));
    picker->setShowsCancelButton(true);
    picker->setAllowsMultipleSelection(true);
    picker->setMinimumNumberOfSelection(1);
    picker->setMaximumNumberOfSelection(6);
    // Passes the number of pictures already held, alongside the maximum of six.
    picker->setSelectedImageCount(_arrayImage.size());
    picker->set_movieId(std::to_string(_movieId));
    presentViewController(NavigationController::create(picker), true);
}

void PublishViewController::dismissPicker(std::function<void()> completion) { dismissPresented(*this, std::move(completion)); }

void PublishViewController::imagePickerControllerDidCancel(PkImagePickerController&) { dismissPicker(); }

void PublishViewController::imagePickerControllerDidSelectAsset(PkImagePickerController&, const std::shared_ptr<PkAssets>&,
                                                                bool, const std::string&)
{
    // A single-asset choice only closes the picker; no picture is added.
    dismissPicker();
}

void PublishViewController::imagePickerControllerDidSelectAssets(PkImagePickerController&,
                                                                 const std::vector<std::shared_ptr<PkAssets>>& picked,
                                                                 const std::vector<std::string>& stills, bool,
                                                                 const std::string& firslCheck)
{
    // Nothing chosen: the picker closes and no loading starts.
    if (picked.empty() && stills.empty()) {
        dismissPicker();
        return;
    }
    // Kept for loadPicks, which checks it against "album" to choose the loading order.
    strStillsOrAlumb = firslCheck;
    // The overlay stays up until loadPicks has answered for every pick.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "处理中...", false, false);
    const bool onlyStills = picked.empty();
    if (!picked.empty())
        Analytics::event("contentEvent26");
    if (!stills.empty())
        Analytics::event("contentEvent27");
    if (!picked.empty()) {
        bOnlyStills = false;
        assets = picked;
    }
    std::weak_ptr<PublishViewController> weak = std::static_pointer_cast<PublishViewController>(shared_from_this());
    // Loading starts only once the picker has been dismissed; the picks are copied into the
    // completion.
    dismissPicker([weak, picked, stills, onlyStills] {
        if (auto self = weak.lock())
            self->loadPicks(picked, stills, onlyStills);
    });
}

// Loads the picks one after another, in the order the first-tab mark gives: stills first unless
// the first pick was an album photo. A pick that cannot be loaded is left out and reported once
// all have answered; at most six pictures enter the lists.
void PublishViewController::loadPicks(std::vector<std::shared_ptr<PkAssets>> picked, std::vector<std::string> stills,
                                      bool stillsOnly)
{
    struct Step {
        bool still;
        std::string url;
    };
    auto steps = std::make_shared<std::vector<Step>>();
    // Album-first needs album picks to exist; with stills only, the order is simply the stills'
    // order.
    const bool albumFirst = !picked.empty() && strStillsOrAlumb == "album";
    auto addStills = [&] {
        for (const auto& url : stills)
            steps->push_back({ true, url });
    };
    auto addAlbum = [&] {
        for (const auto& a : picked)
            if (a)
                steps->push_back({ false, a->assetPropertyURL });
    };
    if (albumFirst) {
        addAlbum();
        addStills();
    } else {
        addStills();
        addAlbum();
    }
    auto failures = std::make_shared<int>(0);
    auto library = AssetsLibrary::create();
    std::weak_ptr<PublishViewController> weak = std::static_pointer_cast<PublishViewController>(shared_from_this());
    // run holds the step function, and the function captures run, so the chain keeps itself alive
    // between asynchronous callbacks until the last step clears it.
    auto run = std::make_shared<std::function<void(std::size_t)>>();
    *run = [weak, steps, failures, library, run, stillsOnly](std::size_t i) {
        auto self = weak.lock();
        if (!self)
            return;
        // Past the last step: the slots are redrawn once, the overlay is hidden and any failures
        // are reported in one tip.
        if (i >= steps->size()) {
            self->reloadButton();
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (*failures > 0)
                Tool::showWarningTip("图片加载失败", 1.0);
            *run = nullptr; // breaks the cycle
            return;
        }
        // Pictures past six are dropped but the chain still moves on. The next step is posted to
        // the main run loop rather than called directly, so steps run in order without nesting
        // inside callbacks.
        auto append = [weak, run, i](Image picture, std::optional<std::string> stillURL) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->_arrayImage.size() < kMaxPictures) {
                self->_arrayImage.push_back(picture);
                ZQAppState::shared()._arrayImage = self->_arrayImage;
                if (stillURL)
                    self->_arrayStills.push_back(*stillURL);
            }
            RunLoop::main().post([run, i] {
                // A cleared run means the chain has already finished, so the posted step does
                // nothing.
                if (*run)
                    (*run)(i + 1);
            });
        };
        auto skip = [failures, run, i] {
            ++*failures;
            RunLoop::main().post([run, i] {
                if (*run)
                    (*run)(i + 1);
            });
        };
        const Step step = (*steps)[i];
        if (step.still) {
            ImageFetcher::shared().fetch(step.url, [append, skip, step, stillsOnly](const QImage& image, const std::string&,
                                                                                 const Error* error) {
                if (error || image.isNull())
                    return skip();
                Image picture(image);
                // Only a stills-only pick records the still's URL in _arrayStills; in a mixed pick
                // the still is added as a picture alone.
                if (stillsOnly) {
                    // Stills-only picks are stored as JPEG, as the publish of their URLs shows them.
                    picture = Image::fromData(picture.jpegData(1.0));
                    if (picture.isNull())
                        return skip();
                    return append(picture, step.url);
                }
                append(picture, std::nullopt);
            });
            return;
        }
        library->assetForURL(
            step.url,
            [append, skip](const std::shared_ptr<Asset>& asset) {
                Image full = asset ? asset->fullScreenImage() : Image();
                if (full.isNull())
                    return skip();
                const Size px = ImageOperation::getImageWidthHeight(full);
                const float w = static_cast<float>(px.width), h = static_cast<float>(px.height);
                // Scales to 860 wide and keeps the aspect ratio: 1080 × 1920 becomes 860 × 1528.9
                // (1920 / (1080 / 860)).
                const float height = h / (w / 860.0f);
                append(ImageOperation::returnResutImage(full, { 860, height }), std::nullopt);
            },
            [skip](const Error&) { skip(); });
    };
    (*run)(0);
}

// ---- Text ----

void PublishViewController::updateCounter(TextView& textView)
{
    // Remaining = capacity - length. The title's capacity depends on the screen mode, the
    // paragraph's is 2000. A title of 21 characters against capacity 19 shows "-2" in red, which a
    // paste while below capacity can produce.
    long remaining = &textView == _textTitle.get()
        ? PublishRules::titleCapacity(Device::current().currentMode()) - static_cast<long>(ns::length(textView.text()))
        : static_cast<long>(PublishRules::kTextLimit) - static_cast<long>(ns::length(textView.text()));
    _labelTextCount->setText(std::to_string(remaining));
    _labelTextCount->setTextColor(remaining < 0 ? Color::rgb(255, 0, 0) : kCounterColor);
}

bool PublishViewController::textViewShouldBeginEditing(TextView& textView)
{
    updateCounter(textView);
    return true;
}

bool PublishViewController::textViewShouldChangeTextInRange(TextView& textView, TextRange range,
                                                            const std::string& replacement)
{
    // The same capacities as the counter, so the counter reaches 0 where normal typing stops.
    const long capacity = &textView == _textTitle.get() ? PublishRules::titleCapacity(Device::current().currentMode())
                                                        : static_cast<long>(PublishRules::kTextLimit);
    return PublishRules::acceptsTyping(textView.text(), capacity, range.length, replacement);
}

void PublishViewController::textViewDidChange(TextView& textView)
{
    const std::string text = textView.text();
    const std::string stripped = Tool::disableEmoji(text);
    // A shorter result means disableEmoji removed something, so the text is replaced and the user
    // is told once per change.
    if (stripped.size() < text.size()) {
        textView.setText(stripped);
        Tool::showWarningTip("不支持表情", 0.5);
    }
    // Picks the placeholder belonging to whichever view changed.
    auto& holder = &textView == _textTitle.get() ? _labelPlaceTitle : _labelPlaceContent;
    holder->setHidden(!textView.text().empty());
    updateCounter(textView);
}

void PublishViewController::showKeyboardImage(const Notification& n)
{
    const Rect b = Screen::main().bounds();
    // The bar is raised by the keyboard's final height so all 80 points sit just above it.
    const double keyboard = Keyboard::frameEnd(n).size.height;
    auto bar = _keyboradMenu;
    View::animate(0.25, [bar, b, keyboard] {
        bar->setFrame({ 0, b.size.height - 80 - keyboard, b.size.width, 80 });
    });
}

void PublishViewController::hideKeyboardImage(const Notification&)
{
    const Rect b = Screen::main().bounds();
    auto bar = _keyboradMenu;
    View::animate(0.25, [bar, b] { bar->setFrame({ 0, b.size.height - 80, b.size.width, 80 }); });
}

void PublishViewController::hideKeyboard()
{
    // Both views resign, since either may hold focus.
    _textTitle->resignFirstResponder();
    _textViewContent->resignFirstResponder();
}

// ---- Top bar ----

bool PublishViewController::JudgeInputContent()
{
    auto& state = ZQAppState::shared();
    auto problem = PublishRules::articleProblem(_textTitle->text(), _textViewContent->text(), state._arrayTitle,
                                                state._arrayContent);
    if (!problem)
        return true;
    Tool::showWarningTip(*problem, 1.0);
    // Only the empty-text case moves focus, back into the paragraph; length warnings leave focus
    // where it is.
    if (_textViewContent->text().empty()) {
        _textViewContent->becomeFirstResponder();
        Analytics::event("contentEvent43");
    }
    return false;
}

void PublishViewController::onButtonMenu(long tag)
{
    hideKeyboard();
    auto nav = navigationController();
    if (tag == 200) {
        Analytics::event("contentEvent30");
        if (!JudgeInputContent())
            return;
        auto preview = PreviewViewController::create();
        preview->set_strTitle(_textTitle->text());
        preview->set_strContent(_textViewContent->text());
        preview->setMovie_id(std::to_string(_movieId));
        preview->setBOnlyStills(bOnlyStills);
        preview->set_arrayStills(_arrayStills);
        // The preview receives the draft's key, so a publish from there is sent under the same key
        // as earlier attempts.
        preview->setArticleKey(_articleKey);
        if (nav)
            nav->pushViewController(preview, true);
        return;
    }
    if (tag == 100) {
        // The snapshot is taken and the save queued before the pop, so the composer can close
        // while the write is still running.
        saveToDatabase();
        Analytics::event("contentEvent29");
        Analytics::event("contentEvent42");
        if (nav)
            nav->popViewController(true);
    }
}
