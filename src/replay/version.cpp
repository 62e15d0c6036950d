#include "replay/replay_file.h"

// The build passes the project's version to this file only, so that a new
// version number recompiles one file.
#ifndef VALTMIRE_VERSION
#error "VALTMIRE_VERSION is set by the build"
#endif

namespace vm::replay {

const char* GameVersion() {
    return VALTMIRE_VERSION;
}

}  // namespace vm::replay
