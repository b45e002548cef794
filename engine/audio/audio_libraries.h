#pragma once
// OpenAL and libsndfile, loaded with dlopen when the first clip is read or the first device is
// opened instead of at process start: with the dozen libraries they pull in (codecs, ALSA,
// sndio) they cost about 3 ms of every start, which a run without sound never needs. Only the
// functions the audio module calls are bound; each library's header gives their types.
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

namespace engine::audio_detail {

struct OpenAlLibrary {
  decltype(&::alcOpenDevice) alcOpenDevice;
  decltype(&::alcCloseDevice) alcCloseDevice;
  decltype(&::alcCreateContext) alcCreateContext;
  decltype(&::alcDestroyContext) alcDestroyContext;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent;
  decltype(&::alGetError) alGetError;
  decltype(&::alGenSources) alGenSources;
  decltype(&::alDeleteSources) alDeleteSources;
  decltype(&::alSourcei) alSourcei;
  decltype(&::alSourcef) alSourcef;
  decltype(&::alGetSourcei) alGetSourcei;
  decltype(&::alSourcePlay) alSourcePlay;
  decltype(&::alSourceStop) alSourceStop;
  decltype(&::alGenBuffers) alGenBuffers;
  decltype(&::alDeleteBuffers) alDeleteBuffers;
  decltype(&::alBufferData) alBufferData;
};

struct SndfileLibrary {
  decltype(&::sf_open) sf_open;
  decltype(&::sf_readf_short) sf_readf_short;
  decltype(&::sf_close) sf_close;
  decltype(&::sf_strerror) sf_strerror;
};

// Each library, loaded once per process (thread-safe); null if it or one of its functions is
// missing (logged once). A library stays loaded.
const OpenAlLibrary* LoadOpenAl();
const SndfileLibrary* LoadSndfile();

}  // namespace engine::audio_detail
