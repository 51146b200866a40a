/*
 * Binds each content record's JSON keys to its members. Each fields method calls f once per key
 * with a member pointer, and the explicit instantiation after it compiles that record's ZQModel
 * base here. Records nest through their pointer and vector members: a topic issue holds content
 * items, which hold articles, which hold authors and pictures; a comment page holds comments,
 * which hold quoted comments. Each key string matches its member's name exactly, so renaming a
 * member means keeping the key string as the reply spells it.
 */
#include "ContentModels.h"

#include "models/ZQFields.h"

void publishUserModel::fields(ZQFields<publishUserModel>& f)
{
    f("id", &publishUserModel::id);
    f("nickname", &publishUserModel::nickname);
    f("portrait_url", &publishUserModel::portrait_url);
    f("user_type", &publishUserModel::user_type);
    f("org_desc", &publishUserModel::org_desc);
}
// Pairs with the extern template declaration in the header. Files that include the header do not
// instantiate ZQModel<publishUserModel> themselves and link against this one, so dropping this
// line leaves them without a definition.
template class ZQModel<publishUserModel>;

void imageListModel::fields(ZQFields<imageListModel>& f)
{
    f("paragraph_id", &imageListModel::paragraph_id);
    f("value", &imageListModel::value);
    f("content_type", &imageListModel::content_type);
    f("aside", &imageListModel::aside);
}
template class ZQModel<imageListModel>;

void ContentArticleModel::fields(ZQFields<ContentArticleModel>& f)
{
    f("id", &ContentArticleModel::id);
    f("title", &ContentArticleModel::title);
    f("abstract", &ContentArticleModel::abstract);
    f("article_url", &ContentArticleModel::article_url);
    f("published_at", &ContentArticleModel::published_at);
    f("published_by", &ContentArticleModel::published_by);
    // published_by and image_list map their keys to a nested publishUserModel record and to a
    // vector of imageListModel records rather than to scalars.
    f("image_list", &ContentArticleModel::image_list);
    f("like_count", &ContentArticleModel::like_count);
    f("comment_count", &ContentArticleModel::comment_count);
    f("is_like", &ContentArticleModel::is_like);
    f("is_activity", &ContentArticleModel::is_activity);
}
template class ZQModel<ContentArticleModel>;

void ContentListModel::fields(ZQFields<ContentListModel>& f)
{
    f("content_type", &ContentListModel::content_type);
    // article is the same ContentArticleModel type that FeedListModel maps under the same key, so
    // a change to the article table reaches ContentBlockModel, FilmCinemaModel and
    // AttentionFilmModel pages alike.
    f("article", &ContentListModel::article);
}
template class ZQModel<ContentListModel>;

void MorningEveningDrumModel::fields(ZQFields<MorningEveningDrumModel>& f)
{
    f("id", &MorningEveningDrumModel::id);
    f("label", &MorningEveningDrumModel::label);
    f("name", &MorningEveningDrumModel::name);
    f("logo_url", &MorningEveningDrumModel::logo_url);
    f("date", &MorningEveningDrumModel::date);
    f("is_view", &MorningEveningDrumModel::is_view);
}
template class ZQModel<MorningEveningDrumModel>;

void MorningEveningDrumListModel::fields(ZQFields<MorningEveningDrumListModel>& f)
{
    f("total_page", &MorningEveningDrumListModel::total_page);
    f("page_no", &MorningEveningDrumListModel::page_no);
    f("topic_list", &MorningEveningDrumListModel::topic_list);
}
template class ZQModel<MorningEveningDrumListModel>;

void ContentBlockModel::fields(ZQFields<ContentBlockModel>& f)
{
    f("id", &ContentBlockModel::id);
    f("name", &ContentBlockModel::name);
    // content here is a single string, while ContentDetialModel maps the same key to a list of
    // ContentModel paragraphs.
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
template class ZQModel<ContentBlockModel>;

void MoviewModel::fields(ZQFields<MoviewModel>& f)
{
    f("id", &MoviewModel::id);
    f("title", &MoviewModel::title);
    f("logo_url", &MoviewModel::logo_url);
}
template class ZQModel<MoviewModel>;

void FeedListModel::fields(ZQFields<FeedListModel>& f)
{
    f("content_type", &FeedListModel::content_type);
    f("article", &FeedListModel::article);
    f("action", &FeedListModel::action);
    f("action_id", &FeedListModel::action_id);
    f("action_by", &FeedListModel::action_by);
    f("action_at", &FeedListModel::action_at);
    f("movie", &FeedListModel::movie);
}
template class ZQModel<FeedListModel>;

void AttentionFilmModel::fields(ZQFields<AttentionFilmModel>& f)
{
    f("total_page", &AttentionFilmModel::total_page);
    f("page_no", &AttentionFilmModel::page_no);
    f("version", &AttentionFilmModel::version);
    // feed holds FeedListModel entries, and each entry may carry an article, an acting user and a
    // film through their own records.
    f("feed", &AttentionFilmModel::feed);
}
template class ZQModel<AttentionFilmModel>;

void FilmCinemaModel::fields(ZQFields<FilmCinemaModel>& f)
{
    f("total_page", &FilmCinemaModel::total_page);
    f("page_no", &FilmCinemaModel::page_no);
    f("content_list", &FilmCinemaModel::content_list);
}
template class ZQModel<FilmCinemaModel>;

void ContentModel::fields(ZQFields<ContentModel>& f)
{
    f("content_type", &ContentModel::content_type);
    f("value", &ContentModel::value);
    // paragraph_id is a string member in this record, whereas imageListModel maps the same key to
    // a Number.
    f("paragraph_id", &ContentModel::paragraph_id);
    f("aside", &ContentModel::aside);
}
template class ZQModel<ContentModel>;

void ContentDetialModel::fields(ZQFields<ContentDetialModel>& f)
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
template class ZQModel<ContentDetialModel>;

void parentModel::fields(ZQFields<parentModel>& f)
{
    f("comment_id", &parentModel::comment_id);
    f("content", &parentModel::content);
    f("published_at", &parentModel::published_at);
    f("published_by", &parentModel::published_by);
    f("like_count", &parentModel::like_count);
    // is_like is a plain bool initialised to false, unlike the optional members around it. These
    // two comment records are the only tables here that register a key with ZQField::Optional.
    f("is_like", &parentModel::is_like, ZQField::Optional);
    f("emotion", &parentModel::emotion);
    f("floor", &parentModel::floor);
    f("status", &parentModel::status);
}
template class ZQModel<parentModel>;

void commentListModel::fields(ZQFields<commentListModel>& f)
{
    f("comment_id", &commentListModel::comment_id);
    f("content", &commentListModel::content);
    f("published_at", &commentListModel::published_at);
    f("published_by", &commentListModel::published_by);
    f("like_count", &commentListModel::like_count);
    f("is_like", &commentListModel::is_like, ZQField::Optional);
    f("emotion", &commentListModel::emotion);
    f("floor", &commentListModel::floor);
    // parent is a list of parentModel records, so a comment carries the comments it quotes one
    // level deep; parentModel has no parent key of its own.
    f("parent", &commentListModel::parent);
}
template class ZQModel<commentListModel>;

void NewCommentModel::fields(ZQFields<NewCommentModel>& f)
{
    f("total_page", &NewCommentModel::total_page);
    f("page_no", &NewCommentModel::page_no);
    f("article_id", &NewCommentModel::article_id);
    // comment_list nests commentListModel, which in turn nests parentModel and publishUserModel,
    // so all three tables take part in reading one page.
    f("comment_list", &NewCommentModel::comment_list);
}
template class ZQModel<NewCommentModel>;
