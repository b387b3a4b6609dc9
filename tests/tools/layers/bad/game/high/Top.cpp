/*
 * Puts comment openers and quotes inside literals; the includes after them stay live.
 */
#include "game/high/Top.h"
const char* const kOpener = "/* not a comment";
// The ' in 1'000 separates digits and opens no literal.
const int kBig = 1'000; const char* const kClose = "'/*";
const char kQuote = '"';
#include "game/high/pages/Page.h"
#include "game/high/Missing.h"
