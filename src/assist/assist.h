// Assist options: display aids that make the game easier to read, a slower
// frame pace for practice games, and the language of the texts. They change
// how frames are drawn and paced, never what happens in them.
#pragma once

#include <string>
#include <string_view>

#include "core/language.h"

namespace vm {

struct AssistOptions {
    bool hitBoxes = false;    // a bright marker on each player's hit box
    bool noShake = false;     // the playfield is drawn without the screen shake
    bool softFlash = false;   // the full-screen flash and the great beam drawn dimmer
    int practiceSpeed = 100;  // percent of the normal frame rate in practice games: 100, 75 or 50
    bool bossGauge = false;   // a thin health gauge per boss at the top of the playfield
    Language language = Language::Japanese;  // the player's chosen language ("lang=ja|en")
};

extern AssistOptions g_assist;

// The practice speeds offered, in the order the assist screen cycles them.
inline constexpr int kPracticeSpeeds[] = {100, 75, 50};
// How bright the softened flashes are drawn, in percent of their strength.
inline constexpr int kSoftFlashPercent = 35;

bool IsPracticeSpeed(int percent);

// The settings file's text and its reading. Lines are "name=value"; a line
// that is not one of ours or has a bad value leaves that option at its
// default, so a damaged file never gives anything but valid options.
std::string FormatAssistOptions(const AssistOptions& options);
AssistOptions ParseAssistOptions(std::string_view bytes, const AssistOptions& defaults = AssistOptions{});

// A player's options before assist.cfg says otherwise: the softer flashes
// on, since a full-screen flash turns the screen almost white (a risk for
// players sensitive to light), and the bosses' health gauges on. Scripted runs keep AssistOptions{} (all off)
// so that their pictures do not depend on this choice. The language is the
// locale's until the player picks one.
AssistOptions PlayerDefaultOptions();

// The language a player's assist.cfg asks for (the locale's when it names
// none or is missing), read whether or not player files are kept: the
// program needs it before its window opens.
Language SavedLanguage();

// The real path of "assist.cfg": beside the configuration file (the build's
// dat/config/, an installed game's config folder). Empty when none.
std::string AssistFilePath();

// Whether the player's own assist.cfg and practice progress are read and
// written. Off for scripted runs so that a player's files never change them.
void KeepPlayerFiles(bool keep);
bool PlayerFilesKept();

// Reads the player's assist.cfg into g_assist (PlayerDefaultOptions for
// what is missing or damaged); does nothing when player files are not kept.
void LoadAssistOptions();
// Writes g_assist to assist.cfg; true when written or not kept.
bool SaveAssistOptions();

// The frame rate the pacer runs at now, in percent: the practice speed while
// a practice game is being played, else 100.
int PacingSpeedPercent();

// Blend strength for the flashes the soft-flash option dims.
int FlashBlendPercent();

}  // namespace vm
