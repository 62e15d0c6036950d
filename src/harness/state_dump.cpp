/*
 * Builds the pretty-printed JSON state dump and writes it to a file. BuildStateJson opens one
 * top-level object and calls the Dump helpers in a fixed order. Each helper appends keys to the
 * writer it is given, so the order of those calls is the key order of the output. Players, bosses,
 * scroll and pools come from the snapshot readers, the game, music and sound fields straight from
 * the globals, and the world entry from a full SaveWorld. WriteStateFile formats the whole text
 * first and only then opens the file.
 */
#include "harness/state_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/world.h"
#include "assets/sound.h"
#include "harness/json_writer.h"
#include "harness/snapshot.h"
#include "platform/platform.h"

namespace vm {

namespace {

// Writes flat keys into the object its caller opened; clearFlags becomes an array holding every
// element of g_game.clearFlags.
void DumpGame(JsonWriter& w, int frame) {
    const GameState& g = g_game;
    w.Int("frame", frame);
    w.Int("scene", g.scene);
    w.Int("stageIndex", g.stageIndex);
    w.Int("playerCount", g.playerCount);
    w.Int("stageFrame", g.stageFrame);
    w.Int("stageLength", g.stageLength);
    w.Int("frameClock", g.frameClock);
    w.Int("extraUnlocked", g.extraUnlocked);
    w.Key("clearFlags");
    w.BeginArray();
    for (int flag : g.clearFlags) w.Int(flag);
    w.EndArray();
}

void DumpMusic(JsonWriter& w) {
    w.Int("musicState", g_musicState);
    w.Key("bgm");
    WriteBgmName(w);
}

void DumpScroll(JsonWriter& w) {
    const ScrollSnapshot s = SnapshotScroll();
    w.Key("scroll");
    w.BeginObject();
    w.Double("x", s.x);
    w.Double("y", s.y);
    w.Double("vx", s.vx);
    w.Double("vy", s.vy);
    w.EndObject();
}

void DumpPlayers(JsonWriter& w) {
    w.Key("players");
    w.BeginArray();
    // Both slots are written whatever playerCount says, so the array always has two objects.
    for (int slot = 0; slot < 2; ++slot) {
        const PlayerSnapshot p = SnapshotPlayer(slot);
        w.BeginObject();
        w.Int("lifeState", p.lifeState);
        w.Int("stateFrame", p.stateFrame);
        w.Int("blinkCount", p.blinkCount);
        w.Int("power", p.power);
        w.Int("lives", p.lives);
        w.Int("charge", p.charge);
        w.Int("formation", p.formation);
        w.Int("continues", p.continues);
        w.Double("speed", p.speed);
        w.Double("x", p.x);
        w.Double("y", p.y);
        w.Int("shots", p.shots);
        w.Int("optionShots", p.optionShots);
        w.Int("options", p.options);
        w.Int("chargedShot", p.chargedShot);
        w.EndObject();
    }
    w.EndArray();
}

void DumpPools(JsonWriter& w) {
    const PoolCounts c = SnapshotPools();
    w.Int("enemies", c.enemies);
    w.Int("enemyBullets", c.enemyBullets);
    w.Int("items", c.items);
    w.Int("effects", c.effects);
    w.Int("emitters", c.emitters);
    w.Int("turretBullets", c.turretBullets);
}

void DumpBosses(JsonWriter& w) {
    w.Key("bosses");
    w.BeginArray();
    // Always two objects; a free shooter's pattern is written as its -1.
    for (int slot = 0; slot < 2; ++slot) {
        const BossSnapshot b = SnapshotBoss(slot);
        w.BeginObject();
        w.Int("state", b.state);
        w.Int("hp", b.hp);
        w.Double("x", b.x);
        w.Double("y", b.y);
        w.Int("frame", b.frame);
        w.Int("bullets", b.bullets);
        w.Key("patterns");
        w.BeginArray();
        for (int pattern : b.patterns) w.Int(pattern);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

// The whole world in a few values, from its part table: its checksum (the
// one the sync test compares; equal for two runs that reached the same
// state) and how many elements of each part are in use.
void DumpWorld(JsonWriter& w) {
    WorldSnapshot saved;
    SaveWorld(saved);
    char checksum[24];
    // Sixteen zero-padded hex digits plus the terminator fit in 24 bytes; for example a checksum
    // of 255 prints as 00000000000000ff.
    std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(WorldChecksum(saved)));
    w.Key("world");
    w.BeginObject();
    w.String("checksum", checksum);
    w.Int("bytes", static_cast<long long>(saved.Size()));
    w.Key("parts");
    w.BeginObject();
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        // A part with no inUse reader reports its maxCount, as if every element were in use.
        w.Int(part.name, static_cast<long long>(part.inUse ? part.inUse(g_world) : part.maxCount));
    }
    w.EndObject();
    w.EndObject();
}

void DumpTextList(JsonWriter& w, const char* key, const std::vector<std::string>& lines) {
    w.Key(key);
    w.BeginArray();
    for (const std::string& line : lines) w.String(line);
    w.EndArray();
}

}  // namespace

void WriteBgmName(JsonWriter& w) {
    // An empty name means no piece is loaded, and the value written is JSON null.
    if (g_sound.bgmName[0] == '\0') {
        w.Null();
        return;
    }
    char name[48];
    // The precision caps the read at the array's size, so a name that fills bgmName with no
    // terminator is not read past; a result longer than 47 characters is cut by snprintf.
    std::snprintf(name, sizeof name, "%.*s_%d", static_cast<int>(sizeof g_sound.bgmName), g_sound.bgmName,
                  g_sound.bgmNumber);
    w.String(name);
}

std::string BuildStateJson(int frame) {
    std::string out;
    JsonWriter w(out, /*pretty=*/true);
    w.BeginObject();
    DumpGame(w, frame);
    DumpMusic(w);
    DumpScroll(w);
    DumpPlayers(w);
    DumpPools(w);
    DumpBosses(w);
    DumpTextList(w, "debugText", plat::DebugTextLog());
    DumpTextList(w, "messageBoxes", plat::MessageBoxLog());
    DumpWorld(w);
    w.EndObject();
    // The trailing newline ends the file after the closing brace.
    out.push_back('\n');
    return out;
}

bool WriteStateFile(const std::string& path, int frame, std::string& error) {
    const std::string text = BuildStateJson(frame);
    // The text is complete before the file is opened; "wb" truncates any earlier dump at this
    // path.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot write the state dump: " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose runs even after a short write, so the handle is always released; this path's message
    // carries no errno text.
    if (std::fclose(file) != 0 || !ok) {
        error = path + ": cannot write the state dump";
        return false;
    }
    return true;
}

}  // namespace vm
