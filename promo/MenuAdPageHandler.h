#pragma once
// MenuAdPageHandler: the house-ad page, a full-screen picture advertising
// another of the maker's apps. The configuration loader puts the first
// house-ad picture into it as soon as that picture arrives; the scheduler
// opens it on the pages whose switch is on. It appears after `menuAdDelay`,
// fades in, and its close control grows in after a moment. While it shows
// the game is paused; the close control and the back key close it, and a
// tap on the picture opens the advertised app's page (through the URL
// opener, so only web and store addresses open).

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {

class Image;

class MenuAdPageHandler : public Behaviour, public BackKeyHandler {
public:
    static inline Ref<MenuAdPageHandler> instance;

    Ref<Image> MenuAdImgNew;    // the picture the page shows (a tap opens its link)
    Ref<Image> MenuAdImg;       // the page's backdrop, faded in
    Ref<GameObject> CloseBtn;   // grows in after a moment
    Ref<GameObject> Page;       // what shows (the page's content)
    int OpenedMenuAdIndex = -1;

    void Open();
    void MenuAdClick();
    void Close();
    bool isShowing() const { return showing_; }

    bool OnBackKey() override;
    int backKeyPriority() const override { return kSchedulerPopUp + 50; }  // over the scheduler's pop-ups

    static void reflect(Reflector<MenuAdPageHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;
    Routine appear(float delay);

    static constexpr float kCloseDelay = 2.5f, kCloseGrow = 0.4f;
    bool showing_ = false;  // on screen (after the delay)
    bool pausing_ = false;  // holds the game paused
    bool closeAsked_ = false;
    float shownFor_ = 0;    // unscaled seconds since it appeared
};

}  // namespace vt
