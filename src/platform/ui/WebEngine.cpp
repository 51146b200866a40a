/*
 * Shows web pages through a rich-text document rather than a browser. A navigation asks the client
 * first, then fetches HTML over the shared HTTP transport and follows redirects. Only when a load
 * finishes do the document, address and history change; _pending carries the navigation under way,
 * and _serial makes callbacks of stopped loads do nothing. The HTML is pre-marked so an image
 * after a block starts a new block, then imported and adjusted for CSS line heights, body colour
 * and image sizes. relayout then sizes a page view inside a scroll view, and taps on the page map
 * back to document anchors and navigate like link clicks.
 */
#include "platform/ui/WebEngine.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawsText.h"
#include "platform/ui/LaidOutLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// A chain of redirects longer than this fails the load; redirects count from 0 on the first fetch.
constexpr int kMaxRedirects = 10;

Error urlError(long code, const std::string& text)
{
    // Failures handed to the client carry this domain and a numeric code.
    return Error{"NSURLErrorDomain", code, text};
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether a link starts with a scheme ("http:", "zentiqjump:").
bool hasScheme(const std::string& url)
{
    std::size_t i = 0;
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.'))
        ++i;
    return i > 0 && i < url.size() && url[i] == ':' && std::isalpha(static_cast<unsigned char>(url[0]));
}

// Schemes the phone hands to other apps instead of loading them in the page.
bool isHandedToSystem(const std::string& scheme)
{
    // These schemes open through the application and never touch the document or history.
    return scheme == "tel" || scheme == "telprompt" || scheme == "sms" || scheme == "mailto";
}

// Qt's HTML import appends an <img> that follows a closed block (</p>, </h1>, ...) to that block,
// where a browser starts a new one, as the importer itself does for text in that place. This
// marker, put before such an image, makes the importer open the new block; it is taken out of
// the document after the import.
constexpr char16_t kBlockMarker = u'\uE000';

bool isBlockTag(const QString& name)
{
    // Tag names arrive lower-cased from markImagesAfterBlocks.
    static const std::set<QString> blocks = {
        "p", "h1", "h2", "h3", "h4", "h5", "h6", "div", "ul", "ol", "li", "dl", "dt", "dd", "blockquote", "pre",
        "table", "tr", "td", "th", "hr", "center", "address", "section", "article", "header", "footer", "nav",
        "aside", "figure", "figcaption", "main",
    };
    return blocks.count(name) > 0;
}

// Copies the HTML character by character and puts the marker before an <img> preceded, since a
// block's end tag, only by blanks and inline tags. "</p>\n<img src=a>" gets the marker before the
// <img>, while "</p>x<img>" and "<p><img>" stay as they are.
QString markImagesAfterBlocks(const QString& html)
{
    QString out;
    out.reserve(html.size() + 16);
    const qsizetype n = html.size();
    bool afterBlockEnd = false; // only blanks and inline tags since a block's end tag
    qsizetype i = 0;
    while (i < n) {
        if (html[i] != u'<') {
            if (!html[i].isSpace())
                afterBlockEnd = false;
            out += html[i++];
            continue;
        }
        // Comments are copied whole (to the end when unterminated) and leave afterBlockEnd as it
        // was.
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", i + 4);
            const qsizetype end = close < 0 ? n : close + 3;
            out += html.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && html[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        // A tag name is made only of letters and digits, so "< 3" yields an empty name and counts
        // as text.
        while (j < n && html[j].isLetterOrNumber())
            ++j;
        const QString name = html.mid(nameStart, j - nameStart).toLower();
        if (name.isEmpty()) { // a "<" of the text
            afterBlockEnd = false;
            out += html[i++];
            continue;
        }
        QChar quote;
        // Runs to the tag's closing '>' outside quoted attribute values, so "<img alt='a>b'>" is
        // one tag.
        for (; j < n && (html[j] != u'>' || !quote.isNull()); ++j) {
            if (quote.isNull() && (html[j] == u'"' || html[j] == u'\''))
                quote = html[j];
            else if (html[j] == quote)
                quote = QChar();
        }
        // An unterminated tag runs to the end of the input.
        const qsizetype end = std::min(n, j + 1);
        if (!closing && name == u"img" && afterBlockEnd) {
            out += QChar(kBlockMarker);
            afterBlockEnd = false;
        }
        out += html.mid(i, end - i);
        i = end;
        // The content up to the matching end tag is copied as it is, so markup-like text inside a
        // script neither arms nor takes the marker.
        if (!closing && (name == u"script" || name == u"style" || name == u"title" || name == u"textarea")) {
            // Their content is not markup.
            const qsizetype close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            const qsizetype stop = close < 0 ? n : close;
            out += html.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (isBlockTag(name))
            afterBlockEnd = closing;
    }
    return out;
}

// The pixel size of a block's own font, with the size step of headings (Qt's font size
// adjustment: -2 … 4 scale the base font by 0.7 … 2.4).
double blockFontSize(const QTextBlock& block, const QFont& base)
{
    const QTextCharFormat format = block.charFormat();
    const QFont font = format.font().resolve(base);
    // Uses the pixel size when set, else the point size.
    double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    if (format.hasProperty(QTextFormat::FontSizeAdjustment) && !format.hasProperty(QTextFormat::FontPixelSize)
        && !format.hasProperty(QTextFormat::FontPointSize)) {
        static const double kScales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // An adjustment of −2 … 4 is shifted to index 0 … 6; +1 on a 16-pixel base picks 1.2 and
        // gives round(19.2) = 19. An explicit size on the format wins over the adjustment.
        const int step = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6);
        size = std::round(kScales[step] * size);
    }
    return size;
}

// The page content: draws the document; a tap on a link navigates. It tells the texts it shows
// (each link on its own) so the screen can be read and a link tapped by its text.
class WebPageView : public View, public DrawsText, public LaidOutLines {
public:
    std::function<void(Point)> onTap;
    QTextDocument* document = nullptr;
    double scale = 1;

    WebPageView() { setDrawsContent(true); }
    void draw(Canvas& canvas, const Rect&) override
    {
        if (!document)
            return;
        QPainter& p = canvas.painter();
        p.save();
        // Painted in document coordinates under the scale relayout chose, with black as the
        // default text colour.
        p.scale(scale, scale);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        document->documentLayout()->draw(&p, context);
        p.restore();
    }
    std::vector<DrawnText> drawnTexts() const override
    {
        std::vector<DrawnText> out;
        if (!document)
            return out;
        auto* layout = document->documentLayout();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QRectF blockRect = layout->blockBoundingRect(block);
            QTextLayout* lines = block.layout();
            if (!lines)
                continue;
            // Each fragment is a run of one format, so a link stands alone; blank runs and images
            // are skipped.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QString text = fragment.text().trimmed();
                if (!fragment.isValid() || text.isEmpty() || fragment.charFormat().isImageFormat())
                    continue;
                const int start = fragment.position() - block.position();
                const QTextLine line = lines->lineForTextPosition(start);
                if (!line.isValid())
                    continue;
                // Only the part of the fragment on its first line is measured, so a run that wraps
                // reports the frame of its first line.
                const int end = std::min(start + fragment.length(), line.textStart() + line.textLength());
                const double x1 = line.cursorToX(start), x2 = line.cursorToX(end);
                const Rect frame { (blockRect.x() + std::min(x1, x2)) * scale, (blockRect.y() + line.y()) * scale,
                                   std::abs(x2 - x1) * scale, line.height() * scale };
                out.push_back(DrawnText { text.toStdString(), frame, std::nullopt });
            }
        }
        return out;
    }
    std::vector<LaidOutLine> laidOutLines() const override
    {
        std::vector<LaidOutLine> out;
        if (!document)
            return out;
        auto* layout = document->documentLayout();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QRectF blockRect = layout->blockBoundingRect(block);
            QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                // Each line is reported in view coordinates and flagged when it holds an image's
                // replacement character.
                const QString text = block.text().mid(line.textStart(), line.textLength());
                out.push_back({ Rect { (blockRect.x() + line.x()) * scale, (blockRect.y() + line.y()) * scale,
                                       line.naturalTextWidth() * scale, line.height() * scale },
                                text.contains(QChar::ObjectReplacementCharacter) });
            }
        }
        return out;
    }
    // Touches other than their end do nothing here; touchesEnded takes the first touch as a tap.
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet& touches, const Event&) override
    {
        if (!touches.empty() && onTap)
            onTap(touches.front()->locationInView(this));
    }
};

class TextDocumentWebEngine : public WebEngine, public ScrollViewDelegate {
public:
    TextDocumentWebEngine()
    {
        _scroll = ScrollView::create();
        _scroll->setBackgroundColor(Color::white());
        _page = std::make_shared<WebPageView>();
        // The page view draws this engine's document and sends its taps back to tapAt.
        _page->document = &_document;
        _page->onTap = [this](Point p) { tapAt(p); };
        _scroll->addSubview(_page);
        _document.setDocumentMargin(8);
        _document.setUndoRedoEnabled(false);
        _document.setDefaultFont(Font::systemFont(16).toQt());
    }
    // Cancels image fetches and advances the serial, so callbacks already on their way do nothing.
    ~TextDocumentWebEngine() override { stopLoading(); }

    void setClient(WebEngineClient* client) override { _client = client; }
    std::shared_ptr<ScrollView> scrollView() override { return _scroll; }

    void load(const std::string& url, WebViewNavigationType type) override { navigate(url, type, 0); }

    void loadHTMLString(const std::string& html, const std::string& baseURL) override
    {
        stopLoading();
        // An empty base is recorded as about:blank.
        std::string url = baseURL.empty() ? "about:blank" : baseURL;
        if (!askToStart(url, WebViewNavigationType::Other))
            return;
        // Given HTML makes a new history entry and loads within this call, from start to finish.
        _pending = {url, 0, false};
        startLoad();
        showHTML(html, url);
        finishLoad();
    }

    void reload() override
    {
        // Asked again while the delegate is deciding on a reload: that reload goes on, no
        // new one is started (a delegate that reloads on every reload cannot loop).
        if (_deciding)
            return;
        // The page shown, or the one that never came when nothing shows yet.
        const std::string url = _current.empty() ? _pending.url : _current;
        // Nothing has been shown or asked for yet.
        if (url.empty())
            return;
        // keepHistory makes commitPending rewrite the current entry instead of adding one.
        navigate(url, WebViewNavigationType::Reload, 0, /*keepHistory=*/true);
    }

    void stopLoading() override
    {
        for (auto t : _imageTokens)
            ImageFetcher::shared().cancel(t);
        _imageTokens.clear();
        // Any fetch or image callback still carrying the old serial is dropped.
        ++_serial;
        _loading = false;
    }

    bool isLoading() const override { return _loading; }
    bool canGoBack() const override { return _historyIndex > 0; }
    // _historyIndex is -1 before the first page, so neither direction is possible then.
    bool canGoForward() const override { return _historyIndex + 1 < long(_history.size()); }
    void goBack() override
    {
        if (canGoBack())
            navigate(_history[std::size_t(_historyIndex - 1)], WebViewNavigationType::BackForward, -1);
    }
    void goForward() override
    {
        if (canGoForward())
            navigate(_history[std::size_t(_historyIndex + 1)], WebViewNavigationType::BackForward, 1);
    }
    std::string currentURL() const override { return _current; }

    std::string evaluateScript(const std::string& script) override
    {
        auto answer = _answers.find(script);
        if (answer != _answers.end())
            return answer->second;
        std::string s = script;
        // Trailing semicolons and spaces are dropped, so "document.title;" matches. Answers from
        // setScriptAnswer are checked first, on the unstripped text.
        while (!s.empty() && (s.back() == ';' || s.back() == ' '))
            s.pop_back();
        if (s == "window.pageYOffset" || s == "document.body.scrollTop")
            return std::to_string(long(std::lround(std::max(0.0, _scroll->contentOffset().y / _page->scale))));
        if (s == "document.title")
            return _title;
        // Any other script gives an empty string.
        return "";
    }

    void setScalesPageToFit(bool on) override
    {
        _scalesPageToFit = on;
        relayout();
    }

    void setScriptAnswer(const std::string& script, const std::string& answer) override { _answers[script] = answer; }
    void clickLink(const std::string& url) override { followLink(url); }
    std::string pageText() const override { return _document.toPlainText().toStdString(); }

private:
    bool askToStart(const std::string& url, WebViewNavigationType type)
    {
        if (!_client)
            return true;
        // Marks the decision, so a reload requested from inside the client's callback is ignored.
        _deciding = true;
        bool ok = _client->webEngineShouldStartLoad({url, url}, type);
        _deciding = false;
        return ok;
    }

    void pushHistory(const std::string& url)
    {
        // Navigating after going back drops the forward entries: [A,B,C] at index 1 with D pushed
        // becomes [A,B,D] at index 2.
        if (_historyIndex + 1 < long(_history.size()))
            _history.resize(std::size_t(_historyIndex + 1));
        _history.push_back(url);
        _historyIndex = long(_history.size()) - 1;
    }

    void startLoad()
    {
        _loading = true;
        if (_client)
            _client->webEngineDidStartLoad();
    }

    // The loaded document is now the one on screen: its address and history entry count from here.
    void commitPending()
    {
        // Back and forward move the index, a new navigation pushes, and a reload rewrites the
        // current entry, or pushes when there is none yet.
        if (_pending.historyStep != 0)
            _historyIndex += _pending.historyStep;
        else if (!_pending.keepHistory)
            pushHistory(_pending.url);
        else if (_historyIndex >= 0 && _historyIndex < long(_history.size()))
            _history[std::size_t(_historyIndex)] = _pending.url;
        else
            pushHistory(_pending.url);
        // Only here does currentURL change.
        _current = _pending.url;
    }

    void finishLoad()
    {
        commitPending();
        _loading = false;
        if (_client)
            _client->webEngineDidFinishLoad();
    }

    void failLoad(const Error& e)
    {
        // A failure does not commit _pending, so the page, address and history stay.
        _loading = false;
        if (_client)
            _client->webEngineDidFailLoad(e);
    }

    // historyStep: 0 a new entry, -1/+1 back or forward.
    void navigate(const std::string& url, WebViewNavigationType type, int historyStep, bool keepHistory = false)
    {
        QUrl parsed(QString::fromStdString(url));
        std::string scheme = lower(parsed.scheme().toStdString());
        // The client is asked before the scheme is looked at, so it also decides on system and
        // unsupported schemes.
        if (!askToStart(url, type))
            return;
        if (isHandedToSystem(scheme)) {
            Application::shared().openURL(url);
            return;
        }
        if (scheme != "http" && scheme != "https" && scheme != "about") {
            // The page cannot show this scheme: the delegate hears a failed load, and the page
            // shown, its address and history stay as they were.
            failLoad(urlError(-1002, "不支持的URL"));
            return;
        }
        stopLoading();
        // The page on screen and its address stay until the new one has loaded: a failed or
        // unfinished load leaves them as they were.
        _pending = {url, historyStep, keepHistory};
        // An "about:" address shows an empty document without a fetch.
        if (scheme == "about") {
            startLoad();
            showHTML("", url);
            finishLoad();
            return;
        }
        startLoad();
        // The serial passed here ties every later callback to this navigation.
        fetch(url, 0, _serial);
    }

    void fetch(const std::string& url, int redirects, std::uint64_t serial)
    {
        auto transport = HttpClient::shared().transport();
        if (!transport) {
            failLoad(HttpClient::transportError(-1004));
            return;
        }
        HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.headers["Accept"] = "text/html,application/xhtml+xml,*/*";
        // Runs on the main run loop once the transport answers.
        auto done = [this, url, redirects, serial](TransportResult result) {
            if (serial != _serial)
                return; // stopped or replaced meanwhile
            if (result.errorCode != 0) {
                failLoad(HttpClient::transportError(result.errorCode));
                return;
            }
            const HttpResponse& r = result.response;
            auto location = r.headers.find("location");
            // Only a 3xx with a location header redirects; any other status shows its body as the
            // page.
            if (r.status >= 300 && r.status < 400 && location != r.headers.end()) {
                // redirects counts those already followed, so with kMaxRedirects 10 the eleventh
                // redirect response fails.
                if (redirects >= kMaxRedirects) {
                    failLoad(urlError(-1007, "重定向次数过多"));
                    return;
                }
                // A relative location resolves against the address just fetched.
                std::string next =
                    QUrl(QString::fromStdString(url)).resolved(QUrl(QString::fromStdString(location->second)))
                        .toString()
                        .toStdString();
                // A redirect of the page is a new navigation the delegate may refuse.
                if (!askToStart(next, WebViewNavigationType::Other)) {
                    failLoad(urlError(-999, "已取消"));
                    return;
                }
                // The address after redirects is the one committed as the current address.
                _pending.url = next;
                fetch(next, redirects + 1, serial);
                return;
            }
            showHTML(r.body, url);
            finishLoad();
        };
        // The weak flag tells a posted callback whether the engine still exists; done runs only
        // while it does.
        std::weak_ptr<bool> alive = _alive;
        transport->start(request, [alive, done](TransportResult result) {
            // The transport's result is moved onto the main run loop before it touches the engine.
            RunLoop::main().post([alive, done, result = std::move(result)] {
                if (alive.lock())
                    done(result);
            });
        });
    }

    void showHTML(const std::string& html, const std::string& url)
    {
        // Order matters: the base URL is set before import so resources resolve, markers go before
        // image positions are collected, and the width is set before line heights are measured.
        _document.clear();
        _document.setBaseUrl(QUrl(QString::fromStdString(url)));
        // The bytes are read as UTF-8.
        _document.setHtml(markImagesAfterBlocks(QString::fromUtf8(html.data(), qsizetype(html.size()))));
        removeBlockMarkers();
        // The title comes from the document's title metadata.
        _title = _document.metaInformation(QTextDocument::DocumentTitle).toStdString();
        _imageSizes.clear();
        _askedImageSizes = imagesOnPage();
        showBodyBackground();
        _document.setTextWidth(std::max(1.0, _scroll->bounds().width()));
        useCssLineHeights();
        // Every new document starts scrolled to the top.
        _scroll->setContentOffset({0, 0});
        loadImages(url);
        relayout();
    }

    void removeBlockMarkers()
    {
        const QString marker{QChar(kBlockMarker)};
        // Each search starts from the last hit, and each hit's text is deleted, until none is
        // left.
        for (QTextCursor at = _document.find(marker); !at.isNull(); at = _document.find(marker, at))
            at.removeSelectedText();
    }

    // The layout draws no background of the document's own: the body's colour (white when the
    // page gives none, as a browser shows it) fills the page and the space below it.
    void showBodyBackground()
    {
        const QBrush body = _document.rootFrame()->frameFormat().background();
        // Only a solid body colour is used; anything else gives white.
        _scroll->setBackgroundColor(body.style() == Qt::SolidPattern ? Color::fromQt(body.color()) : Color::white());
    }

    // CSS measures line-height from the font size and lets a picture make its line as tall as
    // itself; Qt's proportional height multiplies each line's natural height instead (tall
    // fonts spread, and a picture's line grows by the same factor) and a fixed height cuts
    // pictures. Such a block gets the spacing that makes its text lines as tall as CSS says.
    void useCssLineHeights()
    {
        // Forces a layout so the blocks hold lines to measure below.
        _document.documentLayout()->documentSize(); // lays the document out
        std::vector<std::pair<int, double>> spacings;
        for (QTextBlock block = _document.begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            double css = 0;
            if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
                css = format.lineHeight() / 100 * blockFontSize(block, _document.defaultFont());
            else if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
                css = format.lineHeight();
            else
                continue;
            double natural = 0;
            const QString text = block.text();
            if (QTextLayout* lines = block.layout())
                for (int i = 0; i < lines->lineCount() && natural <= 0; ++i) {
                    const QTextLine line = lines->lineAt(i);
                    const QString shown = text.mid(line.textStart(), line.textLength());
                    if (!shown.contains(QChar::ObjectReplacementCharacter) && !shown.trimmed().isEmpty())
                        natural = line.height();
                }
            // A CSS height of 24 over a natural 19 adds 5 between lines, and a negative difference
            // tightens them. The formats are set in a second pass over the saved positions.
            spacings.emplace_back(block.position(), natural > 0 ? css - natural : 0);
        }
        for (const auto& [position, spacing] : spacings) {
            QTextCursor cursor(_document.findBlock(position));
            QTextBlockFormat format = cursor.blockFormat();
            // LineDistanceHeight adds the spacing to each line's own height, so a line with an
            // image still grows to the image.
            format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
            cursor.setBlockFormat(format);
        }
    }

    // Each picture's place in the document with the size the page asks for (0 where it asks none).
    std::map<int, QSizeF> imagesOnPage() const
    {
        std::map<int, QSizeF> out;
        for (QTextBlock block = _document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                    continue;
                const QTextImageFormat image = fragment.charFormat().toImageFormat();
                // Every character position of the fragment is recorded with the same asked size.
                for (int at = fragment.position(); at < fragment.position() + fragment.length(); ++at)
                    out[at] = QSizeF(image.width(), image.height());
            }
        return out;
    }

    // Pictures as a browser sizes them: as asked, or their own size, no wider than the column
    // their block leaves (max-width 100%), keeping their ratio.
    void fitImages()
    {
        // The column excludes the margin on both sides: a width of 375 with margin 8 leaves 359.
        const double column = _document.textWidth() - 2 * _document.documentMargin();
        for (const auto& [position, asked] : _askedImageSizes) {
            QTextCursor cursor(&_document);
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            if (!cursor.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = cursor.charFormat().toImageFormat();
            const auto loaded = _imageSizes.find(format.name());
            const QSizeF own = loaded == _imageSizes.end() ? QSizeF() : loaded->second;
            QSizeF size = asked;
            // A missing dimension comes from the loaded picture's ratio: a width of 200 asked on
            // an 800×600 picture gives 200×150. With neither asked, the picture's own size is
            // used.
            if (size.width() <= 0 || size.height() <= 0) {
                if (own.isEmpty())
                    continue; // sized when it arrives
                if (size.width() > 0)
                    size.setHeight(size.width() * own.height() / own.width());
                else if (size.height() > 0)
                    size.setWidth(size.height() * own.width() / own.height());
                else
                    size = own;
            }
            const QTextBlockFormat block = cursor.block().blockFormat();
            const double room =
                std::max(1.0, column - block.leftMargin() - block.rightMargin() - block.indent() * _document.indentWidth());
            // A picture wider than the room shrinks and keeps its ratio: 800×600 in 359 becomes
            // 359×269.25.
            if (size.width() > room)
                size = QSizeF(room, size.height() * room / size.width());
            // Sizes already in place are not rewritten.
            if (std::abs(format.width() - size.width()) < 0.01 && std::abs(format.height() - size.height()) < 0.01)
                continue;
            format.setWidth(size.width());
            format.setHeight(size.height());
            cursor.setCharFormat(format);
        }
    }

    void loadImages(const std::string& base)
    {
        // Each distinct image name is fetched once, however often it appears.
        std::set<QString> names;
        for (QTextBlock block = _document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QTextFragment fragment = it.fragment();
                if (fragment.isValid() && fragment.charFormat().isImageFormat())
                    names.insert(fragment.charFormat().toImageFormat().name());
            }
        QUrl baseUrl(QString::fromStdString(base));
        std::uint64_t serial = _serial;
        for (const QString& name : names) {
            QUrl resolved = baseUrl.resolved(QUrl(name));
            std::string scheme = lower(resolved.scheme().toStdString());
            // Only http and https sources are fetched; others are skipped.
            if (scheme != "http" && scheme != "https")
                continue;
            std::weak_ptr<bool> alive = _alive;
            auto token = ImageFetcher::shared().fetch(
                resolved.toString().toStdString(),
                [this, alive, name, serial](const QImage& image, const std::string&, const Error* error) {
                    // Results from a stopped load or a destroyed engine are dropped, as are
                    // failures and empty images.
                    if (!alive.lock() || serial != _serial || error || image.isNull())
                        return;
                    _imageSizes[name] = image.deviceIndependentSize();
                    _document.addResource(QTextDocument::ImageResource, QUrl(name), image);
                    // The whole document is marked dirty so text around the image lays out again
                    // at its size.
                    _document.markContentsDirty(0, _document.characterCount());
                    relayout();
                });
            // The tokens let stopLoading cancel fetches still running.
            _imageTokens.push_back(token);
        }
    }

    void relayout()
    {
        double width = std::max(1.0, _scroll->bounds().width());
        _document.setTextWidth(width);
        fitImages();
        double scale = 1;
        if (_scalesPageToFit) {
            // With fit on, a page wider than the view is laid out at its ideal width and drawn
            // scaled: an ideal width of 750 in a 375-wide view gives scale 0.5.
            double ideal = _document.idealWidth();
            if (ideal > width) {
                _document.setTextWidth(ideal);
                scale = width / ideal;
            }
        }
        _page->scale = scale;
        // The frame and content size are in view units, the document height times the scale.
        double height = _document.size().height() * scale;
        _page->setFrame({0, 0, width, height});
        _page->setNeedsDisplay();
        _scroll->setContentSize({width, height});
        // Remembered so a tap can tell that the width changed since the last layout.
        _laidOutWidth = width;
    }

    void tapAt(Point p)
    {
        // Lays out again first when the width changed, so the anchor lookup matches what is drawn.
        if (_laidOutWidth != _scroll->bounds().width())
            relayout();
        // The tap is turned back into document coordinates by undoing the scale.
        QPointF at(p.x / _page->scale, p.y / _page->scale);
        QString anchor = _document.documentLayout()->anchorAt(at);
        if (anchor.isEmpty())
            return;
        const std::string href = anchor.toStdString();
        // An href with a scheme goes as written; any other resolves against the document's base
        // URL.
        followLink(hasScheme(href) ? href : _document.baseUrl().resolved(QUrl(anchor)).toString().toStdString());
    }

    void followLink(const std::string& url)
    {
        std::string resolved = url;
        // An absolute link goes as written: app links carry encoded addresses where a host stands.
        if (!_current.empty() && !hasScheme(url))
            resolved =
                QUrl(QString::fromStdString(_current)).resolved(QUrl(QString::fromStdString(url))).toString().toStdString();
        // Every followed link makes a new history entry.
        navigate(resolved, WebViewNavigationType::LinkClicked, 0);
    }

    WebEngineClient* _client = nullptr;
    std::shared_ptr<ScrollView> _scroll;
    std::shared_ptr<WebPageView> _page;
    QTextDocument _document;
    // The address of the document on screen, set when a load finishes.
    std::string _current;
    // The navigation under way: its address (after redirects) and how it moves the history.
    struct Pending {
        std::string url;
        int historyStep = 0; // 0 a new entry, -1/+1 back or forward
        bool keepHistory = false;
    } _pending;
    std::string _title;
    std::vector<std::string> _history;
    long _historyIndex = -1;
    bool _loading = false;
    // True only while the client's decision callback runs.
    bool _deciding = false;
    bool _scalesPageToFit = false;
    // -1 before any layout, so the first tap always lays out.
    double _laidOutWidth = -1;
    // Advanced by every stop; fetch and image callbacks compare it to the value they captured.
    std::uint64_t _serial = 0;
    std::vector<ImageFetcher::Token> _imageTokens;
    std::map<QString, QSizeF> _imageSizes;     // loaded pictures' own sizes, by name
    std::map<int, QSizeF> _askedImageSizes;    // see imagesOnPage()
    std::map<std::string, std::string> _answers;
    // Lives as long as the engine; callbacks hold weak copies to detect its destruction.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

WebEngine::Factory& defaultFactory()
{
    static WebEngine::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<WebEngine> WebEngine::makeDefault()
{
    // A set factory that returns an engine wins; an unset factory or a null result falls back to
    // the text-document engine.
    if (defaultFactory())
        if (auto engine = defaultFactory()())
            return engine;
    return std::make_unique<TextDocumentWebEngine>();
}

void WebEngine::setDefaultFactory(Factory factory)
{
    // The factory lives in a function-local static, so it exists on first use regardless of
    // initialisation order.
    defaultFactory() = std::move(factory);
}
