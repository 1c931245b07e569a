#pragma once

// ErrorOf: the message of the error an action raises, for tests that check what a failure says.

#include <exception>
#include <string>

namespace VLMEngine::Testing
{

// The message of the `Exception` that `action` raises, or "(no error)" when it raises none. An error
// of another kind is not caught, so a test that expects one kind fails on any other.
template <typename Exception = std::exception, typename Action>
std::string ErrorOf(Action&& action)
{
    try
    {
        action();
    }
    catch (const Exception& error)
    {
        return error.what();
    }
    return "(no error)";
}

} // namespace VLMEngine::Testing
