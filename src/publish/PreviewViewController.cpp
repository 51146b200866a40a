/*
 * Fills the preview from the composer's shared lists, then asks for the user's profile. Either
 * answer builds the table and menu, once. The rows are the author, the title, the first paragraph,
 * and then one row per picture. Publishing first checks the network. With a network it stores the
 * draft, uploads the PNGs unless there are no pictures or only stills, then posts the article with
 * its key. Otherwise it writes outbox rows. _publishing blocks a second publish until the outcome
 * is handled.
 */
#include "PreviewViewController.h"

#include "ArticlePublish.h"
#include "PreviewTableViewCell.h"
#include "ExView/HudOverlayView.h"
#include "ExView/PopView.h"
#include "core/Tool.h"
#include "core/ZQAppState.h"
#include "core/sqlDatabase.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesUpload.h"
#include "services/ServicesUser.h"

namespace {

// Keeps the 688:425 shape at the screen width less 24. A 375-wide screen gives 351 * 425 / 688 ≈
// 216.8.
float pictureHeight()
{
    const float W = static_cast<float>(Screen::main().bounds().size.width);
    return (W - 24.0f) * 425.0f / 688.0f;
}

} // namespace

// A fresh key, which the composer's key replaces through setArticleKey.
PreviewViewController::PreviewViewController() : _articleKey(ArticlePublish::newKey()) {}

void PreviewViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::white());
    imageCount = -1;
    initPreviewData();
    getUserInfo();
}

void PreviewViewController::viewWillAppear(bool)
{
    setNeedsStatusBarAppearanceUpdate();
    Analytics::beginLogPageView("进入文章浏览页");
}


void PreviewViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView("退出文章浏览页");
}

void PreviewViewController::initPreviewData()
{
    auto& state = ZQAppState::shared();
    _arrarPreview.clear();
    // One model per picture, holding a copy of the image. When the title or text list is shorter,
    // the missing entries are "".
    for (std::size_t i = 0; i < state._arrayImage.size(); ++i) {
        auto model = std::make_shared<PreviewModel>();
        model->previewImage = std::make_shared<Image>(state._arrayImage[i]);
        model->previewTitle = i < state._arrayTitle.size() ? state._arrayTitle[i] : "";
        model->previewContent = i < state._arrayContent.size() ? state._arrayContent[i] : "";
        _arrarPreview.push_back(model);
    }
}

void PreviewViewController::getUserInfo()
{
    // A weak capture, so a pending request does not keep a popped controller alive.
    std::weak_ptr<PreviewViewController> weak = std::static_pointer_cast<PreviewViewController>(shared_from_this());
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            if (auto self = weak.lock()) {
                self->userModel = std::move(user);
                self->initCtrl();
            }
        },
        [weak](const Error&) {
            if (auto self = weak.lock()) {
                // The table is still built. Row 0 then gets an empty nickname and an empty avatar
                // URL, so the avatar is hidden.
                self->initCtrl();
                Tool::showWarningTip("加载个人信息失败", 1.0);
            }
        });
}

void PreviewViewController::initCtrl()
{
    // A second call keeps the existing table and menu.
    if (_tableView)
        return;
    const Rect b = Screen::main().bounds();
    const double W = b.size.width, H = b.size.height;
    _tableView = TableView::create({ 0, 0, W, H }, TableViewStyle::Plain);
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(std::shared_ptr<TableViewDataSource>(std::static_pointer_cast<PreviewViewController>(shared_from_this())));
    _tableView->setDelegate(std::shared_ptr<TableViewDelegate>(std::static_pointer_cast<PreviewViewController>(shared_from_this())));
    view()->addSubview(_tableView);

    std::weak_ptr<PreviewViewController> weak = std::static_pointer_cast<PreviewViewController>(shared_from_this());
    _viewMenu = View::create({ 0, H - 63, W, 63 });
    auto button = [&](const Rect& frame, const char* normal, const char* highlighted, long tag) {
        auto b = Button::create(frame);
        b->setImage(Image::named(normal));
        b->setImage(Image::named(highlighted), ControlState::Highlighted);
        b->setTag(tag);
        // Both buttons go through onButtonUpload with their tag. The weak capture avoids a button
        // → handler → controller cycle.
        b->addTarget(ControlEvent::TouchUpInside, [weak, tag](Control&) {
            if (auto self = weak.lock())
                self->onButtonUpload(tag);
        });
        _viewMenu->addSubview(b);
        return b;
    };
    button({ 10, 0, 53, 53 }, "btn_edit.png", "btn_edit_selected.png", 100);
    _btnSubmit = button({ W - 63, 0, 53, 53 }, "btn_submit.png", "btn_submit_selected.png", 200);
    view()->addSubview(_viewMenu);
}

long PreviewViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Three fixed rows come before the pictures.
    return static_cast<long>(_arrarPreview.size()) + 3;
}

std::shared_ptr<TableViewCell> PreviewViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // A new cell on every call, so this method can also be used to measure heights.
    auto cell = PreviewTableViewCell::create("Cell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    const long row = indexPath.row;
    if (row == 0) {
        cell->setIntroductionText("", 0, "", userModel ? userModel->nickname.value_or("") : "",
                                  userModel ? userModel->portrait_url.value_or("") : "", 5);
    } else if (row == 1) {
        cell->setIntroductionText(_strTitle, 0, "", "", "", 5);
        // The style is set after layout, so the text was measured with the layout's own font.
        cell->_lableText->setFont(Font::systemFont(17));
        cell->_lableText->setTextColor(Color::black());
    } else if (row == 2) {
        cell->setIntroductionText(_strContent, 0, "", "", "", 5);
        cell->_lableText->setFont(Font::systemFont(14));
    } else if (row - 3 < static_cast<long>(_arrarPreview.size())) {
        const auto& model = _arrarPreview[static_cast<std::size_t>(row - 3)];
        if (model->previewImage)
            cell->_imageView->setImage(*model->previewImage);
        cell->setIntroductionText(model->previewContent.value_or(""), pictureHeight(), model->previewTitle.value_or(""),
                                  "", "", 20);
        cell->_lableText->setFont(Font::systemFont(14));
    }
    return cell;
}

double PreviewViewController::tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath& indexPath)
{
    const long row = indexPath.row;
    // Row 0 is a fixed 80, and an empty title collapses row 1. The other rows build a cell and
    // take its height: row 1 plus 10, row 2 plus 20, and a picture row plus 40 when it has text.
    // An empty-text picture row on a 375 screen is about 216.8.
    if (row == 0)
        return 80;
    if (row == 1 && _strTitle.empty())
        return 0;
    const double height = tableViewCellForRowAtIndexPath(table, indexPath)->frame().size.height;
    if (row == 1)
        return height + 10;
    if (row == 2)
        return height + 20;
    const auto& model = _arrarPreview[static_cast<std::size_t>(row - 3)];
    return model->previewContent.value_or("").empty() ? height : height + 40;
}

void PreviewViewController::onButtonUpload(long tag)
{
    if (tag == 100) {
        Analytics::event("contentEvent39");
        if (auto nav = navigationController())
            nav->popViewController(true);
        return;
    }
    // Taps during a publish are ignored, so a double tap sends one request.
    if (tag != 200 || _publishing)
        return;
    Analytics::event("contentEvent40");
    _publishing = true;
    _waitingForNetwork = true;
    std::weak_ptr<PreviewViewController> weak = std::static_pointer_cast<PreviewViewController>(shared_from_this());
    ZQNetWorkState::getNetWorkState([weak](int state) {
        auto self = weak.lock();
        // Only the first network answer acts. Later answers find the flag cleared.
        if (!self || !self->_waitingForNetwork)
            return;
        self->_waitingForNetwork = false;
        // States 1 and 2 take the upload path. Any other state queues the article locally.
        if (state == 1 || state == 2)
            self->uploadImage();
        else
            self->saveDataToLocal();
    });
}

StoredArticle PreviewViewController::article() const
{
    auto& state = ZQAppState::shared();
    // Taken from the shared lists at the time of the call, together with the key and the author.
    return { movie_id, _strTitle, _strContent, state._arrayImage, state._arrayTitle, state._arrayContent,
             _articleKey, ArticleRows::author() };
}

void PreviewViewController::uploadImage()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "正在上传...", false, false);
    imageCount = -1;
    auto& state = ZQAppState::shared();
    // The server may take the article and its answer never arrive: until the 200 the article
    // stays stored as the film's draft with its key, for the next attempt.
    ArticleRows::saveDraft(article());
    std::weak_ptr<PreviewViewController> weak = std::static_pointer_cast<PreviewViewController>(shared_from_this());
    // Without pictures, or with stills only, nothing is uploaded. Stills go out as their URLs.
    if (state._arrayImage.empty() || bOnlyStills) {
        upLoadImageAndContent({});
        return;
    }
    std::vector<std::string> pngs;
    // Encoded in list order, so the returned paths line up with the picture indices.
    for (const auto& image : state._arrayImage)
        pngs.push_back(image.pngData());
    ServicesUpload::upLoadImages(
        pngs, "article",
        [weak](ServicesUpload::Items items, ServicesUpload::Answers) {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<std::string> paths;
            for (const auto& item : items)
                paths.push_back(item->path.value_or(""));
            self->upLoadImageAndContent(paths);
        },
        [weak](const Error& error) {
            Log::line("upload: " + error.domain);
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            PopView::showWithImageName(std::nullopt, "发布文章失败");
            self->_publishing = false;
        });
}

void PreviewViewController::upLoadImageAndContent(const std::vector<std::string>& paths)
{
    auto& state = ZQAppState::shared();
    PublishArticle article;
    article.title = _strTitle;
    article.text = _strContent;
    article.movieId = movie_id;
    // For each picture, the still URL or the uploaded path at the same index is used, or "" when
    // that list is shorter. For example, 3 pictures and 2 paths give an empty URL for the third.
    article.stills = bOnlyStills && !state._arrayImage.empty();
    for (std::size_t i = 0; i < state._arrayImage.size(); ++i) {
        std::string url = article.stills ? (i < _arrayStills.size() ? _arrayStills[i] : "") : (i < paths.size() ? paths[i] : "");
        article.pictures.push_back({ url, i < state._arrayTitle.size() ? state._arrayTitle[i] : "",
                                     i < state._arrayContent.size() ? state._arrayContent[i] : "" });
    }
    std::weak_ptr<PreviewViewController> weak = std::static_pointer_cast<PreviewViewController>(shared_from_this());
    ArticlePublish::post(
        article, _articleKey,
        [weak](long long status, const std::string& message) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_publishing = false;
            // The server's message is shown for any status. Only 200 clears the composer state,
            // deletes the draft, leaves the screens and posts the finish notification.
            PopView::showWithImageName(std::nullopt, message);
            if (status != 200)
                return;
            Tool::removeAllStillsAndContent();
            sqlDatabase::deletePublishDraft(self->movie_id, ArticleRows::author());
            self->popPastComposer();
            NotificationCenter::defaultCenter().post("notifition_publishFinish", std::static_pointer_cast<ViewController>(self));
        },
        [weak](const Error& error) {
            Log::line("publish: " + error.domain);
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_publishing = false;
            PopView::showWithImageName(std::nullopt, "发布文章失败");
        });
}

std::vector<std::shared_ptr<publishCacheModel>> PreviewViewController::returnArray()
{
    Analytics::event("contentEvent38");
    // An article without pictures is queued as well: the user is told it was published.
    return ArticleRows::rows(article(), sqlDatabase::kOutboxFlag);
}

void PreviewViewController::saveDataToLocal()
{
    // Runs synchronously within this call, so capturing this is enough.
    auto fail = [this] {
        _publishing = false;
        PopView::showWithImageName(std::nullopt, "发布文章失败");
    };
    if (!sqlDatabase::createTable(sqlDatabase::kPublishCacheTable)) {
        Log::line("保存用户发表文章数据失败");
        return fail();
    }
    auto rows = returnArray();
    // The film id is parsed with atoll; text that is not a number gives 0.
    const std::int64_t film = std::atoll(movie_id.c_str());
    if (!sqlDatabase::insertPublishData(rows, film, ArticleRows::author())) {
        Log::line("插入用户发表文章数据失败");
        return fail();
    }
    // A successful insert ends like a 200: the shared stills and texts are cleared and the screens
    // are left.
    Tool::removeAllStillsAndContent();
    _publishing = false;
    PopView::showWithImageName(std::nullopt, "发布文章成功");
    popPastComposer();
}

void PreviewViewController::popPastComposer()
{
    auto nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    // With the stack [root, list, composer, preview], size 4 gives stack[1], which lands on the
    // controller below the composer. Shorter stacks pop to the root.
    if (stack.size() >= 3)
        nav->popToViewController(stack[stack.size() - 3], true);
    else
        nav->popToRootViewController(true);
}
