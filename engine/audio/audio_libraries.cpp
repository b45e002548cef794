/*
 * Fills two tables of function pointers, one for OpenAL and one for libsndfile, through
 * LoadLibraryOnce. The audio code calls the libraries through these tables, so a function it newly
 * needs takes both a field in the header's struct and a bind line here.
 */
#include "engine/audio/audio_libraries.h"

#include "engine/core/shared_library.h"

namespace engine::audio_detail {

// The one name serves as the symbol to look up and as the field to fill, so a field must be
// spelled exactly as the library exports it.
#define QUILLO_BIND(name) library.Bind(#name, t.name)

const OpenAlLibrary* LoadOpenAl() {
  return LoadLibraryOnce<OpenAlLibrary>("libopenal.so.1", "Audio", [](SharedLibrary& library, OpenAlLibrary& t) {
    QUILLO_BIND(alcOpenDevice);
    QUILLO_BIND(alcCloseDevice);
    QUILLO_BIND(alcCreateContext);
    QUILLO_BIND(alcDestroyContext);
    QUILLO_BIND(alcMakeContextCurrent);
    QUILLO_BIND(alGetError);
    QUILLO_BIND(alGenSources);
    QUILLO_BIND(alDeleteSources);
    QUILLO_BIND(alSourcei);
    QUILLO_BIND(alSourcef);
    QUILLO_BIND(alGetSourcei);
    QUILLO_BIND(alSourcePlay);
    QUILLO_BIND(alSourceStop);
    QUILLO_BIND(alGenBuffers);
    QUILLO_BIND(alDeleteBuffers);
    QUILLO_BIND(alBufferData);
  });
}

const SndfileLibrary* LoadSndfile() {
  return LoadLibraryOnce<SndfileLibrary>("libsndfile.so.1", "Audio", [](SharedLibrary& library, SndfileLibrary& t) {
    QUILLO_BIND(sf_open);
    QUILLO_BIND(sf_readf_short);
    QUILLO_BIND(sf_close);
    QUILLO_BIND(sf_strerror);
  });
}

#undef QUILLO_BIND

}  // namespace engine::audio_detail
