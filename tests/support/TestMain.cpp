// The test programs' main(): every module registers its types once, as the
// game's own main() does, before any test starts an engine.
#include <gtest/gtest.h>

#include "app/Modules.h"

int main(int argc, char** argv) {
    vt::registerAllModules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
