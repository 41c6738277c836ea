#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

#include <dlfcn.h>

namespace platform {

namespace {

// SDL_mixer and SDL, loaded on the first sound: linked in, they and the forty-odd codec and audio
// libraries they need would be loaded and searched at every start of the program.
struct MixerApi
{
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;

    // Null when the libraries or one of the functions are missing: then every sound is silent.
    static const MixerApi* Get()
    {
        static const MixerApi* api = Load();
        return api;
    }

private:
    static const MixerApi* Load()
    {
        // Never closed: the library's own exit handlers may run after ours.
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static MixerApi api;
        bool complete = true;
        // dlsym on the mixer's handle also finds SDL's functions: SDL is among its dependencies.
        const auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function != nullptr;
        };
        resolve(api.SetHint, "SDL_SetHint");
        resolve(api.InitSubSystem, "SDL_InitSubSystem");
        resolve(api.QuitSubSystem, "SDL_QuitSubSystem");
        resolve(api.RWFromConstMem, "SDL_RWFromConstMem");
        resolve(api.OpenAudio, "Mix_OpenAudio");
        resolve(api.CloseAudio, "Mix_CloseAudio");
        resolve(api.AllocateChannels, "Mix_AllocateChannels");
        resolve(api.LoadWAV_RW, "Mix_LoadWAV_RW");
        resolve(api.FreeChunk, "Mix_FreeChunk");
        resolve(api.PlayChannelTimed, "Mix_PlayChannelTimed");
        resolve(api.HaltChannel, "Mix_HaltChannel");
        return complete ? &api : nullptr;
    }
};

// The audio device, opened on the first sound; a failure is remembered so that a machine without
// sound pays for the attempt once.
class MixerOutput : public SoundOutput
{
public:
    ~MixerOutput() override { close(); }

    void play(const void* data, std::size_t size) override
    {
        if (m_state == State::Open) {
            m_api->HaltChannel(kChannel);
        }
        if (!data || size == 0 || !open()) {
            return;
        }
        if (Mix_Chunk* chunk = chunkFor(data, size)) {
            m_api->PlayChannelTimed(kChannel, chunk, 0, -1);
        }
    }

    void release() override
    {
        if (m_state == State::Open) {
            m_api->HaltChannel(-1);
        }
        for (auto& [key, chunk] : m_chunks) {
            if (chunk) {
                m_api->FreeChunk(chunk);
            }
        }
        m_chunks.clear();
    }

    void close()
    {
        release();
        if (m_state == State::Open) {
            m_api->CloseAudio();
            m_api->QuitSubSystem(SDL_INIT_AUDIO);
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
            m_api = MixerApi::Get();
            if (m_api == nullptr) {
                return false;
            }
            // Qt owns the process's signals.
            m_api->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            if (m_api->InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return false;
            }
            if (m_api->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
                m_api->QuitSubSystem(SDL_INIT_AUDIO);
                return false;
            }
            m_api->AllocateChannels(1);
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
                if (SDL_RWops* stream = m_api->RWFromConstMem(data, int(size))) {
                    chunk = m_api->LoadWAV_RW(stream, 1);
                }
            }
            found = m_chunks.emplace(key, chunk).first;
        }
        return found->second;
    }

    State m_state = State::Untried;
    // Set once the device was tried; chunks exist only after it opened.
    const MixerApi* m_api = nullptr;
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
