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

    static void fields(ZQFields<publishUserModel>& f)
    {
        f("id", &publishUserModel::id);
        f("nickname", &publishUserModel::nickname);
        f("portrait_url", &publishUserModel::portrait_url);
        f("user_type", &publishUserModel::user_type);
        f("org_desc", &publishUserModel::org_desc);
    }
};

// One picture of an article.
struct imageListModel : ZQModel<imageListModel> {
    std::optional<Number> paragraph_id;
    std::optional<std::string> value;          // the picture's address
    std::optional<std::string> content_type;
    std::optional<std::string> aside;          // caption

    static void fields(ZQFields<imageListModel>& f)
    {
        f("paragraph_id", &imageListModel::paragraph_id);
        f("value", &imageListModel::value);
        f("content_type", &imageListModel::content_type);
        f("aside", &imageListModel::aside);
    }
};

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

    static void fields(ZQFields<ContentArticleModel>& f)
    {
        f("id", &ContentArticleModel::id);
        f("title", &ContentArticleModel::title);
        f("abstract", &ContentArticleModel::abstract);
        f("article_url", &ContentArticleModel::article_url);
        f("published_at", &ContentArticleModel::published_at);
        f("published_by", &ContentArticleModel::published_by);
        f("image_list", &ContentArticleModel::image_list);
        f("like_count", &ContentArticleModel::like_count);
        f("comment_count", &ContentArticleModel::comment_count);
        f("is_like", &ContentArticleModel::is_like);
        f("is_activity", &ContentArticleModel::is_activity);
    }
};

// One item of a topic issue or of a cinema or film article list.
struct ContentListModel : ZQModel<ContentListModel> {
    std::optional<std::string> content_type;   // "article" or "activity" (left out by the lists)
    std::shared_ptr<ContentArticleModel> article;

    static void fields(ZQFields<ContentListModel>& f)
    {
        f("content_type", &ContentListModel::content_type);
        f("article", &ContentListModel::article);
    }
};

// One past topic issue.
struct MorningEveningDrumModel : ZQModel<MorningEveningDrumModel> {
    std::optional<Number> id;
    std::optional<std::string> label;          // "晨钟" morning, "暮鼓" evening
    std::optional<std::string> name;
    std::optional<std::string> logo_url;
    std::optional<std::string> date;
    std::optional<std::string> is_view;        // "1" when already opened

    static void fields(ZQFields<MorningEveningDrumModel>& f)
    {
        f("id", &MorningEveningDrumModel::id);
        f("label", &MorningEveningDrumModel::label);
        f("name", &MorningEveningDrumModel::name);
        f("logo_url", &MorningEveningDrumModel::logo_url);
        f("date", &MorningEveningDrumModel::date);
        f("is_view", &MorningEveningDrumModel::is_view);
    }
};

// "/content/topic/past/v1.2": a page of past issues.
struct MorningEveningDrumListModel : ZQModel<MorningEveningDrumListModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::vector<std::shared_ptr<MorningEveningDrumModel>> topic_list;

    static void fields(ZQFields<MorningEveningDrumListModel>& f)
    {
        f("total_page", &MorningEveningDrumListModel::total_page);
        f("page_no", &MorningEveningDrumListModel::page_no);
        f("topic_list", &MorningEveningDrumListModel::topic_list);
    }
};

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

    static void fields(ZQFields<ContentBlockModel>& f)
    {
        f("id", &ContentBlockModel::id);
        f("name", &ContentBlockModel::name);
        f("content", &ContentBlockModel::content);
        f("label", &ContentBlockModel::label);
        f("logo_url", &ContentBlockModel::logo_url);
        f("bandage_url", &ContentBlockModel::bandage_url);
        f("bandage_desc1", &ContentBlockModel::bandage_desc1);
        f("bandage_desc2", &ContentBlockModel::bandage_desc2);
        f("topic_url", &ContentBlockModel::topic_url);
        f("date", &ContentBlockModel::date);
        f("lunar_date", &ContentBlockModel::lunar_date);
        f("like_count", &ContentBlockModel::like_count);
        f("is_like", &ContentBlockModel::is_like);
        f("version", &ContentBlockModel::version);
        f("content_list", &ContentBlockModel::content_list);
    }
};

// A film in a feed entry.
struct MoviewModel : ZQModel<MoviewModel> {
    std::optional<Number> id;
    std::optional<std::string> title;
    std::optional<std::string> logo_url;       // missing counts as empty

    static void fields(ZQFields<MoviewModel>& f)
    {
        f("id", &MoviewModel::id);
        f("title", &MoviewModel::title);
        f("logo_url", &MoviewModel::logo_url);
    }
};

// One feed entry.
struct FeedListModel : ZQModel<FeedListModel> {
    std::optional<std::string> content_type;   // "article"; "activity" entries are left out
    std::shared_ptr<ContentArticleModel> article;
    std::optional<std::string> action;
    std::optional<Number> action_id;
    std::shared_ptr<publishUserModel> action_by;
    std::optional<std::string> action_at;
    std::shared_ptr<MoviewModel> movie;

    static void fields(ZQFields<FeedListModel>& f)
    {
        f("content_type", &FeedListModel::content_type);
        f("article", &FeedListModel::article);
        f("action", &FeedListModel::action);
        f("action_id", &FeedListModel::action_id);
        f("action_by", &FeedListModel::action_by);
        f("action_at", &FeedListModel::action_at);
        f("movie", &FeedListModel::movie);
    }
};

// "/user/movie/feed", "/user/friends/feed", "/user/feed": a page of a feed.
struct AttentionFilmModel : ZQModel<AttentionFilmModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::optional<Number> version;
    std::vector<std::shared_ptr<FeedListModel>> feed;

    static void fields(ZQFields<AttentionFilmModel>& f)
    {
        f("total_page", &AttentionFilmModel::total_page);
        f("page_no", &AttentionFilmModel::page_no);
        f("version", &AttentionFilmModel::version);
        f("feed", &AttentionFilmModel::feed);
    }
};

// "/content/by_cinema" and "/content/by_movie": a page of articles about a cinema or a film.
struct FilmCinemaModel : ZQModel<FilmCinemaModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::vector<std::shared_ptr<ContentListModel>> content_list;

    static void fields(ZQFields<FilmCinemaModel>& f)
    {
        f("total_page", &FilmCinemaModel::total_page);
        f("page_no", &FilmCinemaModel::page_no);
        f("content_list", &FilmCinemaModel::content_list);
    }
};

// One paragraph of an article.
struct ContentModel : ZQModel<ContentModel> {
    std::optional<std::string> content_type;   // "image" or "text"
    std::optional<std::string> value;          // the picture's address or the text
    std::optional<std::string> paragraph_id;   // read as an integer
    std::optional<std::string> aside;

    static void fields(ZQFields<ContentModel>& f)
    {
        f("content_type", &ContentModel::content_type);
        f("value", &ContentModel::value);
        f("paragraph_id", &ContentModel::paragraph_id);
        f("aside", &ContentModel::aside);
    }
};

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

    static void fields(ZQFields<ContentDetialModel>& f)
    {
        f("id", &ContentDetialModel::id);
        f("title", &ContentDetialModel::title);
        f("article_url", &ContentDetialModel::article_url);
        f("like_count", &ContentDetialModel::like_count);
        f("comment_count", &ContentDetialModel::comment_count);
        f("is_like", &ContentDetialModel::is_like);
        f("content", &ContentDetialModel::content);
        f("published_at", &ContentDetialModel::published_at);
        f("published_by", &ContentDetialModel::published_by);
        f("is_activity", &ContentDetialModel::is_activity);
        f("copyright", &ContentDetialModel::copyright);
    }
};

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

    static void fields(ZQFields<parentModel>& f)
    {
        f("comment_id", &parentModel::comment_id);
        f("content", &parentModel::content);
        f("published_at", &parentModel::published_at);
        f("published_by", &parentModel::published_by);
        f("like_count", &parentModel::like_count);
        f("is_like", &parentModel::is_like, ZQField::Optional);
        f("emotion", &parentModel::emotion);
        f("floor", &parentModel::floor);
        f("status", &parentModel::status);
    }
};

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

    static void fields(ZQFields<commentListModel>& f)
    {
        f("comment_id", &commentListModel::comment_id);
        f("content", &commentListModel::content);
        f("published_at", &commentListModel::published_at);
        f("published_by", &commentListModel::published_by);
        f("like_count", &commentListModel::like_count);
        f("is_like", &commentListModel::is_like, ZQField::Optional);
        f("emotion", &commentListModel::emotion);
        f("floor", &commentListModel::floor);
        f("parent", &commentListModel::parent);
    }
};

// "/content/comment/list": a page of an article's comments.
struct NewCommentModel : ZQModel<NewCommentModel> {
    std::optional<Number> total_page;
    std::optional<Number> page_no;
    std::optional<Number> article_id;
    std::vector<std::shared_ptr<commentListModel>> comment_list;

    static void fields(ZQFields<NewCommentModel>& f)
    {
        f("total_page", &NewCommentModel::total_page);
        f("page_no", &NewCommentModel::page_no);
        f("article_id", &NewCommentModel::article_id);
        f("comment_list", &NewCommentModel::comment_list);
    }
};
