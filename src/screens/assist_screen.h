// The assist options screen: each option toggled or cycled in place, saved
// to assist.cfg on leaving.
#pragma once

#include "core/world.h"

namespace vm {


inline AssistScreen& g_assistScreen = g_world.records.screens.assistScreen;

void ResetAssistScreen();
void AssistOptionsScene();

}  // namespace vm
