#pragma once
// The feedback mail: opens a "mailto:" address to the support address with
// the game's subject and body.

namespace vt {

void openFeedbackMail();

}  // namespace vt
