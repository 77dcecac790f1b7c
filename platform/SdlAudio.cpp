#include "SdlAudio.h"

#include <dlfcn.h>

#include "LibraryFunction.h"

namespace {

// The library's name as the dynamic linker knows it: the same for every SDL 2 release.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct LoadedSdl {
  void* library = nullptr;
  bool failed = false;  // a library that cannot be loaded is not tried again
  SdlAudio functions;
};

LoadedSdl& Loaded() {
  static LoadedSdl loaded;
  return loaded;
}

bool ResolveAll(void* library, SdlAudio& sdl) {
  return Resolve(library, "SDL_SetHint", sdl.SetHint) && Resolve(library, "SDL_Quit", sdl.Quit) &&
         Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
         Resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
         Resolve(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
         Resolve(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
         Resolve(library, "SDL_FreeWAV", sdl.FreeWAV) &&
         Resolve(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
         Resolve(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
         Resolve(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
         Resolve(library, "SDL_QueueAudio", sdl.QueueAudio) &&
         Resolve(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
         Resolve(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize);
}

}  // namespace

const SdlAudio* Sdl() {
  LoadedSdl& loaded = Loaded();
  if (loaded.library != nullptr) return &loaded.functions;
  if (loaded.failed) return nullptr;
  loaded.library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (loaded.library == nullptr || !ResolveAll(loaded.library, loaded.functions)) {
    if (loaded.library != nullptr) dlclose(loaded.library);
    loaded.library = nullptr;
    loaded.failed = true;
    return nullptr;
  }
  return &loaded.functions;
}

void UnloadSdl() {
  LoadedSdl& loaded = Loaded();
  if (loaded.library == nullptr) return;
  // SDL's hints, its per-thread error texts and any bus connection go with SDL_Quit; its
  // threads ended when its audio subsystem went down.
  loaded.functions.Quit();
  dlclose(loaded.library);
  loaded.library = nullptr;
}
