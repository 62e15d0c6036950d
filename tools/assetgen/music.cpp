// The music pieces. Each piece is one row of a table — tempo, key, mode,
// chord progression, groove and instruments — fed to one composer that
// writes the bass, chords, arpeggio, melody and drums on the beat grid.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "generators.h"
#include "sequencer.h"
#include "synth.h"

namespace assetgen {

namespace {

enum class Mode { Major, Minor, Dorian, HarmonicMinor };
enum class Groove { None, Gentle, March, Drive, Intense };
enum class BassLine { Held, Walking, Pulse, Gallop };
enum class Arp { None, SlowUp, Eighths, Sixteenths };

// One row per piece: tonic and mode fix the scale, chords give a scale degree per bar that repeats
// every eight bars, and groove, bass and arp choose the accompaniment patterns. The seed drives
// the melody's random choices and is also passed to rendering and encoding.
struct Piece {
    const char* name;
    // Together with name it forms the output path, so two rows with the same name and number would
    // write the same file.
    int number;
    double bpm;
    int tonic;  // MIDI note of the key's tonic around the melody's octave
    Mode mode;
    std::array<int, 8> chords;  // scale degree (0-based) of the chord of each bar, repeated
    int sections;               // 8 bars each
    Groove groove;
    BassLine bass;
    Arp arp;
    Inst lead;
    Inst lead2;      // the melody's instrument in the second half (may equal lead)
    double density;  // probability of a melody note on an off-beat eighth
    uint64_t seed;
};

// Title: majestic and a little mysterious. Story: calm. Stages: driving, each
// in its own key and tempo. Bosses: fast and minor. Ending: warm.
using M = Mode;
using G = Groove;
using B = BassLine;
using I = Inst;
using A = Arp;
// clang-format off
const Piece kPieces[] = {
    // name, number, bpm, tonic, mode, chord of each bar, sections of eight bars,
    //     groove, bass line, arpeggio, lead, second lead, melody density, seed
    {"ttl", 0, 84, 62, M::Dorian, {0, 5, 3, 4, 0, 5, 6, 4}, 2,
     G::Gentle, B::Held, A::SlowUp, I::Bell, I::Flute, 0.25, 101},
    {"adv", 0, 80, 65, M::Major, {0, 3, 5, 4, 0, 3, 1, 4}, 2,
     G::None, B::Held, A::SlowUp, I::Flute, I::Flute, 0.2, 102},
    {"stg", 0, 150, 69, M::Minor, {0, 5, 2, 6, 0, 5, 3, 4}, 3,
     G::Drive, B::Pulse, A::Sixteenths, I::Pulse, I::Pulse, 0.55, 201},
    {"stg", 1, 144, 64, M::Dorian, {0, 3, 0, 6, 0, 3, 4, 6}, 3,
     G::Drive, B::Walking, A::Eighths, I::Pulse, I::Bell, 0.5, 202},
    {"stg", 2, 156, 60, M::Minor, {0, 6, 5, 6, 0, 3, 5, 4}, 3,
     G::March, B::Pulse, A::Sixteenths, I::SawLead, I::Pulse, 0.5, 203},
    {"stg", 3, 138, 67, M::Major, {0, 4, 5, 3, 0, 4, 3, 4}, 3,
     G::Drive, B::Walking, A::Sixteenths, I::Pulse, I::Flute, 0.45, 204},
    {"stg", 4, 160, 66, M::HarmonicMinor, {0, 5, 3, 4, 0, 5, 1, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::SawLead, 0.55, 205},
    {"stg", 5, 148, 71, M::Minor, {0, 5, 6, 4, 0, 3, 6, 4}, 3,
     G::Drive, B::Pulse, A::Eighths, I::Pulse, I::SawLead, 0.5, 206},
    {"stg", 6, 164, 62, M::Dorian, {0, 6, 5, 6, 0, 6, 3, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::Bell, 0.6, 207},
    {"boss", 0, 172, 69, M::HarmonicMinor, {0, 0, 5, 4, 0, 0, 3, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::SawLead, 0.6, 301},
    {"boss", 1, 176, 64, M::HarmonicMinor, {0, 5, 0, 4, 3, 5, 1, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::Pulse, 0.6, 302},
    {"boss", 2, 168, 60, M::Minor, {0, 6, 5, 4, 0, 6, 5, 4}, 3,
     G::Intense, B::Pulse, A::Sixteenths, I::SawLead, I::SawLead, 0.65, 303},
    {"boss", 3, 180, 67, M::HarmonicMinor, {0, 3, 0, 4, 0, 3, 5, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::Pulse, I::SawLead, 0.6, 304},
    {"boss", 4, 184, 65, M::HarmonicMinor, {0, 5, 3, 4, 0, 1, 4, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::SawLead, 0.7, 305},
    {"boss", 5, 174, 71, M::Minor, {0, 3, 6, 5, 0, 3, 4, 4}, 3,
     G::Intense, B::Pulse, A::Sixteenths, I::SawLead, I::Bell, 0.6, 306},
    {"boss", 6, 188, 62, M::HarmonicMinor, {0, 5, 1, 4, 0, 5, 3, 4}, 3,
     G::Intense, B::Gallop, A::Sixteenths, I::SawLead, I::SawLead, 0.7, 307},
    {"end", 0, 88, 60, M::Major, {0, 4, 5, 3, 0, 4, 3, 4}, 2,
     G::Gentle, B::Walking, A::Eighths, I::Flute, I::Bell, 0.3, 401},
};
// clang-format on

const std::array<int, 7>& ScaleOf(Mode mode) {
    // Semitone offsets of the seven scale steps above the tonic. The tables are static, so the
    // reference returned stays valid for the Composer that keeps it; any mode not matched gets the
    // harmonic minor table.
    static const std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static const std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    static const std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
    static const std::array<int, 7> kHarmonic = {0, 2, 3, 5, 7, 8, 11};
    switch (mode) {
        case Mode::Major:
            return kMajor;
        case Mode::Minor:
            return kMinor;
        case Mode::Dorian:
            return kDorian;
        default:
            return kHarmonic;
    }
}

// Builds the note list of one piece: per-bar accompaniment first, then the melody over all bars.
// Only the motif code draws from rng_, so the melody depends on the seed and density alone. It
// keeps a reference to the Piece, which must outlive it.
class Composer {
   public:
    explicit Composer(const Piece& p) : p_(p), scale_(ScaleOf(p.mode)), rng_(p.seed) {}

    // Sections of eight bars, e.g. 3 sections give 24 bars, which is 96 beats.
    int Bars() const { return p_.sections * 8; }

    // Notes are appended in generation order, grouped by bar and voice, not sorted by start time.
    std::vector<Note> Compose() {
        for (int bar = 0; bar < Bars(); ++bar) {
            Chords(bar);
            BassBar(bar);
            ArpBar(bar);
            DrumBar(bar);
        }
        Melody();
        return notes_;
    }

   private:
    // Pitch of scale step `step` counted from the tonic (may be negative).
    int Pitch(int step) const {
        // Floor division by 7 that also holds for negative steps. Example: step -1 gives oct -1
        // and idx 6, the seventh degree an octave down; step 9 in Dorian on 62 gives 62 + 12 + 3 =
        // 77.
        int oct = step >= 0 ? step / 7 : -((-step + 6) / 7);
        int idx = step - oct * 7;
        return p_.tonic + oct * 12 + scale_[idx];
    }
    // The chord table repeats every eight bars, so bar 13 takes chords[5].
    int Degree(int bar) const { return p_.chords[bar % 8]; }
    bool ChordTone(int step, int bar) const {
        // Position of the step inside the triad on the bar's degree, wrapped into 0..6 even when
        // the difference is negative; 0, 2 and 4 are root, third and fifth. Example: degree 4,
        // step 1 gives rel 4, a chord tone.
        int rel = ((step - Degree(bar)) % 7 + 7) % 7;
        return rel == 0 || rel == 2 || rel == 4;
    }
    void Add(double beat, double len, int midi, double vel, Inst inst) {
        notes_.push_back({beat, len, midi, vel, inst});
    }

    void Chords(int bar) {
        const int d = Degree(bar);
        for (int k = 0; k < 4; ++k) {
            // k = 0, 1, 2 give steps d, d+2, d+4 (the triad); k = 3 gives d+7, the root an octave
            // up.
            int step = d + (k < 3 ? 2 * k : 7);
            // Keep the voicing in one octave band around the tonic.
            int pitch = Pitch(step) - 12;
            while (pitch > p_.tonic + 2) pitch -= 12;
            while (pitch < p_.tonic - 12) pitch += 12;
            // Whole-bar pad tones folded into tonic-12..tonic+2. Example: tonic 62, Dorian, degree
            // 5: Pitch gives 71, minus 12 is 59, already inside 50..64.
            Add(bar * 4.0, 4.0, pitch, 0.8, Inst::Pad);
        }
    }

    void BassBar(int bar) {
        // Chord root two octaves down, dropped one more octave when it lands above tonic-19, so
        // every bass root lies in tonic-30..tonic-19. Example: tonic 62, Dorian, degree 5: 71 - 24
        // = 47 > 43, so the root is 35.
        const int root = Pitch(Degree(bar)) - 24 - (Pitch(Degree(bar)) - 24 > p_.tonic - 19 ? 12 : 0);
        const int fifth = root + 7;
        const double b0 = bar * 4.0;
        // Pieces without drums or with the gentle groove use the softer bass.
        const Inst inst =
            p_.groove == Groove::None || p_.groove == Groove::Gentle ? Inst::SoftBass : Inst::Bass;
        switch (p_.bass) {
            case BassLine::Held:
                Add(b0, 2.0, root, 0.9, inst);
                // Two half notes; odd bars move to the fifth on beat 3.
                Add(b0 + 2, 2.0, bar % 2 ? fifth : root, 0.8, inst);
                break;
            case BassLine::Walking: {
                // One quarter note each: root, octave, fifth, then two semitones under the octave;
                // the downbeat is accented.
                const int walk[4] = {root, root + 12, fifth, root + 12 - 2};
                for (int q = 0; q < 4; ++q) Add(b0 + q, 0.9, walk[q], q == 0 ? 1.0 : 0.8, inst);
                break;
            }
            case BassLine::Pulse:
                for (int e = 0; e < 8; ++e) {
                    // Eighths on the root, except the octave on eighths 3 and 7 and the fifth on
                    // 6; off-beat eighths play at 0.75.
                    int pitch = (e == 3 || e == 7) ? root + 12 : (e == 6 ? fifth : root);
                    Add(b0 + e * 0.5, 0.4, pitch, e % 2 ? 0.75 : 1.0, inst);
                }
                break;
            case BassLine::Gallop:
                for (int s = 0; s < 16; ++s) {
                    if (s % 4 == 1) continue;  // da-da-dum gallop
                    // Skipping the second sixteenth of every beat leaves hits on steps 0, 2 and 3
                    // of each beat; on odd bars the last beat goes to the fifth.
                    int pitch = (s >= 12 && bar % 2) ? fifth : root;
                    Add(b0 + s * 0.25, 0.22, pitch, s % 4 == 0 ? 1.0 : 0.7, inst);
                }
                break;
        }
    }

    void ArpBar(int bar) {
        if (p_.arp == Arp::None) return;
        // SlowUp and Eighths share an eighth grid of 8 slots and Sixteenths use 16; SlowUp then
        // skips odd slots, leaving four quarter notes on Bell at 0.55 of the velocity.
        const double step = p_.arp == Arp::SlowUp ? 0.5 : (p_.arp == Arp::Eighths ? 0.5 : 0.25);
        const int count = static_cast<int>(4.0 / step);
        // Scale-step offsets from the chord degree, up through the triad to the octave and the
        // third above it and back down; the 16-slot pattern runs the shape twice per bar.
        static const int kShape[8] = {0, 2, 4, 7, 9, 7, 4, 2};
        const Inst inst = p_.arp == Arp::SlowUp ? Inst::Bell : Inst::Pluck;
        for (int i = 0; i < count; ++i) {
            if (p_.arp == Arp::SlowUp && i % 2) continue;
            int pitch = Pitch(Degree(bar) + kShape[i % 8]);
            // Folds a note above tonic+14 down one octave, once.
            if (pitch > p_.tonic + 14) pitch -= 12;
            double vel = (i % 4 == 0 ? 0.9 : 0.65) * (p_.arp == Arp::SlowUp ? 0.55 : 1.0);
            // Each note holds 90% of its slot; the first slot of every four is accented.
            Add(bar * 4.0 + i * step, step * 0.9, pitch, vel, inst);
        }
    }

    void DrumBar(int bar) {
        if (p_.groove == Groove::None) return;
        const double b0 = bar * 4.0;
        // Last bar of every eight-bar section.
        const bool fill = bar % 8 == 7;
        // A crash opens each section, except in the Gentle groove.
        if (bar % 8 == 0 && p_.groove != Groove::Gentle) Add(b0, 1, 0, 0.9, Inst::Crash);
        // 16 sixteenth steps per bar: kick, snare, closed hat masks.
        uint16_t kick = 0, snare = 0, hat = 0;
        // Bit s of a mask plays its drum on sixteenth s of the bar. Gentle has no snare in its
        // mask and gets one soft snare after the loop instead.
        switch (p_.groove) {
            case Groove::Gentle:
                kick = 0x0101, snare = 0, hat = 0x4444;
                break;
            case Groove::March:
                kick = 0x0101, snare = 0x1010, hat = 0x5555;
                break;
            case Groove::Drive:
                kick = 0x0541, snare = 0x1010, hat = 0xFFFF;
                break;
            case Groove::Intense:
                kick = 0x0D49, snare = 0x1010, hat = 0xFFFF;
                break;
            case Groove::None:
                break;
        }
        for (int s = 0; s < 16; ++s) {
            const double beat = b0 + s * 0.25;
            const uint16_t bit = static_cast<uint16_t>(1u << s);
            // In a fill bar the last four sixteenths become toms falling four semitones a step
            // (50, 46, 42, 38), with a snare rising from 0.5 to 0.8 unless Gentle; the regular
            // pattern is skipped there.
            if (fill && s >= 12) {
                Add(beat, 0.25, 50 - (s - 12) * 4, 0.8, Inst::Tom);
                if (p_.groove != Groove::Gentle) Add(beat, 0.25, 0, 0.5 + 0.1 * (s - 12), Inst::Snare);
                continue;
            }
            if (kick & bit) Add(beat, 0.25, 0, s == 0 ? 1.0 : 0.85, Inst::Kick);
            if (snare & bit) Add(beat, 0.25, 0, 0.9, Inst::Snare);
            if (hat & bit) {
                // Step 14 takes the open hat except in Gentle. Velocity is 0.9 on beats, 0.7 on
                // other even sixteenths and 0.45 on odd ones.
                const bool open = p_.groove != Groove::Gentle && s == 14;
                Add(beat, 0.25, 0, s % 4 == 0 ? 0.9 : (s % 2 ? 0.45 : 0.7), open ? Inst::OpenHat : Inst::Hat);
            }
        }
        // Gentle's only snare: a quiet hit on beat 4, added in fill bars too.
        if (p_.groove == Groove::Gentle) Add(b0 + 3, 0.25, 0, 0.35, Inst::Snare);
    }

    // Two-bar motifs: A A' B A'' per eight bars, the rhythm kept and the
    // pitches fitted to the chords underneath, ending on the tonic.
    struct Motif {
        std::vector<int> onsets;  // in eighths, 0..15
        std::vector<int> moves;   // scale steps between notes
    };

    // Onsets are eighths 0..15 across two bars: eighth 0 always, other even eighths with chance
    // 0.75, odd ones with the piece's density. No random draw is made for eighth 0.
    Motif MakeMotif() {
        Motif m;
        for (int e = 0; e < 16; ++e) {
            bool strong = e % 2 == 0;
            double chance = strong ? 0.75 : p_.density;
            if (e == 0 || rng_.Uniform() < chance) m.onsets.push_back(e);
        }
        // Leave room for a held final note.
        while (m.onsets.size() > 2 && m.onsets.back() > 12) m.onsets.pop_back();
        // Trimming leaves the last onset at eighth 12 or earlier unless two or fewer remain, so
        // the final note lasts at least two beats. One move is drawn per onset, weighted toward
        // steps of one; these draws follow the onset draws, so changing either shifts every later
        // motif.
        for (size_t i = 0; i < m.onsets.size(); ++i) {
            static const int kMoves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
            m.moves.push_back(kMoves[rng_.Int(9)]);
        }
        return m;
    }

    // step is passed by reference, so each motif continues from the pitch the previous one ended
    // on; Melody resets it per section.
    void PlayMotif(const Motif& m, int bar0, int& step, Inst inst, bool cadence, double vel) {
        for (size_t i = 0; i < m.onsets.size(); ++i) {
            const int e = m.onsets[i];
            const int bar = bar0 + e / 8;
            step += m.moves[i];
            // Keeps the line between the tonic and the fifth above the upper tonic.
            step = std::clamp(step, 0, 11);
            const bool last = i + 1 == m.onsets.size();
            // The cadence snaps the final note to step 7 from step 4 upward, otherwise to step 0.
            if (cadence && last) {
                step = step >= 4 ? 7 : 0;  // land on the tonic
            } else if (e % 4 == 0 && !ChordTone(step, bar)) {
                step += (step < 6 ? 1 : -1);  // strong beats sit on chord tones
                if (!ChordTone(step, bar)) step += (step < 6 ? 1 : -1);
            }
            const int next = last ? 16 : m.onsets[i + 1];
            // Each note runs toward the next onset at 92% length; the last runs to the end of the
            // two bars. Example: onsets 0 and 3 give the first note 3 × 0.5 × 0.92 = 1.38 beats.
            double len = (next - e) * 0.5 * (last ? 1.0 : 0.92);
            Add(bar0 * 4.0 + e * 0.5, len, Pitch(step), vel * (e % 4 == 0 ? 1.0 : 0.85), inst);
        }
    }

    void Melody() {
        // Three motifs drawn once, in this order, and reused by every section.
        const Motif a = MakeMotif(), b = MakeMotif(), c = MakeMotif();
        for (int s = 0; s < p_.sections; ++s) {
            // The second lead starts at section (sections + 1) / 2: with 3 sections only the last
            // one, with 2 the second.
            const bool second = s >= (p_.sections + 1) / 2;
            const Inst inst = second ? p_.lead2 : p_.lead;
            // Long pieces open with a section of accompaniment and a quiet line.
            const bool intro = p_.sections >= 3 && s == 0;
            const double vel = intro ? 0.6 : 1.0;
            // Every section restarts on step 4.
            int step = 4;
            const int bar0 = s * 8;
            // The intro swaps motif c in for A and B on bars 0 and 4 but keeps A on bars 2 and 6.
            PlayMotif(intro ? c : a, bar0, step, inst, false, vel);
            PlayMotif(a, bar0 + 2, step, inst, false, vel);
            PlayMotif(intro ? c : b, bar0 + 4, step, inst, false, vel);
            PlayMotif(a, bar0 + 6, step, inst, true, vel);
        }
    }

    // Refers into kPieces, which is static.
    const Piece& p_;
    // Refers to one of the static tables returned by ScaleOf.
    const std::array<int, 7>& scale_;
    Rng rng_;
    std::vector<Note> notes_;
};

}  // namespace

// Number of rows in kPieces; indexes for GenerateMusicPiece run from 0 to this minus one.
int MusicPieceCount() {
    return static_cast<int>(sizeof(kPieces) / sizeof(kPieces[0]));
}

void GenerateMusicPiece(Writer& out, int index) {
    // index must be below MusicPieceCount().
    const Piece& piece = kPieces[index];
    Composer composer(piece);
    std::vector<Note> notes = composer.Compose();
    // Loop length in beats: Bars() × 4, e.g. 24 bars give 96 beats.
    Stereo audio = RenderLoop(notes, piece.bpm, composer.Bars() * 4.0, piece.seed);
    std::vector<uint8_t> ogg = EncodeOgg(audio, 0.3f, static_cast<uint32_t>(piece.seed));
    char path[64];
    // e.g. "bgm/stg_3.dat".
    std::snprintf(path, sizeof(path), "bgm/%s_%d.dat", piece.name, piece.number);
    // An empty encoding is recorded as a failure and no file is written.
    if (ogg.empty()) {
        out.Fail(path);
        return;
    }
    out.SaveBytes(path, ogg.data(), ogg.size());
}

}  // namespace assetgen
