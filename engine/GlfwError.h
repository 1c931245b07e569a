#pragma once

#include <stdexcept>
#include <string>

namespace VLMEngine
{

// An error GLFW reported through its error callback: "GLFW Error: " and GLFW's description, with GLFW's
// error code (GLFW_NOT_INITIALIZED, GLFW_PLATFORM_ERROR, ...).
class GlfwError : public std::runtime_error
{
public:
    GlfwError(int code, const std::string& description)
        : std::runtime_error("GLFW Error: " + description), code(code)
    {
    }

    int Code() const { return code; }

private:
    int code;
};

} // namespace VLMEngine
