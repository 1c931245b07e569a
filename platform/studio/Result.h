#pragma once

#include <cstdint>

namespace VLMEngine::Studio
{

// Every call of the studio layer answers one of these codes; 0 is success. The numbers are part of
// what callers see (they are printed beside the text in error messages), so they never change.
enum Result : int32_t
{
    Ok = 0,
    ErrInvalidParam = 1,
    ErrInvalidHandle = 2,
    ErrNotInitialized = 3,
    ErrAlreadyInitialized = 4,
    ErrHeaderMismatch = 5,
    ErrFileNotFound = 6,
    ErrFileBad = 7,
    ErrFormat = 8,
    ErrPathNotFound = 9,
    ErrParameterNotFound = 10,
    ErrBankAlreadyLoaded = 11,
    ErrInvalidPath = 12,
    ErrInternal = 13,
};

// The description of a result code, for every code including Ok; an unknown code has a text too.
// The text is static and never null.
const char* ErrorString(int32_t result);

} // namespace VLMEngine::Studio
