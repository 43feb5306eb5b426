#pragma once
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace engine {

/// Opens the shared library `soname` for the life of the process, for code that would rather not
/// load it (and everything it needs) at every start; null with `error` set when it cannot be.
inline void* OpenLateLibrary(const char* soname, std::string& error) {
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        error = std::string("cannot open ") + soname + ": " + (why ? why : "unknown error");
    }
    return library;
}

/// Looks up `name` (in `library` and what it loaded) into `slot`; the first name missing is
/// noted in `error`.
template <class Function>
void FindLateFunction(void* library, Function& slot, const char* name, std::string& error) {
    slot = reinterpret_cast<std::remove_reference_t<Function>>(::dlsym(library, name));
    if (!slot && error.empty()) error = std::string("no ") + name + " in its library";
}

}  // namespace engine
