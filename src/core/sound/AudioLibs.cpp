// The audio and speech libraries, opened on first use.
//
// SDL2_mixer (with FluidSynth and the two dozen libraries it brings),
// espeak-ng and MeCab took some twenty milliseconds to load and link before
// main() ran: more than the rest of the start-up to the first window. The
// program is not linked against them. Every function of theirs that it calls
// is defined here and passes the call on to the library, which is opened the
// first time one of its functions is called (the first sound or the first
// announcement). A library that cannot be opened makes each of its functions
// report failure, which the sound layer already takes as silence.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mecab.h>

#include <dlfcn.h>

namespace {

// The values double as indexes into the table in handle(), so the order here and the order of the
// rows there must change together. Lib::Espeak, for instance, is 2 and selects the third row. A
// library added at only one of the two places would open the wrong file or index past the table.
enum class Lib { Sdl, Mixer, Espeak, Mecab };

// Returns the dlopen handle of a library, opening it on the first request and keeping it in a
// static table for later ones. The result is null when the library cannot be opened, and symbol()
// passes that null on to the forwarders. Nothing here closes a handle again: the forwarders keep
// function addresses in static variables, and those addresses would dangle if the library were
// unloaded.
void *handle(Lib lib)
{
    struct Library
    {
        // A bare name without a slash, so the dynamic loader searches its usual library paths. The
        // number at the end is part of the name: it selects the binary interface, which has to
        // agree with the headers included above, because the forwarders call through the types
        // those headers declare. Moving to headers with another interface means changing the name
        // too.
        const char *soname;
        // Null means not open yet or failed to open; the two cases are not told apart.
        void *handle;
    };
    static Library libraries[] = {
        {"libSDL2-2.0.so.0", nullptr},
        {"libSDL2_mixer-2.0.so.0", nullptr},
        {"libespeak-ng.so.1", nullptr},
        {"libmecab.so.2", nullptr},
    };
    // The static table outlives the call, so writing through this reference is what makes the
    // handle last.
    Library &l = libraries[static_cast<int>(lib)];
    // RTLD_NOW resolves the library's undefined functions while it is being opened, so an unusable
    // installation shows up here as a null handle and not in the middle of a later call.
    // RTLD_LOCAL keeps its symbols out of the global scope, so they are reached through the
    // handle. After a failure the entry stays null, and the next function that is resolved from
    // the same library tries to open it again.
    if (!l.handle)
        l.handle = dlopen(l.soname, RTLD_NOW | RTLD_LOCAL);
    return l.handle;
}

// Looks up one function and returns it as a pointer of type F, or null when either the library or
// the name in it is not found. The forwarders take F from the header's own declaration, so the
// call matches the declared signature. dlsym itself checks only the name, not the type.
template <typename F> F symbol(Lib lib, const char *name)
{
    void *h = handle(lib);
    // The search goes through the library's own handle and not the global scope, because this
    // program defines functions with the very same names: a global search could find the forwarder
    // itself, which would then call itself without end. The test of h comes first since a null
    // handle has a meaning of its own for dlsym on some systems. The cast from an object pointer
    // to a function pointer is one that POSIX systems support.
    return h ? reinterpret_cast<F>(dlsym(h, name)) : nullptr;
}

} // namespace

// A function of a library: resolved once, then called; `fail` when the library is missing.
#define KESTROVA_FORWARD(lib, ret, name, params, args, fail)                                                           \
    extern "C" ret name params                                                                                         \
    {                                                                                                                  \
        static const auto real = symbol<decltype(&::name)>(lib, #name);                                                \
        return real ? real args : (fail);                                                                              \
    }
// The form for functions without a result: there is no failure value to give, so a call that
// cannot be passed on simply does nothing. As in the form above, the static is set on the
// function's first call and keeps a null too, so a function that was not found then stays silent
// until the program ends. With SDL2_mixer missing, Mix_OpenAudio returns -1, Mix_LoadWAV_RW
// returns null and Mix_CloseAudio returns at once. A failure value must be one that callers of
// that function already read as failure or as nothing there.
#define KESTROVA_FORWARD_VOID(lib, name, params, args)                                                                 \
    extern "C" void name params                                                                                        \
    {                                                                                                                  \
        static const auto real = symbol<decltype(&::name)>(lib, #name);                                                \
        if (real)                                                                                                      \
            real args;                                                                                                 \
    }

// ---- SDL
KESTROVA_FORWARD(Lib::Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
KESTROVA_FORWARD_VOID(Lib::Sdl, SDL_QuitSubSystem, (Uint32 flags), (flags))
KESTROVA_FORWARD(Lib::Sdl, SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value), SDL_FALSE)
KESTROVA_FORWARD(Lib::Sdl, SDL_bool, SDL_SetHintWithPriority,
                 (const char *name, const char *value, SDL_HintPriority priority), (name, value, priority), SDL_FALSE)
KESTROVA_FORWARD(Lib::Sdl, SDL_bool, SDL_ResetHint, (const char *name), (name), SDL_FALSE)
KESTROVA_FORWARD(Lib::Sdl, const char *, SDL_GetCurrentAudioDriver, (void), (), nullptr)
KESTROVA_FORWARD(Lib::Sdl, SDL_RWops *, SDL_RWFromConstMem, (const void *mem, int size), (mem, size), nullptr)
KESTROVA_FORWARD(Lib::Sdl, SDL_AudioStream *, SDL_NewAudioStream,
                 (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
                  const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
                 (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), nullptr)
KESTROVA_FORWARD_VOID(Lib::Sdl, SDL_FreeAudioStream, (SDL_AudioStream * stream), (stream))
KESTROVA_FORWARD(Lib::Sdl, int, SDL_AudioStreamPut, (SDL_AudioStream * stream, const void *buf, int len),
                 (stream, buf, len), -1)
KESTROVA_FORWARD(Lib::Sdl, int, SDL_AudioStreamGet, (SDL_AudioStream * stream, void *buf, int len), (stream, buf, len),
                 -1)
KESTROVA_FORWARD(Lib::Sdl, int, SDL_AudioStreamFlush, (SDL_AudioStream * stream), (stream), -1)
KESTROVA_FORWARD(Lib::Sdl, int, SDL_AudioStreamAvailable, (SDL_AudioStream * stream), (stream), 0)
KESTROVA_FORWARD(Lib::Sdl, void *, SDL_malloc, (size_t size), (size), nullptr)
KESTROVA_FORWARD_VOID(Lib::Sdl, SDL_free, (void *mem), (mem))

// ---- SDL_mixer
KESTROVA_FORWARD(Lib::Mixer, int, Mix_Init, (int flags), (flags), 0)
KESTROVA_FORWARD_VOID(Lib::Mixer, Mix_Quit, (void), ())
KESTROVA_FORWARD(Lib::Mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
                 (frequency, format, channels, chunksize), -1)
KESTROVA_FORWARD_VOID(Lib::Mixer, Mix_CloseAudio, (void), ())
KESTROVA_FORWARD(Lib::Mixer, int, Mix_QuerySpec, (int *frequency, Uint16 *format, int *channels),
                 (frequency, format, channels), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_AllocateChannels, (int numchans), (numchans), 0)
KESTROVA_FORWARD(Lib::Mixer, Mix_Chunk *, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)
KESTROVA_FORWARD(Lib::Mixer, Mix_Chunk *, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)
KESTROVA_FORWARD_VOID(Lib::Mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
KESTROVA_FORWARD(Lib::Mixer, int, Mix_PlayChannelTimed, (int channel, Mix_Chunk *chunk, int loops, int ticks),
                 (channel, chunk, loops, ticks), -1)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk *chunk, int loops), (channel, chunk, loops),
                 -1)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_Playing, (int channel), (channel), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_RegisterEffect, (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void *arg),
                 (chan, f, d, arg), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_UnregisterEffect, (int channel, Mix_EffectFunc_t f), (channel, f), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_SetSoundFonts, (const char *paths), (paths), 0)

// ---- espeak-ng
KESTROVA_FORWARD_VOID(Lib::Espeak, espeak_ng_InitializePath, (const char *path), (path))
KESTROVA_FORWARD(Lib::Espeak, espeak_ng_STATUS, espeak_ng_Initialize, (espeak_ng_ERROR_CONTEXT * context), (context),
                 ENS_NOT_SUPPORTED)
KESTROVA_FORWARD(Lib::Espeak, espeak_ng_STATUS, espeak_ng_InitializeOutput,
                 (espeak_ng_OUTPUT_MODE output_mode, int buffer_length, const char *device),
                 (output_mode, buffer_length, device), ENS_NOT_SUPPORTED)
KESTROVA_FORWARD(Lib::Espeak, int, espeak_ng_GetSampleRate, (void), (), 0)
KESTROVA_FORWARD(Lib::Espeak, espeak_ng_STATUS, espeak_ng_SetVoiceByName, (const char *name), (name), ENS_NOT_SUPPORTED)
KESTROVA_FORWARD_VOID(Lib::Espeak, espeak_ng_ClearErrorContext, (espeak_ng_ERROR_CONTEXT * context), (context))
KESTROVA_FORWARD_VOID(Lib::Espeak, espeak_SetSynthCallback, (t_espeak_callback * SynthCallback), (SynthCallback))
KESTROVA_FORWARD(Lib::Espeak, espeak_ERROR, espeak_SetParameter, (espeak_PARAMETER parameter, int value, int relative),
                 (parameter, value, relative), EE_INTERNAL_ERROR)
KESTROVA_FORWARD(Lib::Espeak, const char *, espeak_TextToPhonemes,
                 (const void **textptr, int textmode, int phonememode), (textptr, textmode, phonememode), nullptr)
KESTROVA_FORWARD(Lib::Espeak, espeak_ERROR, espeak_Synth,
                 (const void *text, size_t size, unsigned int position, espeak_POSITION_TYPE position_type,
                  unsigned int end_position, unsigned int flags, unsigned int *unique_identifier, void *user_data),
                 (text, size, position, position_type, end_position, flags, unique_identifier, user_data),
                 EE_INTERNAL_ERROR)

// ---- MeCab
KESTROVA_FORWARD(Lib::Mecab, mecab_model_t *, mecab_model_new, (int argc, char **argv), (argc, argv), nullptr)
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_model_destroy, (mecab_model_t * model), (model))
KESTROVA_FORWARD(Lib::Mecab, mecab_t *, mecab_model_new_tagger, (mecab_model_t * model), (model), nullptr)
KESTROVA_FORWARD(Lib::Mecab, mecab_lattice_t *, mecab_model_new_lattice, (mecab_model_t * model), (model), nullptr)
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_destroy, (mecab_t * mecab), (mecab))
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_lattice_destroy, (mecab_lattice_t * lattice), (lattice))
KESTROVA_FORWARD(Lib::Mecab, const mecab_node_t *, mecab_sparse_tonode2, (mecab_t * mecab, const char *str, size_t len),
                 (mecab, str, len), nullptr)
KESTROVA_FORWARD(Lib::Mecab, int, mecab_parse_lattice, (mecab_t * mecab, mecab_lattice_t *lattice), (mecab, lattice), 0)
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_lattice_set_sentence2,
                      (mecab_lattice_t * lattice, const char *sentence, size_t len), (lattice, sentence, len))
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_lattice_set_boundary_constraint,
                      (mecab_lattice_t * lattice, size_t pos, int boundary_type), (lattice, pos, boundary_type))
KESTROVA_FORWARD(Lib::Mecab, mecab_node_t *, mecab_lattice_get_bos_node, (mecab_lattice_t * lattice), (lattice),
                 nullptr)
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_lattice_clear, (mecab_lattice_t * lattice), (lattice))
KESTROVA_FORWARD_VOID(Lib::Mecab, mecab_lattice_set_request_type, (mecab_lattice_t * lattice, int request_type),
                      (lattice, request_type))
KESTROVA_FORWARD(Lib::Mecab, size_t, mecab_lattice_get_size, (mecab_lattice_t * lattice), (lattice), 0)
KESTROVA_FORWARD(Lib::Mecab, mecab_node_t *, mecab_lattice_get_begin_nodes, (mecab_lattice_t * lattice, size_t pos),
                 (lattice, pos), nullptr)
KESTROVA_FORWARD(Lib::Mecab, mecab_node_t *, mecab_lattice_get_eos_node, (mecab_lattice_t * lattice), (lattice),
                 nullptr)
