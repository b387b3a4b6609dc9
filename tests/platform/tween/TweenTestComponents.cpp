/*
 * Registers the test components Receiver and AlphaProbe with the engine's component macro.
 */
#include "TweenTestSupport.h"

namespace vt::test {
VT_REGISTER_COMPONENT(Receiver);
VT_REGISTER_COMPONENT(AlphaProbe);
}  // namespace vt::test
