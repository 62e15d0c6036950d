// The assist options screen: each option toggled or cycled in place, saved
// to assist.cfg on leaving.
#pragma once

#include "core/world.h"

namespace vm {


inline AssistScreen& g_assistScreen = g_world.records.screens.assistScreen;

void ResetAssistScreen();
// The help line under the panel for each row (empty outside the rows), the
// language row's label, and how many rows there are.
const char* AssistRowHint(int row);
const char* AssistLanguageLabel();
int AssistRowCount();
void AssistOptionsScene();

}  // namespace vm
