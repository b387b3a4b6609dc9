#pragma once
// BackKeyHandler: something open on top of a page that the back key closes
// before the page itself goes back (a pop-up, a web view). The component
// that polls the back key asks the open handlers first, highest priority
// first, and stops at the first that takes the press, so one press acts on
// one thing only. A handler on an inactive object is not asked.
//
// Owned here, below the game and the promotion layer, so that both the pages
// and the scheduler's pop-ups can implement it.

namespace vt {

class BackKeyHandler {
public:
    // Priority bands: what is drawn over something else answers before it.
    static constexpr int kPagePopUp = 100;       // a page's own pop-ups
    static constexpr int kSchedulerPopUp = 200;  // the scheduler's offers, over any page
    static constexpr int kWebView = 300;         // the web view, over everything

    virtual ~BackKeyHandler() = default;
    // True when this handler took the press (it closed or claimed something);
    // false leaves the press to the next handler or to the page.
    virtual bool OnBackKey() = 0;
    virtual int backKeyPriority() const { return kPagePopUp; }
};

}  // namespace vt
