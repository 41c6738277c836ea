#pragma once

// One voice for the game's sounds, with the meaning of PlaySound(SND_ASYNC | SND_MEMORY): a RIFF WAVE
// image in memory starts at once and stops the sound still playing. Without an audio device every
// sound is silent; nothing here ever reports an error or waits.

#include <cstddef>

namespace platform {

// Where sounds go; tests install a fake to see which sounds the screens start.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual void play(const void* data, std::size_t size) = 0;
    virtual void release() = 0;
};

// Installs `output` (null: the audio device again) and returns the one installed before.
SoundOutput* SetSoundOutput(SoundOutput* output);

// Stops the sound playing and starts the complete RIFF WAVE image at `data`, returning at once. Each
// image is converted once and kept by its address, so the data must not change until ReleaseSounds.
// Null or empty data only stops; data that is no valid WAVE image stops and stays silent.
void PlayWaveMemory(const void* data, std::size_t size);

// Stops the voice and frees every kept sound; call it before the memory the sounds came from goes away.
void ReleaseSounds();

// Frees the sounds and closes the audio device; the next sound opens it again. Runs by itself at exit.
void CloseSound();

} // namespace platform
