// The replay files in the player's data folder: the last 20 games kept
// automatically (replays/last_01.vrp newest .. last_20.vrp) and the ones the
// player chose to keep (replays/keep_001.vrp ..).
#pragma once

#include <string>
#include <vector>

#include "replay/replay_file.h"

namespace vm::replay {

constexpr int kLastKept = 20;
constexpr int kMostKept = 999;

// "replays/last_NN.vrp" (1..20) and "replays/keep_NNN.vrp" (1..999).
std::string LastName(int n);
std::string KeepName(int n);

// Keeps a finished game as last_01, moving the older ones down a place (the
// 20th is dropped). False when the data folder cannot be written.
bool KeepAsLast(const ReplayData& data);
// Keeps a game for good under the first free keep_NNN. False when none is
// free or the file cannot be written.
bool KeepForGood(const ReplayData& data);

struct ListedReplay {
    std::string path;   // real path
    bool kept = false;  // keep_NNN (else one of the last 20)
    bool readable = false;
    std::string error;  // why it cannot be played, when not readable
    ReplayData data;    // header fields (and input) when readable
};
// Every replay file there, newest first (unreadable ones last).
std::vector<ListedReplay> ListReplays();

// Reads a replay file at a real path (at most 64 MiB).
bool ReadReplayFile(const std::string& path, ReplayData& out, std::string& error);

}  // namespace vm::replay
