#pragma once

#include <dlfcn.h>

namespace eng {

// Points `fn` at `name` in a library opened with dlopen; false when the library lacks it.
template <typename F>
bool BindSymbol(void* library, const char* name, F& fn) {
    fn = reinterpret_cast<F>(::dlsym(library, name));
    return fn != nullptr;
}

}  // namespace eng
