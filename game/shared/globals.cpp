#include "game/shared/globals.h"

#include "platform/display/display.h"
#include "platform/sound/sound.h"

std::string ExePath;

std::optional<QCursor> ArrowCursor;
std::optional<QCursor> HandCursor;
std::optional<QCursor> ClockCursor;

platform::HMODULE MediaLib = nullptr;

platform::HGLOBAL ClickSound = 0;
platform::HGLOBAL OverSound = 0;
platform::HGLOBAL SignalSound = 0;
platform::HGLOBAL TrueSound = 0;
platform::HGLOBAL FalseSound = 0;

void PlayWaveResource(platform::HGLOBAL sound)
{
    // A null or freed handle locks to null, which only stops the sound still playing.
    platform::PlayWaveMemory(platform::LockResource(sound), platform::ResourceSize(sound));
}

bool SetDisplayMode(std::uint16_t width, std::uint16_t height)
{
    return platform::SetDisplayMode(width, height);
}
