#pragma once

// The game program's run-time state: the program folder, the media library with its sounds, the
// cursors, and the two routines that play a sound and switch the display mode. Start-up fills the
// variables once; everything else only reads them.

#include "platform/resourcelib/resourcelib.h"

#include <QCursor>

#include <cstdint>
#include <optional>
#include <string>

// The program folder with its trailing separator; every file name of the game is built from it.
extern std::string ExePath;

extern std::optional<QCursor> ArrowCursor;
extern std::optional<QCursor> HandCursor;
extern std::optional<QCursor> ClockCursor;

// The media library; null when it failed to load.
extern platform::HMODULE MediaLib;

// Loaded WAVE resources; 0 when not found, and then silent.
extern platform::HGLOBAL ClickSound;
extern platform::HGLOBAL OverSound;
extern platform::HGLOBAL SignalSound;
extern platform::HGLOBAL TrueSound;
extern platform::HGLOBAL FalseSound;

// Starts a loaded sound and returns at once; one sound at a time, and 0 only stops the one playing.
void PlayWaveResource(platform::HGLOBAL sound);

// Switches the display to a mode of that size for the time being; false when none could be set.
bool SetDisplayMode(std::uint16_t width, std::uint16_t height);
