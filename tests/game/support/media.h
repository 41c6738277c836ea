#pragma once

// The program's media library as the game's tests load from it.

#include "game/shared/globals.h"
#include "platform/resourcelib/resourcelib.h"

// A sound of the media library, loaded as the game loads its sounds at start-up.
inline platform::HGLOBAL LoadWave(const char* name)
{
    return platform::LoadResource(MediaLib, platform::FindResource(MediaLib, name, "WAVE"));
}
