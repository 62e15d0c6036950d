// The state dump written by --state-out after the last frame.
#pragma once

#include <string>

#include "harness/json_writer.h"

namespace vm {

// The whole dump as JSON text; `frame` is the number of passes run.
std::string BuildStateJson(int frame);

// Writes the dump to path. On failure returns false with a message.
bool WriteStateFile(const std::string& path, int frame, std::string& error);

// Writes the name of the music piece that is loaded ("stg_0"), or null.
void WriteBgmName(JsonWriter& w);

}  // namespace vm
