// Labels: fonts are resolved once per family and opened once per (file, face, outline);
// each text change is laid out line by line (our own wrapping, so every line can be
// aligned on its own) and rendered into a fresh RGBA texture that the label owns.
#include "engine/core/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#if ENG_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/storage/FileUtils.h"

namespace eng {

// ---- UTF-8 ----------------------------------------------------------------------------

namespace utf8 {
namespace {
// Length of the well-formed sequence at text[i], 0 when malformed.
size_t sequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
}  // namespace

std::string sanitize(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) { ++i; continue; }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

size_t length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string prefix(const std::string& text, size_t count) {
    size_t i = 0, seen = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return text.substr(0, i);
}

void popBack(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace utf8

// ---- fonts --------------------------------------------------------------------------------

namespace {

struct FontFace {
    std::string path;
    int index = 0;
};

bool looksLikeFontFile(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (auto& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

void warnOnce(const std::string& what) {
    static std::set<std::string> warned;
    if (warned.insert(what).second) std::fprintf(stderr, "label: %s\n", what.c_str());
}

// Asks fontconfig for `family` (with a Chinese language hint) and accepts the match
// only when it really covers Chinese: the app's texts are mostly Chinese. Builds without
// fontconfig (a phone has none) always use the pack's own fonts.
#if !ENG_HAVE_FONTCONFIG
bool matchWithChinese(const char*, FontFace&) { return false; }
#else
bool matchWithChinese(const char* family, FontFace& out) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
        // 汉 and 字
        if (FcCharSetHasChar(charset, 0x6C49) && FcCharSetHasChar(charset, 0x5B57)) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out.path = reinterpret_cast<const char*>(file);
            out.index = index;
            ok = true;
        }
    }
    FcPatternDestroy(match);
    return ok;
}
#endif

FontFace resolveFamily(const std::string& family) {
    static std::map<std::string, FontFace> resolved;
    if (auto it = resolved.find(family); it != resolved.end()) return it->second;
    FontFace face;
    const char* candidates[] = {family.c_str(), "Noto Sans CJK SC", "LXGW WenKai", "WenQuanYi Zen Hei"};
    bool found = false;
    for (const char* candidate : candidates)
        if ((found = matchWithChinese(candidate, face))) break;
    if (!found) {
        for (const char* packed : {"fonts/fallback.ttf", "fonts/huawenyuanti.ttf"}) {
            const std::string path = FileUtils::getInstance()->fullPathForFilename(packed);
            if (!path.empty()) { face.path = path; face.index = 0; found = true; break; }
        }
    }
    if (!found) warnOnce("no font with Chinese coverage for \"" + family + "\"");
    // Not cached when nothing was found: the pack's search paths may be set later.
    if (found) resolved[family] = face;
    return face;
}

FontFace resolveFont(const std::string& name, bool isTTF) {
    if (isTTF || looksLikeFontFile(name)) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (!path.empty()) return {path, 0};
        warnOnce("font file \"" + name + "\" not found, using the system font");
        return resolveFamily("Arial");
    }
    return resolveFamily(name);
}

struct WideFont {
    std::function<void()> request;
    bool requested = false;
    std::string path;
    unsigned generation = 0;
};
WideFont& wideFont() {
    static WideFont wide;
    return wide;
}

using FontKey = std::tuple<std::string, int, int>;  // path, face, outline
struct OpenFont {
    TTF_Font* font = nullptr;
    int size = 0;  // the point size it is set to
};
// Opened fonts live until the process ends (or a purge); they are closed then, while
// SDL_ttf is still initialised.
struct FontCache {
    std::map<FontKey, OpenFont> fonts;
    ~FontCache() {
        if (!TTF_WasInit()) return;
        for (auto& [key, open] : fonts)
            if (open.font) TTF_CloseFont(open.font);
    }
};
std::map<FontKey, OpenFont>& fontCache() {
    static FontCache cache;
    return cache.fonts;
}

// CJK fonts are large; FreeType reading them through a file stream costs a system call
// per small read, many per opened size. Mapping each file once lets every size read it
// from memory (shared page cache, only touched pages count).
struct MappedFile {
    void* data = nullptr;
    size_t size = 0;
};
const MappedFile* mapFontFile(const std::string& path) {
    static std::map<std::string, MappedFile> mapped;
    if (auto it = mapped.find(path); it != mapped.end()) return it->second.data ? &it->second : nullptr;
    MappedFile m;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            m.data = p;
            m.size = size_t(st.st_size);
        }
    }
    if (fd >= 0) ::close(fd);
    if (!m.data) {
        // Not a file of the file system (a font inside an APK): read it once through the
        // file layer instead.
        static std::vector<std::vector<uint8_t>> copies;
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        if (!bytes.empty()) {
            copies.push_back(std::move(bytes));
            m.data = copies.back().data();
            m.size = copies.back().size();
        }
    }
    auto& slot = mapped[path] = m;  // kept for the process: open fonts point into it
    return slot.data ? &slot : nullptr;
}

// The font at `size`, valid until the next call for the same face and outline. One
// instance serves every size: a face of a large CJK font costs about 2 MB of tables
// however small it is drawn, so an instance per size would cost megabytes per size a
// screen uses. A size change only empties that instance's glyph cache. An outlined face
// is an instance of its own, since a label draws with both at once.
TTF_Font* openFont(const FontFace& face, int size, int outline = 0) {
    if (face.path.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        warnOnce(std::string("TTF_Init failed: ") + TTF_GetError());
        return nullptr;
    }
    const FontKey key{face.path, face.index, outline};
    auto& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end()) {
        OpenFont& open = it->second;
        if (open.font && open.size != size) {
            if (TTF_SetFontSize(open.font, size) != 0) return nullptr;
            open.size = size;
        }
        return open.font;
    }
    TTF_Font* font = nullptr;
    if (const MappedFile* file = mapFontFile(face.path))
        font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(file->data, int(file->size)), 1, size, face.index);
    if (!font) warnOnce("cannot open " + face.path + ": " + TTF_GetError());
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    cache[key] = OpenFont{font, size};  // a failure is remembered too, so it is not retried per frame
    return font;
}

bool covers(TTF_Font* font, const std::string& text);

// The face a label draws `text` with: the one its font name resolves to, or the wide
// font when that face lacks one of the text's characters and a host provides one.
FontFace faceForText(const std::string& name, bool isTTF, const std::string& text, int size) {
    FontFace face = resolveFont(name, isTTF);
    WideFont& wide = wideFont();
    if (!wide.request || isTTF || looksLikeFontFile(name)) return face;
    TTF_Font* font = openFont(face, size);
    if (!font || covers(font, text)) return face;
    if (!wide.path.empty()) return {wide.path, 0};
    if (!wide.requested) {
        wide.requested = true;
        wide.request();
    }
    return face;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Code point at byte i of well-formed text, and its byte length.
uint32_t codePointAt(const std::string& s, size_t i, size_t* len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    n = std::min(n, s.size() - i);
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    *len = n;
    return cp;
}

bool covers(TTF_Font* font, const std::string& text) {
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        const uint32_t cp = codePointAt(text, i, &n);
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// Chinese, Japanese and Korean text may break between any two characters.
bool isIdeographic(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Punctuation that must not begin a line.
bool isClosingPunctuation(uint32_t cp) {
    static const uint32_t closing[] = {0xFF0C, 0x3002, 0x3001, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0x300D, 0x300F,
                                       0xFF09, 0x300B, 0x3009, 0x3011, 0x201D, 0x2019, 0x2026, ',', '.', '!',
                                       '?', ';', ':', ')'};
    return std::find(std::begin(closing), std::end(closing), cp) != std::end(closing);
}

// Splits one paragraph into lines no wider than `maxWidth`. A line ends at the last
// blank that fits, or next to a Chinese character (never before closing punctuation);
// a word without either is cut between characters.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    std::string rest = paragraph;
    while (!rest.empty()) {
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, rest.c_str(), maxWidth, &extent, &count) != 0 ||
            size_t(count) >= utf8::length(rest)) {
            lines.push_back(rest);
            return;
        }
        count = std::max(count, 1);
        const size_t fitBytes = utf8::prefix(rest, size_t(count)).size();
        // Byte offsets of character starts up to and including the first that does not fit.
        std::vector<size_t> starts;
        std::vector<uint32_t> cps;
        for (size_t i = 0; i <= fitBytes && i < rest.size();) {
            size_t len = 1;
            starts.push_back(i);
            cps.push_back(codePointAt(rest, i, &len));
            i += len;
        }
        size_t cut = fitBytes, resume = fitBytes;
        bool found = false;
        // Break opportunities from the end of what fits backwards: k is the first
        // character of the next line.
        for (size_t k = starts.size() - 1; k >= 1 && !found; --k) {
            const uint32_t before = cps[k - 1], after = cps[k];
            if (after == ' ') {
                cut = starts[k];
                resume = starts[k] + 1;
                found = true;
            } else if (before == ' ' && k >= 2) {
                cut = starts[k - 1];
                resume = starts[k];
                found = true;
            } else if ((isIdeographic(before) || isIdeographic(after)) && !isClosingPunctuation(after)) {
                cut = resume = starts[k];
                found = true;
            }
            if (k == 1) break;
        }
        if (!found || cut == 0) cut = resume = fitBytes;
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, resume);
    }
}

}  // namespace

// ---- Label ---------------------------------------------------------------------------------

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initLabel(text, font, false, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initLabel(text, fontFile, true, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::create() { return createWithSystemFont("", "Arial", 12); }

Label::~Label() = default;

bool Label::initLabel(const std::string& text, const std::string& font, bool isTTF, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Sprite::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = utf8::sanitize(text);
    fontName_ = font.empty() ? "Arial" : font;
    isTTF_ = isTTF;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    ready_ = true;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    std::string clean = utf8::sanitize(text);
    if (clean == text_ && ready_) return;
    text_ = std::move(clean);
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    const std::string wanted = font.empty() ? "Arial" : font;
    if (wanted == fontName_ && !isTTF_) return;
    fontName_ = wanted;
    isTTF_ = false;
    relayout();
}

void Label::setTTFFontName(const std::string& fontFile) {
    if (fontFile == fontName_ && isTTF_) return;
    fontName_ = fontFile;
    isTTF_ = true;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color.r == textColor_.r && color.g == textColor_.g && color.b == textColor_.b && color.a == textColor_.a)
        return;
    textColor_ = color;
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::max(0, width);
    if (width == outline_ && color.r == outlineColor_.r && color.g == outlineColor_.g && color.b == outlineColor_.b &&
        color.a == outlineColor_.a)
        return;
    outline_ = width;
    outlineColor_ = color;
    relayout();
}

void Label::setDimensions(float width, float height) {
    const Size wanted(std::max(0.0f, width), std::max(0.0f, height));
    if (wanted == dimensions_) return;
    dimensions_ = wanted;
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setLineHeight(float height) {
    if (std::max(0.0f, height) == lineHeight_) return;
    lineHeight_ = std::max(0.0f, height);
    relayout();
}

float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    const int size = std::max(1, int(std::lround(fontSize_)));
    TTF_Font* font = openFont(resolveFont(fontName_, isTTF_), size);
    return font ? float(std::max(TTF_FontLineSkip(font), TTF_FontHeight(font))) : float(size);
}

std::string Label::resolveSystemFont(const std::string& family, int* faceIndex) {
    const FontFace face = resolveFamily(family);
    if (faceIndex) *faceIndex = face.index;
    return face.path;
}

void Label::purgeFontCache() {
    for (auto& [key, open] : fontCache())
        if (open.font) TTF_CloseFont(open.font);
    fontCache().clear();
}

void Label::setWideFontRequest(std::function<void()> request) {
    wideFont().request = std::move(request);
    wideFont().requested = false;
}

void Label::setWideFont(const std::string& path) {
    wideFont().path = path;
    ++wideFont().generation;
}

void Label::relayout() {
    if (!ready_) return;
    fontGeneration_ = wideFont().generation;
    const FontFace face = faceForText(fontName_, isTTF_, text_, std::max(1, int(std::lround(fontSize_))));
    resolvedPath_ = face.path;
    const int boxW = int(std::lround(dimensions_.width));
    const int boxH = int(std::lround(dimensions_.height));
    const int asked = std::max(1, int(std::lround(fontSize_)));

    // Text that runs taller than its fixed box (a longer language, a longer message) is
    // set a little smaller, down to kMinShrink of the asked size and no further: below it
    // a line is too small to read, and the words must be made to fit instead (the screen
    // tests fail text that runs past its box). Text that fits keeps its size exactly.
    TTF_Font* font = nullptr;
    int size = asked, lineStep = asked;
    for (;; size = std::max(1, size * 19 / 20)) {
        lines_.clear();
        font = openFont(face, size);
        lineStep = size;
        if (font) {
            lineStep = lineHeight_ > 0 ? int(std::lround(lineHeight_ * float(size) / float(asked)))
                                       : std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
            size_t start = 0;
            while (true) {
                const size_t nl = text_.find('\n', start);
                std::string paragraph = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
                if (boxW > 0 && !paragraph.empty())
                    wrapParagraph(font, paragraph, boxW, lines_);
                else
                    lines_.push_back(paragraph);
                if (nl == std::string::npos) break;
                start = nl + 1;
            }
        }
        const int height = lines_.empty() || !font ? 0 : lineStep * int(lines_.size() - 1) + TTF_FontHeight(font);
        if (!font || boxH <= 0 || height <= boxH || float(size) <= float(asked) * kMinShrink || size <= 1) break;
    }
    if (text_.empty()) lines_.clear();

    std::vector<int> widths;
    int textW = 0;
    for (const auto& line : lines_) {
        widths.push_back(font ? textWidth(font, line) : 0);
        textW = std::max(textW, widths.back());
    }
    const int fontH = font ? TTF_FontHeight(font) : size;
    const int textH = lines_.empty() ? 0 : lineStep * int(lines_.size() - 1) + fontH;
    // The outline grows the picture on every side, so it never clips at the edge.
    const int pad = font ? outline_ : 0;
    const int surfW = (boxW > 0 ? boxW : textW) + 2 * pad;
    const int surfH = (boxH > 0 ? boxH : textH) + 2 * pad;

    int top = pad;
    if (boxH > 0) {
        if (vAlign_ == TextVAlignment::CENTER) top = (surfH - textH) / 2;
        else if (vAlign_ == TextVAlignment::BOTTOM) top = surfH - pad - textH;
    }
    auto lineX = [&](int width) {
        if (hAlign_ == TextHAlignment::CENTER) return (surfW - width) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) return surfW - pad - width;
        return pad;
    };
    // Where a caret after the last character goes (content space, y up).
    if (lines_.empty()) {
        textEnd_ = Vec2(float(lineX(0)), float(surfH - top - fontH));
    } else {
        const int last = int(lines_.size()) - 1;
        textEnd_ = Vec2(float(lineX(widths[size_t(last)]) + widths[size_t(last)]),
                        float(surfH - (top + lineStep * last + fontH)));
    }

    lineWidths_ = std::move(widths);
    surfW_ = surfW;
    surfH_ = surfH;
    top_ = top;
    lineStep_ = lineStep;
    laidOutSize_ = size;
    renderDue_ = font && surfW > 0 && surfH > 0 && textW > 0;
    setTexture(static_cast<Texture2D*>(nullptr));
    setTextureRect(Rect(0, 0, float(surfW), float(surfH)));
    setContentSize(Size(float(surfW), float(surfH)));
}

void Label::renderPending() {
    if (!renderDue_) return;
    renderDue_ = false;
    // Laid out in points; drawn with the drawable's pixels per point, so the glyphs and
    // their outline are rasterised at the size they are shown at, as thick in points.
    const float k = Director::getInstance()->getContentScale();
    auto px = [k](int points) { return int(std::lround(float(points) * k)); };
    const int points = px(laidOutSize_);
    const FontFace face = faceForText(fontName_, isTTF_, text_, points);
    TTF_Font* font = openFont(face, points);
    if (!font) return;
    const int pad = px(outline_);
    TTF_Font* outlined = outline_ > 0 ? openFont(face, points, pad) : nullptr;
    const int surfW = px(surfW_), surfH = px(surfH_);
    auto lineX = [&](int width) {
        if (hAlign_ == TextHAlignment::CENTER) return (surfW - width) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) return surfW - pad - width;
        return pad;
    };
    Texture2D* texture = nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_RGBA32);
    if (target) {
        const Color4B& clear = outlined ? outlineColor_ : textColor_;
        SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, clear.r, clear.g, clear.b, 0));
        const SDL_Color color{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
        const SDL_Color edge{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
        for (size_t i = 0; i < lines_.size() && i < lineWidths_.size(); ++i) {
            if (lines_[i].empty() || lineWidths_[i] == 0) continue;
            // At 1x the laid-out width; otherwise the width at the larger size, whose
            // glyphs need not be exactly k times as wide.
            const int width = k == 1 ? lineWidths_[i] : textWidth(font, lines_[i]);
            const int x = lineX(width), y = px(top_ + lineStep_ * int(i));
            // The outline goes down first (its glyphs are `pad` larger on every side), the
            // text is blended over it.
            if (outlined) {
                if (SDL_Surface* ring = TTF_RenderUTF8_Blended(outlined, lines_[i].c_str(), edge)) {
                    SDL_SetSurfaceBlendMode(ring, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{x - pad, y - pad, ring->w, ring->h};
                    SDL_BlitSurface(ring, nullptr, target, &at);
                    SDL_FreeSurface(ring);
                }
            }
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), color);
            if (!rendered) continue;
            // Without an outline: copy, not blend, since blending onto transparent pixels
            // would darken the glyph edges of light text.
            SDL_SetSurfaceBlendMode(rendered, outlined ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, y, rendered->w, rendered->h};
            SDL_BlitSurface(rendered, nullptr, target, &dst);
            SDL_FreeSurface(rendered);
        }
        static unsigned serial = 0;
        texture = Texture2D::createWithSurface(target, "label#" + std::to_string(++serial));
        if (texture) texture->setContentScale(k);
    }
    const Size size = getContentSize();
    setTexture(texture);
    setTextureRect(Rect(0, 0, float(surfW_), float(surfH_)));
    setContentSize(size);
}

Texture2D* Label::getTexture() {
    renderPending();
    return texture_;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (fontGeneration_ != wideFont().generation) relayout();  // the wide font arrived
    renderPending();
    if (texture_) Sprite::draw(renderer, nodeToWorld, opacity);
}

}  // namespace eng
