#include "platform/JackMessages.h"

#include <dlfcn.h>
#include <initializer_list>

namespace platform
{
namespace
{
void discardJackMessage (const char*) {}

using MessageFunctionSetter = void (*) (void (*) (const char*));
}

void silenceJackLibraryMessages()
{
    // The same library the audio device code loads, by the same name; the
    // handle is kept, so the library (and these settings) stay loaded.
    static void* const library = ::dlopen ("libjack.so.0", RTLD_LAZY);

    if (library == nullptr)
        return;

    for (const auto* setterName : { "jack_set_error_function", "jack_set_info_function" })
        if (auto setter = reinterpret_cast<MessageFunctionSetter> (::dlsym (library, setterName)))
            setter (discardJackMessage);
}
}
