/*
 * Answers calls made by method name: it shows a toast, opens or hides a page over the game, or
 * just accepts the call. An opened page is a root object with a WebViewOverlay, whose buttons name
 * its operations by text; these report to the game through webViewCallBack() and the one receiver
 * that setReceiver() stored. A page closed by its control or the back key reports back, while one
 * hidden by a call or replaced by a new page goes silently.
 */
#include "platform/services/NativeWebView.h"

#include <array>
#include <algorithm>

#include "platform/core/Core.h"
#include "platform/core/Settings.h"
#include "platform/input/BackKeyHandler.h"
#include "platform/services/OverlayParts.h"
#include "platform/services/Toast.h"
#include "platform/ui/Ui.h"

namespace vt {

namespace {

NativeWebView::Receiver& webViewReceiver() {
    static NativeWebView::Receiver r;
    return r;
}

void webViewCallBack(const std::string& method, const std::string& argument) {
    EventLog::record("webview.callback", {{"method", method}, {"argument", argument}});
    // The event above is recorded with or without a receiver. The test is needed because calling
    // an empty std::function throws.
    if (webViewReceiver()) webViewReceiver()(method, argument);
}

const Setting<std::string> moreGamesApp("webview.more_games_app", "com.vantorra.tankstorm",
                                        "the app the stand-in more-games web page offers when its address names none (?id=...)");

// Gives 0 to 15, or -1 for a character that is no hex digit; percentDecoded() uses the -1 to leave
// malformed escapes alone.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes a query value: '+' becomes a space and "%41" becomes 4 * 16 + 1 = 65, the letter A. An
// escape that is cut short or has a wrong digit is copied as it stands, so "%4" and "%zz" come out
// unchanged.
std::string percentDecoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The app a more-games page offers: the one its address names (id=...), as
// a page would hand it over, decoded and unchecked; else the setting's.
std::string offeredApp(std::string_view address) {
    // For "p?x=1&id=a%2Eb#top" the query is "x=1&id=a%2Eb": the part "x=1" is passed over and the
    // next one gives "a.b".
    const size_t q = address.find('?');
    if (q != std::string_view::npos) {
        std::string_view query = address.substr(q + 1);
        // Without a '#', find() gives npos and substr() keeps the whole query.
        query = query.substr(0, query.find('#'));
        while (!query.empty()) {
            const size_t amp = query.find('&');
            const std::string_view part = query.substr(0, amp);
            // The first id wins, and an empty one ("id=") gives an empty string, not the setting.
            // Testing the start of the part keeps "uid=7" from matching.
            if (part.starts_with("id=")) return percentDecoded(part.substr(3));
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    return moreGamesApp.get();
}

// The names call() accepts, compared exactly. Those without a branch in call() are recorded and
// return true but do nothing else, so a new method needs an entry here as well as a branch there.
constexpr std::array<const char*, 9> kMethods{"SetToastObj", "ShowToastMessage", "LoadDummyExitView", "LoadDummyMoreGamesView",
                                              "showMoreGamesView", "showExitView", "hideWebView", "FBShare", "shareIt"};

}  // namespace

// The page over the game. The back key is the page's own: it leaves the page
// as its close control does.
class WebViewOverlay : public Behaviour, public BackKeyHandler {
public:
    static constexpr int kBackKeyPriority = 900;  // over the pop-ups, under a full-screen ad
    std::string address;
    std::string offered;  // the app the more-games page offers; the game checks it
    bool gone = false;  // destroyed objects linger until the frame ends

    // Takes the page down without telling the game; Close() adds the callback.
    void remove() {
        gone = true;
        destroy(gameObject());
    }

    static void reflect(Reflector<WebViewOverlay>& r) {
        r.op("Close", &WebViewOverlay::Close);
        r.op("Leave", &WebViewOverlay::Leave);
        r.op("Get", &WebViewOverlay::Get);
    }
    void Close() {
        if (gone) return;
        // The page goes before the callback, so a receiver that asks isShowing() or opens another
        // page finds this one already gone.
        remove();
        webViewCallBack("videonethideWebView", "");
    }
    // Only passes the wish on: the page stays up unless something else closes it.
    void Leave() { webViewCallBack("ExitApp", ""); }
    // The page's store button: the game is asked to open the app's store page.
    void Get() {
        // The page stays open after the press, so the button can report more than once.
        if (!gone) webViewCallBack("OpenLink", offered);
    }
    bool OnBackKey() override {
        if (gone) return false;
        Close();
        return true;
    }
    int backKeyPriority() const override { return kBackKeyPriority; }
};

namespace {

void webViewButton(Engine& engine, GameObject& root, const char* name, const char* operation, const char* text, Vector2 anchor,
               Vector2 position, Vector2 size, Color color) {
    GameObject& b = overlay::child(engine, name, root.transform(), anchor, anchor, position, size);
    Image& face = b.addComponent<Image>();
    face.color = color;
    face.shape = ImageShape::RoundedRect;
    // The action targets `root`, which carries the WebViewOverlay, not the button's own object.
    // `operation` has to be one of the names given in reflect().
    b.addComponent<Button>().onClick.push_back(UiAction{Ref<GameObject>(&root), "WebViewOverlay", operation, {}});
    overlay::label(overlay::child(engine, "Label", b.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), text, 30, Color::white());
}

WebViewOverlay* shownWebView() {
    for (WebViewOverlay* overlay : findObjectsOfType<WebViewOverlay>())
        if (!overlay->gone) return overlay;
    return nullptr;
}

void hideWebViews() {
    for (WebViewOverlay* overlay : findObjectsOfType<WebViewOverlay>())
        if (!overlay->gone) overlay->remove();
}

void openWebView(const std::string& address, bool exitPage) {
    // Hides instead of calling Close(), so the game gets no "videonethideWebView" for a page that
    // is merely replaced.
    hideWebViews();
    Engine& engine = Engine::current();
    GameObject& root = engine.createObject(exitPage ? "WebView Exit" : "WebView MoreGames");
    dontDestroyOnLoad(root);
    root.addComponent<Canvas>().sortingOrder = 9000;  // over every page and pop-up, under an ad
    overlay::child(engine, "Backdrop", root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent<Image>().color =
        Color{0.94f, 0.95f, 0.97f, 1};
    GameObject& bar = overlay::child(engine, "Bar", root.transform(), {0, 1}, {1, 1}, {0, -40}, {0, 80});
    bar.addComponent<Image>().color = Color{0.2f, 0.24f, 0.3f, 1};
    overlay::label(overlay::child(engine, "Address", bar.transform(), {0, 0}, {1, 1}, {0, 0}, {-200, 0}), address, 28, Color::white());
    overlay::label(overlay::child(engine, "Title", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1100, 100}),
          exitPage ? "Leaving so soon?" : "More games", 56, Color{0.15f, 0.18f, 0.24f, 1});
    WebViewOverlay& page = root.addComponent<WebViewOverlay>();
    page.address = address;
    if (exitPage) {
        webViewButton(engine, root, "Leave", "Leave", "EXIT", {0.5f, 0.5f}, {0, -120}, {260, 84}, Color{0.7f, 0.2f, 0.2f, 1});
    } else {
        // Settled once at opening, so the label and a later Get() use the same app. An exit page
        // leaves `offered` empty and has no button for it.
        page.offered = offeredApp(address);
        overlay::label(overlay::child(engine, "App", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {1100, 60}),
                       page.offered, 30, Color{0.3f, 0.34f, 0.42f, 1});
        webViewButton(engine, root, "Get", "Get", "GET IT", {0.5f, 0.5f}, {0, -140}, {260, 84}, Color{0.2f, 0.55f, 0.3f, 1});
    }
    webViewButton(engine, root, "Close", "Close", "X", {1, 1}, {-40, -40}, {64, 64}, Color{0.45f, 0.5f, 0.58f, 1});
}

}  // namespace

bool NativeWebView::call(const std::string& method, const std::vector<std::string>& args) {
    EventLog::record("webview.native", {{"method", method}, {"args", args}});
    // The check follows the recording, so an unknown name shows up in the event log too.
    if (std::find(kMethods.begin(), kMethods.end(), method) == kMethods.end()) {
        Log::warn("native web view: no method '{}'", method);
        return false;
    }
    // The branches below use one argument at most. With none, the text is empty and a page still
    // opens, with an empty address.
    const std::string first = args.empty() ? std::string() : args.front();
    if (method == "ShowToastMessage") Toast::show(first);
    else if (method == "showMoreGamesView") openWebView(first, false);
    else if (method == "showExitView") openWebView(first, true);
    else if (method == "hideWebView") hideWebViews();
    return true;
}

// Replaces the former receiver; an empty function turns the callbacks off.
void NativeWebView::setReceiver(Receiver r) { webViewReceiver() = std::move(r); }

bool NativeWebView::isShowing() { return shownWebView() != nullptr; }

std::string NativeWebView::shownAddress() {
    const WebViewOverlay* overlay = shownWebView();
    // An empty result can also come from a page opened with no address; isShowing() tells the two
    // apart.
    return overlay ? overlay->address : std::string();
}

bool NativeWebView::closeShowing() {
    WebViewOverlay* overlay = shownWebView();
    if (!overlay) return false;
    // Unlike "hideWebView", this goes through Close(), so the receiver is told.
    overlay->Close();
    return true;
}

void registerNativeWebView() { Registry::add<WebViewOverlay>("WebViewOverlay"); }

}  // namespace vt
