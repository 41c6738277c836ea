#include "quizdata/globals.h"

#include "platform/display/display.h"
#include "platform/sound/sound.h"

// Windows-1251 bytes of the names, in the order of the topic numbers.
const std::array<std::string, 9> PartNames = {
    "",
    "\xcb\xe8\xf2\xe5\xf0\xe0\xf2\xf3\xf0\xe0",     // Литература
    "\xc6\xe8\xe2\xee\xef\xe8\xf1\xfc",             // Живопись
    "\xc0\xf0\xf5\xe8\xf2\xe5\xea\xf2\xf3\xf0\xe0", // Архитектура
    "\xca\xe8\xed\xee\x2c\x20\xd2\xe5\xe0\xf2\xf0", // Кино, Театр
    "\xcf\xf0\xe8\xec\xe5\xf2\xfb",                 // Приметы
    "\xcc\xe8\xf4\xee\xeb\xee\xe3\xe8\xff",         // Мифология
    "\xcc\xee\xe4\xe0",                             // Мода
    "\xca\xf3\xeb\xe8\xed\xe0\xf0\xe8\xff",         // Кулинария
};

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
