#include "game/shell/FeedBack.h"

#include "platform/core/Core.h"

namespace vt {

void openFeedbackMail() { Log::warn("feedback mail not built yet"); }

}  // namespace vt
