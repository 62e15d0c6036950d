// The fuzz targets: one entry per reader of outside data. Each takes the
// bytes of a whole file, reads them the way the game does and drives what
// it read a few frames into the game, so that a bad value is followed to
// where it is used. The libFuzzer programs and the corpus replay test call
// the same entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vm::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the folder name under fuzz/corpus and fuzz/crashes
    Entry entry;
};

int EnemyScript(const std::uint8_t* data, std::size_t size);
int BlockMap(const std::uint8_t* data, std::size_t size);
int StageControl(const std::uint8_t* data, std::size_t size);
int StoryScript(const std::uint8_t* data, std::size_t size);
int Config(const std::uint8_t* data, std::size_t size);
int Records(const std::uint8_t* data, std::size_t size);
int InputScript(const std::uint8_t* data, std::size_t size);
int ReplayFile(const std::uint8_t* data, std::size_t size);
int NetPacket(const std::uint8_t* data, std::size_t size);
int KeysFile(const std::uint8_t* data, std::size_t size);
int AssistFile(const std::uint8_t* data, std::size_t size);
int RapidFireFile(const std::uint8_t* data, std::size_t size);

std::span<const Target> AllTargets();
// The target of that name, or null.
const Target* FindTarget(std::string_view name);

// Reads a block map into the grid the way a fresh game would, clearing only
// the cells the map before it was read into.
void LayBlockMap(std::string_view bytes);

// Starts the headless kit once (drawing off), unless it already runs.
void EnsureKit();
// A broken promise of the game's state after reading: reports it and aborts,
// which the fuzzer records as a crash and the replay test as a failure.
void Require(bool ok, const char* what);

}  // namespace vm::fuzz
