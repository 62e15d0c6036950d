#include "app/demo.h"

namespace vm {

bool DemoRunning() {
    return false;
}

}  // namespace vm
