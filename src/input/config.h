// The configuration file (buttons and volumes). The screen that edits it is
// screens/config_screen.h; its pending values live in g_configScreen, which
// the file's reading fills as well.
#pragma once

#include "core/machine.h"
#include "core/world.h"

#include <string>
#include <string_view>

namespace vm {


inline ConfigScreen& g_configScreen = g_world.records.screens.configScreen;

// Reads config.cfg (see profile/profile.h for where it is) into the button maps, the pending values and
// both volume steps. A missing file shows a message box and keeps the defaults.
// Once the run's machine start is taken (core/machine.h) the buttons are its.
void ReadConfig();
// The machine start's buttons become the live maps and the pending values.
void UseMachineButtons();
// The buttons config.cfg gives a game starting now (the defaults where it
// has none). Shows nothing and changes nothing.
void ReadMachineButtons(MachineStart& machine);
// The reading from the file's bytes. A button value outside buttons 1..12
// (pad inputs 4..15) takes that entry's default button.
void ParseConfig(std::string_view bytes);
// Writes the live settings to config.cfg (atomically). Returns
// false, after the message box, when the file cannot be written.
bool WriteConfig();
// The pending values become the live button maps and rapid-fire buttons.
void ApplyPending();

// The rapid-fire pad buttons live in their own small file, rapidfire.cfg
// beside config.cfg, so that config.cfg keeps its format. Lines are
// "rapid1=N" and "rapid2=N", N the pad button 1..12 or 0 for none; a missing
// or bad line keeps that player's default (button 4).
std::string FormatRapidFireButtons(const int (&buttons)[2]);
void ParseRapidFireButtons(std::string_view bytes, int (&buttons)[2]);
// Reads the player's file into the live buttons and the pending values (the
// defaults when player files are not kept: scripted runs).
void ReadRapidFireButtons();
// Writes the live buttons; true when written or player files are not kept.
bool WriteRapidFireButtons();

}  // namespace vm
