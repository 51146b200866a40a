/*
 * Declares the comment screen's controller as one object that is at once the view controller, the
 * table's data source and delegate, and the delegate of each comment cell, the slide-up sheet and
 * the growing text view. Callbacks from all these sources therefore arrive on the same instance
 * and work on the same private fields: the comment list, the selection indices, the page counters
 * and the loading flags. Public const accessors hand out the held views, buttons, labels and flags
 * without letting callers reassign the members. The private helpers split the work into loading,
 * header building, toolbar handling and input-bar handling.
 */
#pragma once
// The comments of one article: a header with the number of viewers and their avatars, the
// comments in server order (one published here goes on top) with their quoted floors, a
// floating toolbar over a tapped comment or floor ("盖楼", "复制", "举报" and, on the user's own
// items, "删除"), likes, and the input bar at the bottom that writes a comment or a reply.
//
// Paging: page 1 is asked 1 s after loading; the page number advances only when a page
// arrives, so a failed page is asked again by the next pull. Text not sent is kept under the
// article id when the page goes or the app resigns active, and comes back on the next visit.
#include "CommentRules.h"
#include "CommentViewCell.h"
#include "ExView/SlideUpActionSheet.h"
#include "models/ContentModels.h"
#include "models/UserModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/extras/GrowingTextView.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Because one object plays every delegate role, the table, cell, sheet and text-view callbacks can
// all read and write the selection and loading fields directly instead of passing them along to
// each other.
class CommentViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public CommentCellDeleagte,
                              public SlideUpActionSheetDelegate,
                              public GrowingTextViewDelegate {
public:
    // All seven constants are static constexpr pointers to string literals, so they need no
    // definition outside the class and are shared by every instance.
    static constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";
    static constexpr const char* kLoading = "加载中...";
    static constexpr const char* kPlaceholder = "说点什么...";
    static constexpr const char* kEmptyList = "沙发很寂寞，等你来坐坐 ~";
    static constexpr const char* kAllLoaded = "已经全部加载完毕";
    static constexpr const char* kCountNotification = "notifition_updateArticleCommentCountInTopic";
    static constexpr const char* kPageName = "文章评论页";

    // Uses std::make_shared, which needs the public default constructor on the next line; making
    // that constructor private would stop this factory from compiling.
    static std::shared_ptr<CommentViewController> create() { return std::make_shared<CommentViewController>(); }
    CommentViewController() = default;
    ~CommentViewController() override;

    std::int64_t articleId() const { return _articleId; }
    // Only stores the id; the setter starts no loading by itself.
    void setArticleId(std::int64_t id) { _articleId = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Always returns true, so the status bar stays hidden whenever this controller decides it.
    bool prefersStatusBarHidden() const override { return true; }
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    // Table
    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;

    // Cells
    void touchUpReplyView(const std::shared_ptr<CommentReplyView>& floor) override;
    void touchUpLike(const std::shared_ptr<Button>& button) override;
    void touchUpUserLogo(const std::shared_ptr<View>& avatar) override;
    void touchUpNick(const std::shared_ptr<Button>& nick) override;

    // Report sheet
    void actionSheetClickedButtonIndex(SlideUpActionSheet& sheet, long index) override;
    void actionSheetCancel(SlideUpActionSheet& sheet) override;

    // Input bar
    bool growingTextViewShouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                const std::string& replacement) override;
    void growingTextViewDidChange(GrowingTextView& view) override;
    void growingTextViewWillChangeHeight(GrowingTextView& view, double height) override;
    void growingTextViewDidChangeHeight(GrowingTextView& view, double height) override;

    void loadMoreData();
    void hideCommentToolBar();
    void touchUpCommentToolBarToPublishComment();
    void touchUpCommentToolBarToCopy();
    void touchUpCommentToolBarReport();
    void touchUpCommentToolBarDelete();
    void touchUpSendComment();
    void touchUpSupport();
    void touchUpAgainst();
    void touchUpCancel();
    void toBack();
    void didEnterBack();

    // For tests and the tour.
    const std::vector<std::shared_ptr<CommentInfo>>& commentList() const { return _commentList; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }
    const std::shared_ptr<View>& commentToolBar() const { return _viewCommentToolBar; }
    const std::shared_ptr<SlideUpActionSheet>& customSheet() const { return _customSheet; }
    const std::shared_ptr<GrowingTextView>& commentTextView() const { return _commentTextView; }
    const std::shared_ptr<View>& viewWriteComment() const { return _viewWriteComment; }
    const std::shared_ptr<Button>& buttonSend() const { return _buttonSend; }
    const std::shared_ptr<Button>& buttonGoBack() const { return _buttonGoBack; }
    const std::shared_ptr<Button>& buttonSupport() const { return _buttonSupport; }
    const std::shared_ptr<Button>& buttonAgainst() const { return _buttonAgainst; }
    const std::shared_ptr<Label>& currentLengthLabel() const { return _lblCurrentCommengLength; }
    const std::shared_ptr<Label>& maxLengthLabel() const { return _lblMaxCommentLength; }
    // Returned as int rather than bool, matching the int field it reads.
    int isSupport() const { return _isSupport; }
    std::int64_t pageIndex() const { return _pageIndex; }
    // Both selection indices start at -1, a value no table row can have.
    std::int64_t selectCellIndex() const { return _selectCellIndex; }
    std::int64_t selectReplyIndex() const { return _selectReplyIndex; }
    bool isLoadingOfCommentList() const { return _isLoadingOfCommentList; }
    bool isLogin() const { return _isLogin; }
    bool viewWriteCommentIsDisplay() const { return _viewWriteCommentIsDisplay; }
    // The attitude colours.
    static Color buttonDefaultColor() { return Color::rgb(49, 52, 58); }
    static Color buttonSelectedColor() { return Color::rgb(147, 214, 41); }

private:
    std::string articleKey() const;
    void loadCommentList();
    void commentPageArrived(std::int64_t page, const std::shared_ptr<NewCommentModel>& model);
    void commentPageFailed();
    void loadViewerList(const std::string& type);
    // The viewer list is taken by value, so a caller can move its vector in without a copy.
    void buildHeader(std::int64_t total, std::vector<std::shared_ptr<BrowseUserModel>> viewers);
    void fillCell(CommentViewCell& cell, const CommentInfo& comment, bool sizing);
    void showToolBar(double y, std::int64_t owner);
    void initCommentToolBar(bool own);
    // The comment or floor under the toolbar: its id, text and author.
    struct Selected {
        // Defaults to 0, the same value _reportCommentId and _deleteCommentId start with.
        std::int64_t commentId = 0;
        std::string content;
    };
    // Returns std::optional, so every caller must handle getting no Selected value at all.
    std::optional<Selected> selectedItem() const;
    void postReport(const Json& reason);
    void postDelete();
    void goLogin();
    void goUserIndexPage(const std::shared_ptr<View>& sender);
    std::shared_ptr<CommentInfo> commentOf(const std::shared_ptr<View>& control) const;

    // Input bar
    void initPublishCommentView();
    void registerForKeyboardNotifications();
    void keyboardWillShow(const Notification& n);
    void keyboardWillBeHidden(const Notification& n);
    void closeKeyboardIfRaised();
    void applyInsetRule(double textHeight);
    void showCounter();
    void changAttitudeButtonState();
    // The reply target is optional, so one handler covers sends both with and without a
    // comment::ReplyTarget.
    void publishSucceeded(const Json& body, const std::string& sent, const std::optional<comment::ReplyTarget>& target);
    void publishEnded();
    void resetBar();
    void storeUnsentText();

    // Stays 0 until setArticleId is called.
    std::int64_t _articleId = 0;
    std::vector<std::shared_ptr<CommentInfo>> _commentList;
    std::shared_ptr<View> _viewCommentToolBar;
    std::int64_t _selectCellIndex = -1;
    std::int64_t _selectReplyIndex = -1;
    // Both page counters start at 0.
    std::int64_t _totalPageCount = 0;
    std::int64_t _pageIndex = 0;
    std::int64_t _viewerTotalCount = 0;
    std::vector<std::shared_ptr<BrowseUserModel>> _viewerUserList;
    std::int64_t _reportCommentId = 0;
    // Starts as an empty JSON array rather than a null value.
    Json _reportButtonNameList = Json::array();
    std::int64_t _deleteCommentId = 0;
    // Both busy flags start false.
    bool _isLoadingOfCommentLike = false;
    bool _isLoadingOfCommentList = false;
    bool _isLogin = false;
    bool _isGoLogoView = false;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::shared_ptr<SlideUpActionSheet> _customSheet;
    std::shared_ptr<CommentViewCell> _sizingCell;

    std::shared_ptr<Button> _buttonGoBack;
    std::shared_ptr<View> _viewWriteComment;
    // Starts at 0 and is read back through isSupport.
    int _isSupport = 0;
    std::shared_ptr<Button> _buttonAgainst;
    std::shared_ptr<Button> _buttonSupport;
    std::shared_ptr<Button> _buttonSend;
    std::shared_ptr<Label> _lblCurrentCommengLength;
    std::shared_ptr<Label> _lblMaxCommentLength;
    std::shared_ptr<GrowingTextView> _commentTextView;
    double _keyboardHideTextVHight = 0;
    // Like the other input-bar flags below it, this starts false.
    bool _viewWriteCommentIsDisplay = false;
    bool _isLoadingOfSendComment = false;
    bool _isReplyCommentButtonClick = false;
    bool _keyboardIsVisible = false;
};
