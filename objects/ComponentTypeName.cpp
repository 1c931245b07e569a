/*
 * Turns a run-time type into the bare class name used as a component's key.
 */
#include "objects/ComponentTypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace VLMEngine
{

std::string UnqualifiedTypeName(const std::type_info& type)
{
    // The compiler's type names are mangled; demangling gives "VLMEngine::Transform".
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
    const size_t colon = full.rfind(':');
    // A name without any colon is returned whole.
    return colon == std::string::npos ? full : full.substr(colon + 1);
}

} // namespace VLMEngine
