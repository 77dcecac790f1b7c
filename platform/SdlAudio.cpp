#include "SdlAudio.h"

#include <dlfcn.h>

namespace {

// The library's name as the dynamic linker knows it: the same for every SDL 2 release.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Never unloaded: SDL's threads and handlers may outlive any one sound.
const SdlAudio* Load() {
  void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdlAudio sdl;
  const bool complete = Resolve(library, "SDL_SetHint", sdl.SetHint) &&
                        Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
                        Resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                        Resolve(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
                        Resolve(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
                        Resolve(library, "SDL_FreeWAV", sdl.FreeWAV) &&
                        Resolve(library, "SDL_BuildAudioCVT", sdl.BuildAudioCVT) &&
                        Resolve(library, "SDL_ConvertAudio", sdl.ConvertAudio) &&
                        Resolve(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
                        Resolve(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
                        Resolve(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
                        Resolve(library, "SDL_QueueAudio", sdl.QueueAudio) &&
                        Resolve(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
                        Resolve(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize);
  return complete ? &sdl : nullptr;
}

}  // namespace

const SdlAudio* Sdl() {
  static const SdlAudio* const sdl = Load();
  return sdl;
}
