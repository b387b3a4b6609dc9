#include "eng/mid/Middle.h"
// #include "game/high/Top.h"
/* a block comment
#include "game/high/Top.h"
*/
const char* const kShader = R"glsl(
#include "game/high/Top.h"
)glsl";
