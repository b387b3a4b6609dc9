/*
 * Watches the toast counter each frame, shows the newest text when it changes and hides the panel
 * once the time runs out.
 */
#include "promo/ToastView.h"

#include "platform/core/Core.h"
#include "platform/services/Toast.h"
#include "platform/ui/Text.h"

namespace vt {

void ToastView::reflect(Reflector<ToastView>& r) {
    r.field("Label", &ToastView::Label);
    r.field("Panel", &ToastView::Panel);
    r.field("showSeconds", &ToastView::showSeconds);
}

void ToastView::update() {
    // Comparing counts rather than texts lets a repeated message restart the full time.
    if (Toast::shownCount() != seen_) {
        seen_ = Toast::shownCount();
        const auto texts = Toast::recent();
        if (Label) Label->text = texts.empty() ? "" : texts.back();
        left_ = showSeconds;
    } else if (left_ > 0) {
        left_ -= Time::unscaledDeltaTime();
        if (left_ <= 0 && Label) Label->text.clear();
    }
    if (Panel) Panel->setActive(left_ > 0);
}

}  // namespace vt
