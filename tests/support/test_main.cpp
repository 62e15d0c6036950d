// Shared main of every test program: starts the headless kit layer once so
// that tests can load images, read files and draw.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::InitOptions options;
    options.backend = plat::Backend::Headless;
    options.datDir = VALTMIRE_DAT;
    if (plat::DxLib_Init(options) != 0) return 1;
    int rc = RUN_ALL_TESTS();
    plat::DxLib_End();
    return rc;
}
