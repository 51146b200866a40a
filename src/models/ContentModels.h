#pragma once
// Records of the film community's replies on the content endpoint: topic issues, feeds,
// article lists, article details and comments. Keys are the reply's own (lower case with
// underscores); times are texts as the server writes them.
#include "ZQModel.h"

// A user as author or actor.
struct publishUserModel : ZQModel<publishUserModel> {
    std::optional<Number> id;
    std::optional<std::string> nickname;
    std::optional<std::string> portrait_url;   // missing counts as empty
    std::optional<std::string> user_type;      // role name shown beside the name
    std::optional<std::string> org_desc;

    static void fields(ZQFields<publishUserModel>& f);
};
extern template class ZQModel<publishUserModel>;

// One picture of an article.
struct imageListModel : ZQModel<imageListModel> {
    std::optional<Number> paragraph_id;
    std::optional<std::string> value;          // the picture's address
    std::optional<std::string> content_type;
    std::optional<std::string> aside;          // caption

    static void fields(ZQFields<imageListModel>& f);
};
extern template class ZQModel<imageListModel>;

// An article as the lists show it.
struct ContentArticleModel : ZQModel<ContentArticleModel> {
    std::optional<Number> id;
    std::optional<std::string> title;
    std::optional<std::string> abstract;
    std::optional<std::string> article_url;    // missing counts as empty
    std::optional<std::string> published_at;
    std::shared_ptr<publishUserModel> published_by;
    std::vector<std::shared_ptr<imageListModel>> image_list;
    std::optional<Number> like_count;
    std::optional<Number> comment_count;
    std::optional<Number> is_like;             // text "0" or missing: not liked
    std::optional<Number> is_activity;

    static void fields(ZQFields<ContentArticleModel>& f);
};
extern template class ZQModel<ContentArticleModel>;

// One item of a topic issue or of a cinema or film article list.
struct ContentListModel : ZQModel<ContentListModel> {
    std::optional<std::string> content_type;   // "article" or "activity" (left out by the lists)
    std::shared_ptr<ContentArticleModel> article;

    static void fields(ZQFields<ContentListModel>& f);
};
extern template class ZQModel<ContentListModel>;

// One past topic issue.
struct MorningEveningDrumModel : ZQModel<MorningEveningDrumModel> {
    std::optional<Number> id;
    std::optional<std::string> label;          // "晨钟" morning, "暮鼓" evening
    std::optional<std::string> name;
    std::optional<std::string> logo_url;
    std::optional<std::string> date;
    std::optional<std::string> is_view;        // "1" when already opened

    static void fields(ZQFields<MorningEveningDrumModel>& f);
};
extern template class ZQModel<MorningEveningDrumModel>;

// "/content/topic/past/v1.2": a page of past issues.
struct MorningEveningDrumListModel : ZQModel<MorningEveningDrumListModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::vector<std::shared_ptr<MorningEveningDrumModel>> topic_list;

    static void fields(ZQFields<MorningEveningDrumListModel>& f);
};
extern template class ZQModel<MorningEveningDrumListModel>;

// "/content/topic": one issue with its articles.
struct ContentBlockModel : ZQModel<ContentBlockModel> {
    std::optional<Number> id;
    std::optional<std::string> name;
    std::optional<std::string> content;
    std::optional<std::string> label;          // "晨钟" morning; anything else evening
    std::optional<std::string> logo_url;
    std::optional<std::string> bandage_url;
    std::optional<std::string> bandage_desc1;
    std::optional<std::string> bandage_desc2;
    std::optional<std::string> topic_url;
    std::optional<std::string> date;           // "yyyy-M-d"
    std::optional<std::string> lunar_date;
    std::optional<Number> like_count;
    std::optional<Number> is_like;
    std::optional<Number> version;
    std::vector<std::shared_ptr<ContentListModel>> content_list;

    static void fields(ZQFields<ContentBlockModel>& f);
};
extern template class ZQModel<ContentBlockModel>;

// A film in a feed entry.
struct MoviewModel : ZQModel<MoviewModel> {
    std::optional<Number> id;
    std::optional<std::string> title;
    std::optional<std::string> logo_url;       // missing counts as empty

    static void fields(ZQFields<MoviewModel>& f);
};
extern template class ZQModel<MoviewModel>;

// One feed entry.
struct FeedListModel : ZQModel<FeedListModel> {
    std::optional<std::string> content_type;   // "article"; "activity" entries are left out
    std::shared_ptr<ContentArticleModel> article;
    std::optional<std::string> action;
    std::optional<Number> action_id;
    std::shared_ptr<publishUserModel> action_by;
    std::optional<std::string> action_at;
    std::shared_ptr<MoviewModel> movie;

    static void fields(ZQFields<FeedListModel>& f);
};
extern template class ZQModel<FeedListModel>;

// "/user/movie/feed", "/user/friends/feed", "/user/feed": a page of a feed.
struct AttentionFilmModel : ZQModel<AttentionFilmModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::optional<Number> version;
    std::vector<std::shared_ptr<FeedListModel>> feed;

    static void fields(ZQFields<AttentionFilmModel>& f);
};
extern template class ZQModel<AttentionFilmModel>;

// "/content/by_cinema" and "/content/by_movie": a page of articles about a cinema or a film.
struct FilmCinemaModel : ZQModel<FilmCinemaModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::vector<std::shared_ptr<ContentListModel>> content_list;

    static void fields(ZQFields<FilmCinemaModel>& f);
};
extern template class ZQModel<FilmCinemaModel>;

// One paragraph of an article.
struct ContentModel : ZQModel<ContentModel> {
    std::optional<std::string> content_type;   // "image" or "text"
    std::optional<std::string> value;          // the picture's address or the text
    std::optional<std::string> paragraph_id;   // read as an integer
    std::optional<std::string> aside;

    static void fields(ZQFields<ContentModel>& f);
};
extern template class ZQModel<ContentModel>;

// "/content/article": one article's details.
struct ContentDetialModel : ZQModel<ContentDetialModel> {
    std::optional<Number> id;
    std::optional<std::string> title;
    std::optional<std::string> article_url;    // missing counts as empty
    std::optional<Number> like_count;
    std::optional<Number> comment_count;
    std::optional<Number> is_like;
    std::vector<std::shared_ptr<ContentModel>> content;
    std::optional<std::string> published_at;
    std::shared_ptr<publishUserModel> published_by;
    std::optional<Number> is_activity;
    std::optional<std::string> copyright;

    static void fields(ZQFields<ContentDetialModel>& f);
};
extern template class ZQModel<ContentDetialModel>;

// One quoted comment.
struct parentModel : ZQModel<parentModel> {
    std::optional<Number> comment_id;
    std::optional<std::string> content;
    std::optional<std::string> published_at;
    std::shared_ptr<publishUserModel> published_by;
    std::optional<Number> like_count;
    bool is_like = false;                      // not read; missing is false
    std::optional<Number> emotion;
    std::optional<Number> floor;
    std::optional<std::string> status;         // "该评论已被删除" when deleted

    static void fields(ZQFields<parentModel>& f);
};
extern template class ZQModel<parentModel>;

// One comment.
struct commentListModel : ZQModel<commentListModel> {
    std::optional<Number> comment_id;
    std::optional<std::string> content;
    std::optional<std::string> published_at;
    std::shared_ptr<publishUserModel> published_by; // missing: no author fields
    std::optional<Number> like_count;
    bool is_like = false;                      // missing is false
    std::optional<Number> emotion;             // 1 support, -1 against, 0 none
    std::optional<Number> floor;
    std::vector<std::shared_ptr<parentModel>> parent;

    static void fields(ZQFields<commentListModel>& f);
};
extern template class ZQModel<commentListModel>;

// "/content/comment/list": a page of an article's comments.
struct NewCommentModel : ZQModel<NewCommentModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::optional<Number> article_id;
    std::vector<std::shared_ptr<commentListModel>> comment_list;

    static void fields(ZQFields<NewCommentModel>& f);
};
extern template class ZQModel<NewCommentModel>;
