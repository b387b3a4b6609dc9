#include "UiTestSupport.h"

namespace vt::test {
VT_REGISTER_COMPONENT(UiProbe);
}  // namespace vt::test
