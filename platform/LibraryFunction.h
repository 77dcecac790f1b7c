#pragma once

#include <dlfcn.h>

// Sets function to the function of that name in a library loaded at run time (dlopen);
// false when the library has none.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}
