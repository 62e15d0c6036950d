/*
 * Writes the per-frame trace file, one compact JSON object per line. Open creates the file. Then,
 * each frame, either WriteFrame formats into the reused line_ buffer and appends it, or a caller
 * formats with the static FormatFrame and hands the text to WriteLine later. Write errors only set
 * writeFailed_, which Close turns into the one error it reports.
 */
#include "harness/trace.h"

#include <cerrno>
#include <cstring>

#include "core/world.h"
#include "assets/sound.h"
#include "harness/json_writer.h"
#include "harness/snapshot.h"
#include "replay/session.h"

namespace vm {

TraceWriter::TraceWriter() {
    // Reserved once, so the per-frame clear and refill can reuse the buffer instead of growing it.
    line_.reserve(2048);
}

TraceWriter::~TraceWriter() {
    // Closes a file that Close never reached, with no error reported.
    if (file_) std::fclose(file_);
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": cannot write the trace: " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void TraceWriter::FormatFrame(int frame, std::string& line) {
    line.clear();
    JsonWriter w(line);
    w.BeginObject();
    w.Int("f", frame);
    // While a replay plays: the replay frame shown (a seek or a pause parts it from the pass).
    if (const int shown = replay::ShownReplayFrame(); shown >= 0) w.Int("rf", shown);
    w.Int("scene", g_game.scene);
    w.Int("stageFrame", g_game.stageFrame);
    w.Key("se");
    w.BeginArray();
    const int played = g_sound.lastPlayedCount;
    // Only the first lastPlayedCount sounds are written, capped at kSeSlots.
    for (int i = 0; i < played && i < kSeSlots; ++i) w.Int(g_sound.lastPlayed[i]);
    w.EndArray();
    w.Int("bgm", g_musicState);

    w.Key("p");
    w.BeginArray();
    for (int slot = 0; slot < 2; ++slot) {
        const PlayerSnapshot p = SnapshotPlayer(slot);
        w.BeginArray();
        w.Double(p.x);
        w.Double(p.y);
        w.Int(p.lifeState);
        w.EndArray();
    }
    w.EndArray();

    // Bullets of the enemies, both bosses and the turrets.
    const PoolCounts pools = SnapshotPools();
    // Total of every bullet pool: for example 10 enemy, 2 turret, and 5 and 0 boss bullets give
    // 17.
    const int bullets =
        pools.enemyBullets + pools.turretBullets + SnapshotBoss(0).bullets + SnapshotBoss(1).bullets;
    w.Int("bullets", bullets);
    w.Int("enemies", pools.enemies);
    w.Int("items", pools.items);
    w.EndObject();
}

void TraceWriter::WriteFrame(int frame) {
    if (!file_) return;
    FormatFrame(frame, line_);
    WriteLine(line_);
}

void TraceWriter::WriteLine(const std::string& line) {
    if (!file_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) {
        // Once set, it stays set: a later successful write does not clear it.
        writeFailed_ = true;
    }
}

bool TraceWriter::Close(std::string& error) {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the result is reported, so a second Close returns true and the destructor
    // does not close the handle again.
    file_ = nullptr;
    if (!closed || writeFailed_) {
        error = path_ + ": cannot write the trace";
        return false;
    }
    return true;
}

}  // namespace vm
