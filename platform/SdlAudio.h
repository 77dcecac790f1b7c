#pragma once

#include <SDL.h>

// The part of SDL that the sound uses. The library and the audio and sound libraries it
// pulls in are loaded when a sound is played or measured, not at start-up: most runs play
// none for a while, and some never (sound off). They cost some megabytes of memory while
// loaded, so they are let go again once a sound has played out.
struct SdlAudio {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_RWFromConstMem) RWFromConstMem;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&SDL_FreeWAV) FreeWAV;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_QueueAudio) QueueAudio;
  decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
  decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;
};

// SDL, loaded at the first call since the start or since UnloadSdl; null when the library
// cannot be loaded, which leaves the program as silent as a machine without an audio
// device.
const SdlAudio* Sdl();
// Shuts SDL down and unloads it, for when nothing of it runs any more (no audio device
// open); the next call of Sdl loads it again.
void UnloadSdl();
