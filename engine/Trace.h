#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// Holds the engine's trace output. Units call Trace::Message at notable moments with a printf-style
// format; nothing is formatted, printed or stored, and no behaviour may depend on it.
class Trace : public ISystem
{
public:
    Trace() : ISystem("Trace") {}

    template <typename... Args>
    static void Message(const char* format, const Args&... args)
    {
        (void)format;
        ((void)args, ...);
    }
};

} // namespace VLMEngine
