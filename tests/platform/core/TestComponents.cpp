/*
 * Registers the shared test components once, so scenes can name them.
 */
#include "TestComponents.h"

namespace vt::test {
VT_REGISTER_COMPONENT(Recorder);
VT_REGISTER_COMPONENT(Holder);
}  // namespace vt::test
