// The composer: slots, the limit check, typing, drafts, and the picker's results.
#include "PublishTest.h"

#include "core/Tool.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "publish/PkImagePickerController.h"
#include "publish/AlbumViewCell.h"

using namespace publishtest;

namespace {

class Composer : public PublishTest {
protected:
    // Picks the stills of the picker's first tab at the given items and finishes the pick.
    void pickStills(const std::shared_ptr<PublishViewController>& c, std::initializer_list<long> items)
    {
        // The add slot sits at the index equal to the number of pictures already held. With two
        // pictures it is slot 2, so tapping it opens the picker.
        ASSERT_TRUE(zqtest::tap(c->slotButton(static_cast<int>(ZQAppState::shared()._arrayImage.size()))));
        settle();
        // The picker's navigation controller may be presented either by the composer or by the
        // app's navigation controller, so both places are checked.
        auto presented = c->presentedViewController() ? c->presentedViewController() : app.navigation()->presentedViewController();
        auto nav = std::dynamic_pointer_cast<NavigationController>(presented);
        ASSERT_TRUE(nav);
        auto picker = std::dynamic_pointer_cast<PkImagePickerController>(nav->viewControllers().front());
        ASSERT_TRUE(picker);
        // Items are indices in section 0 of the picker's grid. Running the loop idle after each
        // check-button tap lets each selection finish before the next one is made.
        for (long item : items) {
            auto cell = std::dynamic_pointer_cast<AlbumViewCell>(
                picker->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
            ASSERT_TRUE(cell);
            ASSERT_TRUE(zqtest::tap(cell->checkButton()));
            zqtest::runUntilIdle();
        }
        ASSERT_TRUE(zqtest::tap(picker->finishButton()));
        settle(2);
        // After Finish the picker must be gone, so the caller is back on the composer with the
        // picked pictures added.
        EXPECT_FALSE(c->presentedViewController());
    }
};

// Encodes each of the six slots as text. A visible slot button is "add" when its image is hidden
// and "picture" otherwise, "+delete" is appended when the delete button shows, and a slot with
// nothing visible is "-". For example, one picture gives picture+delete, add, then four "-".
std::vector<std::string> shownSlots(PublishViewController& c)
{
    std::vector<std::string> out;
    for (int k = 0; k < 6; ++k) {
        std::string s;
        if (!c.slotButton(k)->isHidden())
            s += c.slotImage(k)->isHidden() ? "add" : "picture";
        if (!c.deleteButton(k)->isHidden())
            s += "+delete";
        out.push_back(s.empty() ? "-" : s);
    }
    return out;
}

} // namespace

TEST_F(Composer, OpensEmptyWithTheAddSlotAndTheFullCounter)
{
    auto c = openComposer();
    EXPECT_TRUE(c->onlyStills());
    EXPECT_EQ(shownSlots(*c), (std::vector<std::string> { "add", "-", "-", "-", "-", "-" }));
    // The counter starts at 2000, the body-text limit checked by the preview button.
    EXPECT_EQ(c->counterLabel()->text(), "2000");
    EXPECT_FALSE(c->titlePlaceholder()->isHidden());
    EXPECT_TRUE(c->prefersStatusBarHidden());
    // The back-swipe gesture is disabled while the composer is open.
    EXPECT_FALSE(app.navigation()->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(Composer, DeletingASlotMovesTheLaterPicturesWithTheirTexts)
{
    // Four stored rows give four pictures. The fourth has an empty caption and, as the content
    // check below shows, empty body text, but it still counts as a picture.
    storeRows(1, "0", { "台词一", "台词二", "台词三", "" });
    auto c = openComposer();
    auto& state = ZQAppState::shared();
    ASSERT_EQ(state._arrayImage.size(), 4u);
    EXPECT_FALSE(c->onlyStills());
    EXPECT_EQ(shownSlots(*c), (std::vector<std::string> { "picture+delete", "picture+delete", "picture+delete",
                                                          "picture+delete", "add", "-" }));

    // Deleting slot 1 shrinks the picture list from 4 to 3. The caption and body lists shift left
    // with it and stay six entries long, padded with "".
    ASSERT_TRUE(zqtest::tap(c->deleteButton(1)));
    EXPECT_EQ(state._arrayImage.size(), 3u);
    EXPECT_EQ(state._arrayTitle, (std::vector<std::string> { "台词一", "台词三", "", "", "", "" }));
    EXPECT_EQ(state._arrayContent, (std::vector<std::string> { "台词一的正文", "台词三的正文", "", "", "", "" }));
    EXPECT_EQ(shownSlots(*c), (std::vector<std::string> { "picture+delete", "picture+delete", "picture+delete", "add", "-", "-" }));
}

TEST_F(Composer, SixPicturesLeaveNoAddSlot)
{
    storeRows(1, "0", { "1", "2", "3", "4", "5", "6" });
    auto c = openComposer();
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(c->slotImage(k)->isHidden());
    // With six pictures every slot shows a picture and none is left to add.
    EXPECT_EQ(shownSlots(*c), std::vector<std::string>(6, "picture+delete"));
}

TEST_F(Composer, TheLimitCheckStopsAtTheFirstProblemInOrder)
{
    // The limits in the cases are title 22, body text 2000, caption 26 and picture text 1000, each
    // allowed exactly and refused at one over. An empty body is refused, checks run title first,
    // and slot index 2 is reported one-based as the 3rd picture. A captionSlot of -1 leaves the
    // picture texts untouched.
    struct Case {
        const char* name;
        int title, text, captionSlot, caption, pictureText;
        const char* warning; // "" = the preview opens
    } cases[] = {
        { "empty text", 0, 0, -1, 0, 0, "请输内容" },
        { "title 22", 22, 10, -1, 0, 0, "" },
        { "title 23", 23, 10, -1, 0, 0, "标题字数超出限制" },
        { "text 2000", 5, 2000, -1, 0, 0, "" },
        { "text 2001", 5, 2001, -1, 0, 0, "正文字数超出限制" },
        { "caption 26 in slot 3", 5, 10, 2, 26, 0, "" },
        { "caption 27 in slot 3", 5, 10, 2, 27, 0, "第3张图片的台词字数超出限制" },
        { "picture text 1000", 5, 10, 2, 0, 1000, "" },
        { "picture text 1001", 5, 10, 2, 0, 1001, "第3张图片的图片正文字数超出限制" },
        { "title before text", 23, 2001, -1, 0, 0, "标题字数超出限制" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = openComposer();
        c->titleView()->setText(std::string(static_cast<std::size_t>(k.title), 'T'));
        c->contentView()->setText(std::string(static_cast<std::size_t>(k.text), 'x'));
        auto& state = ZQAppState::shared();
        if (k.captionSlot >= 0) {
            state._arrayTitle[static_cast<std::size_t>(k.captionSlot)] = std::string(static_cast<std::size_t>(k.caption), 'c');
            state._arrayContent[static_cast<std::size_t>(k.captionSlot)]
                = std::string(static_cast<std::size_t>(k.pictureText), 'p');
        }
        ASSERT_TRUE(app.tapText("预览"));
        zqtest::runUntilIdle();
        // On a warning the composer stays on top. Otherwise the preview is on top and is popped
        // first, so the later pop closes the composer before the next case opens a fresh one.
        if (*k.warning) {
            EXPECT_EQ(tip(), k.warning);
            EXPECT_EQ(app.topScreen(), c);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<PreviewViewController>(app.topScreen()));
            app.navigation()->popViewController(false);
        }
        app.navigation()->popViewController(false);
        settle(2);
    }
}

TEST_F(Composer, TitleTypingStopsAtTheScreensCapacityAndTheCounterTurnsRedOnAPaste)
{
    auto c = openComposer();
    ASSERT_TRUE(zqtest::tap(c->titleView()));
    // Typing stops at 19 characters, and the counter then shows 19 − 19 = 0. Pasting bypasses that
    // stop, so 22 characters give 19 − 22 = −3 and turn the counter red.
    ASSERT_TRUE(zqtest::typeText(std::string(25, 'a')));
    EXPECT_EQ(c->titleView()->text(), std::string(19, 'a'));
    EXPECT_EQ(c->counterLabel()->text(), "0");
    c->titleView()->setText("");
    ASSERT_TRUE(zqtest::pasteText(std::string(22, 'b')));
    EXPECT_EQ(c->counterLabel()->text(), "-3");
    EXPECT_EQ(c->counterLabel()->textColor(), Color::rgb(255, 0, 0));
    ASSERT_TRUE(zqtest::deleteBackward(22));
    // Deleting every pasted character brings the placeholder back.
    EXPECT_FALSE(c->titlePlaceholder()->isHidden());

    // The emoji is dropped with a tip, while the character before it is kept.
    ASSERT_TRUE(zqtest::typeText("好😀"));
    EXPECT_EQ(c->titleView()->text(), "好");
    EXPECT_EQ(tip(), "不支持表情");
}

TEST_F(Composer, CancelKeepsTheDraftWhichStaysStoredWhileTheComposerIsOpen)
{
    storeRows(1, "0", { "旧台词" }, "旧标题", "旧正文");
    auto c = openComposer();
    EXPECT_EQ(c->titleView()->text(), "旧标题");
    EXPECT_EQ(ZQAppState::shared()._arrayTitle[0], "旧台词");
    // Opening the composer reads the stored draft but leaves it in place.
    EXPECT_EQ(draftOf(1).size(), 1u) << "opening must not consume the draft";

    c->titleView()->setText("新标题");
    ASSERT_TRUE(app.tapText("取消"));
    // Cancel empties the shared picture and text lists at once, and the draft is saved afterwards.
    EXPECT_TRUE(ZQAppState::shared()._arrayImage.empty()) << "the lists are cleared at once";
    // Opening again reads after the save.
    auto again = openComposer();
    EXPECT_EQ(again->titleView()->text(), "新标题");
    EXPECT_EQ(again->contentView()->text(), "旧正文");
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 1u);
    EXPECT_EQ(ZQAppState::shared()._arrayTitle, (std::vector<std::string> { "旧台词", "", "", "", "", "" }));

    // A title only is one row without picture.
    ASSERT_TRUE(zqtest::tap(again->deleteButton(0)));
    // With the only picture deleted, the draft saved on cancel is a single row with no image data
    // that still carries the title.
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();
    auto rows = draftOf(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->imageData);
    EXPECT_EQ(rows[0]->title.value_or(""), "新标题");

    // Nothing written: no draft.
    auto empty = openComposer();
    // With no title, no text and no pictures, cancel leaves no draft behind.
    empty->titleView()->setText("");
    empty->contentView()->setText("");
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();
    EXPECT_TRUE(draftOf(1).empty());
}

// The system ends the app some time after it went to the background, without "取消": what was
// typed and picked is the draft when the composer opens again.
TEST_F(Composer, WhatIsWrittenSurvivesTheAppEndedInTheBackground)
{
    auto c = openComposer();
    c->titleView()->becomeFirstResponder();
    ASSERT_TRUE(zqtest::typeText("夜场"));
    c->contentView()->becomeFirstResponder();
    ASSERT_TRUE(zqtest::typeText("散场后的晚风"));
    pickStills(c, { 0, 1 });
    ASSERT_EQ(ZQAppState::shared()._arrayImage.size(), 2u);

    Application::shared().moveToBackground();
    // Moving to the background keeps the composer and its lists as they are.
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 2u) << "going to the background closes nothing";
    EXPECT_EQ(app.topScreen(), c);
    // Ended: the screens go without "取消", and the scratch lists with the process.
    app.navigation()->popToRootViewController(false);
    // Popping to the root and clearing the scratch lists stands in for the process ending. The
    // reopened composer must still show the title, text and both pictures, so they have to be
    // stored without a cancel.
    Tool::removeAllStillsAndContent();
    settle();
    Application::shared().moveToForeground();

    auto again = openComposer();
    EXPECT_EQ(again->titleView()->text(), "夜场");
    EXPECT_EQ(again->contentView()->text(), "散场后的晚风");
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 2u);
    EXPECT_EQ(shownSlots(*again), (std::vector<std::string> { "picture+delete", "picture+delete", "add", "-", "-", "-" }));

    // A composer already closed leaves the draft to whatever closed it.
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();
    settle();
    // Once the draft is deleted after the composer closed, a later background and foreground cycle
    // must not write it again.
    sqlDatabase::deletePublishDraft("1", me());
    Application::shared().moveToBackground();
    Application::shared().moveToForeground();
    EXPECT_TRUE(draftOf(1).empty());
}

// Another account signs in on the device: the first one's draft does not open for it, and is
// still there when the first signs in again. A draft stored by earlier builds (no author) opens
// for anyone.
TEST_F(Composer, ADraftOpensOnlyForItsAuthor)
{
    // The first account's id is kept so it can be restored at the end.
    const Json first = Json(Config::getUserId());
    auto c = openComposer();
    c->titleView()->setText("甲的标题");
    c->contentView()->setText("甲的正文");
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();
    storeRows(2, "0", {}, "旧的标题", "旧的正文"); // no author

    // Under another id the first account's draft (id 1) opens empty. That account's own save must
    // not replace the first account's draft, as the final checks show.
    Config::setUserId(Json(424242));
    auto other = openComposer();
    EXPECT_EQ(other->titleView()->text(), "");
    EXPECT_EQ(other->contentView()->text(), "");
    other->contentView()->setText("乙的正文");
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();
    // Draft 2 has no author, so it still opens for the second account.
    auto old = openComposer(2);
    EXPECT_EQ(old->titleView()->text(), "旧的标题");
    ASSERT_TRUE(app.tapText("取消"));
    PublishViewController::waitForDraftSaves();

    Config::setUserId(first);
    auto back = openComposer();
    EXPECT_EQ(back->titleView()->text(), "甲的标题");
    EXPECT_EQ(back->contentView()->text(), "甲的正文");
}

TEST_F(Composer, StillsOnlyPicksKeepOneStillPerPictureAndPublishTheirURLs)
{
    auto c = openComposer();
    pickStills(c, { 0, 1, 2, 3 });
    ASSERT_EQ(ZQAppState::shared()._arrayImage.size(), 4u);
    ASSERT_EQ(c->stills().size(), 4u);
    EXPECT_TRUE(c->onlyStills());
    const auto stills = c->stills();
    EXPECT_NE(stills[2].find("!388"), std::string::npos);
    ASSERT_TRUE(zqtest::tap(c->deleteButton(1)));
    // Deleting slot 1 drops that picture's URL and keeps the rest in order.
    EXPECT_EQ(c->stills(), (std::vector<std::string> { stills[0], stills[2], stills[3] }));
    EXPECT_EQ(tip(), "");

    // Three stills publish their URLs: no grant, no upload.
    c->contentView()->setText("正文");
    // Because every picture is a picked still, the preview publishes their URLs directly.
    ASSERT_TRUE(app.tapText("预览"));
    settle();
    auto preview = std::dynamic_pointer_cast<PreviewViewController>(app.topScreen());
    ASSERT_TRUE(preview);
    // Clearing the earlier requests leaves only what the publish button sends.
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(preview->publishButton()));
    zqtest::runUntilIdle();
    EXPECT_EQ(paths(), std::vector<std::string> { "/content/article/publish/v1.2" });
    ASSERT_EQ(publishes().size(), 1u);
    const auto form = publishes().front();
    // The form has the post's title, text, movie_id and activity_id, then still, aside and text
    // for each of the three pictures. The second still is therefore the original third URL.
    EXPECT_EQ(partNames(form), (std::vector<std::string> { "title", "text", "movie_id", "activity_id", "still", "aside",
                                                           "text", "still", "aside", "text", "still", "aside", "text" }));
    EXPECT_EQ(part(form, "still", 1), stills[2]);
    EXPECT_EQ(toast(), "发布成功");
}
