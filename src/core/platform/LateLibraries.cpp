// The audio, speech and barcode libraries, opened on first use.
//
// SDL2_mixer, libsndfile and FluidSynth (with the two dozen libraries they
// bring), espeak-ng and MeCab took some twenty milliseconds to load and link
// before main() ran: more than the rest of the start-up to the first window;
// zint, which only the ticket preview's barcodes need, more than a
// millisecond. The program is not linked against them. Every function of
// theirs that it calls is defined here and passes the call on to the library,
// which is opened the first time one of its functions is called (the first
// sound, the first announcement, the first barcode). A library that cannot be
// opened makes each of its functions report failure, which the sound layer
// already takes as silence and the barcode as a barcode that cannot be drawn.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <fluidsynth.h>
#include <mecab.h>
#include <sndfile.h>
#include <zint.h>

#include <dlfcn.h>

namespace {

// The value is the row's index in the table of handle(), so both lists must keep the same order:
// Sdl is 0 and takes the first row, Mecab is 3 and takes libmecab.so.2, Zint is 6 and takes the
// last. A library added in the middle of one list has to go to the same place in the other. The
// compiler does not notice a mismatch, and functions would then be looked up in another library.
enum class Lib { Sdl, Mixer, Espeak, Mecab, Sndfile, Fluidsynth, Zint };

// Gives the dlopen() handle of a library, opening it on the first request and keeping the handle,
// so that the many functions of one library share a single open. Only symbol() calls it, on behalf
// of a forwarder called for the first time. Nothing here closes a library: the forwarders keep raw
// function pointers into it, and those would dangle once it was unmapped.
void *handle(Lib lib)
{
    // A row of the table: the name given to the dynamic loader and what came back from it.
    struct Library
    {
        // The name with its ABI version, as in libsndfile.so.1, since the bare .so link usually
        // comes with a library's development files only. The version has to agree with the headers
        // included above, whose declarations give the forwarders their parameter and structure
        // types.
        const char *soname;
        // Null both before the first request and after a failed one. The two are not told apart,
        // so a failed open is tried again at the next request.
        void *handle;
    };
    // Static, so the handles last from one call to the next. The initial values are all constants,
    // so the table is ready before any code runs, even for a call from the constructor of a static
    // object. SDL has a row of its own although SDL2_mixer brings it too: the loader keeps one
    // copy of a shared object in a process, so SDL_InitSubSystem acts on the same SDL that the
    // mixer works with.
    static Library libraries[] = {
        {"libSDL2-2.0.so.0", nullptr}, {"libSDL2_mixer-2.0.so.0", nullptr}, {"libespeak-ng.so.1", nullptr},
        {"libmecab.so.2", nullptr},    {"libsndfile.so.1", nullptr},        {"libfluidsynth.so.3", nullptr},
        {"libzint.so.2.11", nullptr},
    };
    // A reference and not a copy, so that the handle stored below stays in the table. The index is
    // not range-checked; it holds for the named values of Lib, 0 to 6.
    Library &l = libraries[static_cast<int>(lib)];
    // RTLD_NOW resolves the undefined functions of the library before dlopen() returns, so an
    // incomplete installation shows up here as a null handle and not as an abort in the middle of
    // a later call. RTLD_LOCAL keeps its names from satisfying the references of libraries loaded
    // afterwards; the forwarders do not need them in the global scope, as they ask by handle.
    if (!l.handle)
        l.handle = dlopen(l.soname, RTLD_NOW | RTLD_LOCAL);
    // Null when the open has just failed. symbol() passes that on as a null function pointer, and
    // the forwarder then gives its own failure value, such as -1 from Mix_OpenAudio, null from
    // sf_open_fd or FLUID_PLAYER_DONE from fluid_player_get_status.
    return l.handle;
}

// Finds the address of one function, or null when the library or the function in it is missing; a
// library that lacks a single function thus loses that one and keeps the rest. F is the type the
// library's own header declares, taken by decltype(&::name) in the macros below. As the forwarder
// has C linkage and the same name, the compiler refuses a parameter list that departs from the
// header's.
template <typename F> F symbol(Lib lib, const char *name)
{
    // Opens the library if no earlier function has done so; the first call into a library
    // therefore bears its whole loading time.
    void *h = handle(lib);
    // The lookup by handle searches that library and the ones it depends on, not the program. The
    // program defines a function of the same name, the forwarder itself, and a search of the
    // global scope could find that one, which would then call itself without end. The null test
    // keeps out of this too: on Linux a null handle means RTLD_DEFAULT, the global scope.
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
// The same for a function without a result: when it is missing, the call does nothing. The static
// pointer belongs to one forwarder, so the lookup runs on its first call only, and a null is
// remembered as well: that function stays without effect until the program ends, while another one
// not yet called makes handle() try the library again. Mix_CloseAudio goes through symbol() to row
// 1 of the table, then dlsym(), then the call. params and args bring their own parentheses, here
// (void) and (), which also keep the commas of longer lists inside one macro argument.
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
KESTROVA_FORWARD(Lib::Mixer, int, Mix_UnregisterAllEffects, (int channel), (channel), 0)
KESTROVA_FORWARD(Lib::Mixer, int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks), 0)

// ---- libsndfile
KESTROVA_FORWARD(Lib::Sndfile, SNDFILE *, sf_open_fd, (int fd, int mode, SF_INFO *sfinfo, int close_desc),
                 (fd, mode, sfinfo, close_desc), nullptr)
KESTROVA_FORWARD(Lib::Sndfile, int, sf_command, (SNDFILE * sndfile, int command, void *data, int datasize),
                 (sndfile, command, data, datasize), 0)
KESTROVA_FORWARD(Lib::Sndfile, sf_count_t, sf_readf_short, (SNDFILE * sndfile, short *ptr, sf_count_t frames),
                 (sndfile, ptr, frames), 0)
KESTROVA_FORWARD(Lib::Sndfile, int, sf_close, (SNDFILE * sndfile), (sndfile), 0)

// ---- FluidSynth
KESTROVA_FORWARD(Lib::Fluidsynth, fluid_log_function_t, fluid_set_log_function,
                 (int level, fluid_log_function_t fun, void *data), (level, fun, data), nullptr)
KESTROVA_FORWARD(Lib::Fluidsynth, fluid_settings_t *, new_fluid_settings, (void), (), nullptr)
KESTROVA_FORWARD_VOID(Lib::Fluidsynth, delete_fluid_settings, (fluid_settings_t * settings), (settings))
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_settings_setnum,
                 (fluid_settings_t * settings, const char *name, double val), (settings, name, val), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_settings_setint, (fluid_settings_t * settings, const char *name, int val),
                 (settings, name, val), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_settings_setstr,
                 (fluid_settings_t * settings, const char *name, const char *str), (settings, name, str), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, fluid_synth_t *, new_fluid_synth, (fluid_settings_t * settings), (settings), nullptr)
KESTROVA_FORWARD_VOID(Lib::Fluidsynth, delete_fluid_synth, (fluid_synth_t * synth), (synth))
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_synth_sfload,
                 (fluid_synth_t * synth, const char *filename, int reset_presets), (synth, filename, reset_presets),
                 FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_synth_write_s16,
                 (fluid_synth_t * synth, int len, void *lout, int loff, int lincr, void *rout, int roff, int rincr),
                 (synth, len, lout, loff, lincr, rout, roff, rincr), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_synth_get_active_voice_count, (fluid_synth_t * synth), (synth), 0)
KESTROVA_FORWARD(Lib::Fluidsynth, fluid_player_t *, new_fluid_player, (fluid_synth_t * synth), (synth), nullptr)
KESTROVA_FORWARD_VOID(Lib::Fluidsynth, delete_fluid_player, (fluid_player_t * player), (player))
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_player_add_mem, (fluid_player_t * player, const void *buffer, size_t len),
                 (player, buffer, len), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_player_play, (fluid_player_t * player), (player), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_player_stop, (fluid_player_t * player), (player), FLUID_FAILED)
KESTROVA_FORWARD(Lib::Fluidsynth, int, fluid_player_get_status, (fluid_player_t * player), (player), FLUID_PLAYER_DONE)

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

// ---- zint
KESTROVA_FORWARD(Lib::Zint, zint_symbol *, ZBarcode_Create, (void), (), nullptr)
KESTROVA_FORWARD_VOID(Lib::Zint, ZBarcode_Delete, (zint_symbol * barcode), (barcode))
KESTROVA_FORWARD(Lib::Zint, int, ZBarcode_Encode, (zint_symbol * barcode, const unsigned char *source, int length),
                 (barcode, source, length), ZINT_ERROR_MEMORY)
