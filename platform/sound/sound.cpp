#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>
#include <map>
#include <utility>

namespace platform {

namespace {

// The audio device, opened on the first sound; a failure is remembered so that a machine without
// sound pays for the attempt once.
class MixerOutput : public SoundOutput
{
public:
    ~MixerOutput() override { close(); }

    void play(const void* data, std::size_t size) override
    {
        if (m_state == State::Open) {
            Mix_HaltChannel(kChannel);
        }
        if (!data || size == 0 || !open()) {
            return;
        }
        if (Mix_Chunk* chunk = chunkFor(data, size)) {
            Mix_PlayChannel(kChannel, chunk, 0);
        }
    }

    void release() override
    {
        if (m_state == State::Open) {
            Mix_HaltChannel(-1);
        }
        for (auto& [key, chunk] : m_chunks) {
            if (chunk) {
                Mix_FreeChunk(chunk);
            }
        }
        m_chunks.clear();
    }

    void close()
    {
        release();
        if (m_state == State::Open) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        m_state = State::Untried;
    }

private:
    enum class State
    {
        Untried,
        Open,
        Failed
    };
    static constexpr int kChannel = 0;

    bool open()
    {
        if (m_state == State::Untried) {
            m_state = State::Failed;
            // Qt owns the process's signals.
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return false;
            }
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return false;
            }
            Mix_AllocateChannels(1);
            m_state = State::Open;
        }
        return m_state == State::Open;
    }

    // The mixer would also take Ogg, MP3 and other formats from the same call; only WAVE is a sound here.
    static bool isWave(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const char*>(data);
        return size >= 12 && size <= std::size_t(INT_MAX) && std::memcmp(bytes, "RIFF", 4) == 0 &&
               std::memcmp(bytes + 8, "WAVE", 4) == 0;
    }

    // Converted once per image; a broken image is remembered as null and stays silent.
    Mix_Chunk* chunkFor(const void* data, std::size_t size)
    {
        const auto key = std::make_pair(data, size);
        auto found = m_chunks.find(key);
        if (found == m_chunks.end()) {
            Mix_Chunk* chunk = nullptr;
            if (isWave(data, size)) {
                if (SDL_RWops* stream = SDL_RWFromConstMem(data, int(size))) {
                    chunk = Mix_LoadWAV_RW(stream, 1);
                }
            }
            found = m_chunks.emplace(key, chunk).first;
        }
        return found->second;
    }

    State m_state = State::Untried;
    std::map<std::pair<const void*, std::size_t>, Mix_Chunk*> m_chunks;
};

MixerOutput& mixer()
{
    static MixerOutput output; // closed by its destructor at exit
    return output;
}

SoundOutput* installed = nullptr;

SoundOutput& output()
{
    return installed ? *installed : mixer();
}

} // namespace

SoundOutput* SetSoundOutput(SoundOutput* newOutput)
{
    return std::exchange(installed, newOutput);
}

void PlayWaveMemory(const void* data, std::size_t size)
{
    output().play(data, size);
}

void ReleaseSounds()
{
    output().release();
}

void CloseSound()
{
    mixer().close();
}

} // namespace platform
