// The music as the frames decide it, for frames run quietly: a replay that
// seeks runs frames that load and start no music, so it follows what those
// frames would have done and puts the right piece in place afterwards.
#pragma once

namespace vm {

struct MusicMark {
    char name[16] = {};  // the piece loaded ("" when none)
    int number = 0;
    bool playing = false;
    int playedFrames = 0;  // frames since the piece started
};

// The piece loaded now and whether it plays.
MusicMark CurrentMusicMark();
// While a mark is followed, frames run again after a rollback move it as the
// music control would have moved the sound device; null stops following.
void FollowMusic(MusicMark* mark);
// Counts one frame of the followed piece's playing.
void AdvanceMusicMark(MusicMark& mark);
// Loads, starts or releases so that the sound device holds what the mark says.
void ApplyMusicMark(const MusicMark& mark);

}  // namespace vm
