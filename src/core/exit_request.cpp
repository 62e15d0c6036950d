/*
 * One flag with file scope that starts false; the three functions set it, read it and clear it.
 */
#include "core/exit_request.h"

namespace vm {
namespace {

bool g_exitRequested = false;

}  // namespace

void RequestExit() { g_exitRequested = true; }
bool ExitRequested() { return g_exitRequested; }
void CancelExit() { g_exitRequested = false; }

}  // namespace vm
