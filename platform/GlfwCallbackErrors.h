#pragma once

#include <exception>
#include <utility>

namespace VLMEngine
{

// GLFW calls our callbacks from its C code, and an exception must never unwind through those frames.
// So every callback runs its work through Guard, which keeps the first exception the work throws instead
// of letting it escape; the code that made the GLFW call (glfwPollEvents, glfwWaitEvents, glfwCreateWindow,
// ...) calls Raise right after that call returns, and the error goes on from there as if the callback had
// thrown it directly.
//
// While an error is pending, guarded work is skipped: the program is about to unwind, and the callbacks
// still queued in the same poll would otherwise act on a state the error left behind.
class GlfwCallbackErrors
{
public:
    template <typename Work>
    static void Guard(Work&& work) noexcept
    {
        if (Pending())
            return;
        try
        {
            std::forward<Work>(work)();
        }
        catch (...)
        {
            Record(std::current_exception());
        }
    }

    // Keeps `error` unless an earlier one is still pending (the first error is the cause; later ones are
    // consequences).
    static void Record(std::exception_ptr error) noexcept;
    static bool Pending() noexcept;
    // Rethrows the pending error, if any, and forgets it.
    static void Raise();
    // Forgets a pending error without raising it.
    static void Discard() noexcept;
};

} // namespace VLMEngine
