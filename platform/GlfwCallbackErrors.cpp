#include "platform/GlfwCallbackErrors.h"

namespace VLMEngine
{

namespace
{
// Null while nothing is pending. Main thread only, like every GLFW callback.
std::exception_ptr pendingError;
} // namespace

void GlfwCallbackErrors::Record(std::exception_ptr error) noexcept
{
    if (!pendingError)
        pendingError = std::move(error);
}

bool GlfwCallbackErrors::Pending() noexcept
{
    return static_cast<bool>(pendingError);
}

void GlfwCallbackErrors::Raise()
{
    if (pendingError)
        std::rethrow_exception(std::exchange(pendingError, nullptr));
}

void GlfwCallbackErrors::Discard() noexcept
{
    pendingError = nullptr;
}

} // namespace VLMEngine
