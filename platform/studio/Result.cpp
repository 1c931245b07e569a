/*
 * Maps a numeric result code to a fixed English sentence through one switch over string literals,
 * keeping no state.
 */
#include "platform/studio/Result.h"

namespace VLMEngine::Studio
{

// Takes a plain int32_t instead of Result, so any number a caller holds can be passed without a
// cast. The returned text is a string literal: callers may keep the pointer and must not free it.
const char* ErrorString(int32_t result)
{
    switch (result)
    {
        case Ok:
            return "No error; the call succeeded.";
        case ErrInvalidParam:
            return "A value passed to the call is out of range, not a number, or a null pointer.";
        case ErrInvalidHandle:
            return "The handle has been released, or its bank has been unloaded.";
        case ErrNotInitialized:
            return "The studio system has not been initialised.";
        case ErrAlreadyInitialized:
            return "The studio system is already initialised.";
        case ErrHeaderMismatch:
            return "The caller was built against another version of the studio layer.";
        case ErrFileNotFound:
            return "The file does not exist or cannot be opened.";
        case ErrFileBad:
            return "The file is malformed or cut short.";
        case ErrFormat:
            return "The audio data is not in a supported encoding (Ogg Vorbis or PCM WAV, mono or stereo).";
        case ErrPathNotFound:
            return "No loaded bank defines a bus or event with that path.";
        case ErrParameterNotFound:
            return "No loaded bank defines a global parameter with that name.";
        case ErrBankAlreadyLoaded:
            return "That bank file is already loaded.";
        case ErrInvalidPath:
            return "The path is malformed: it lacks the prefix its kind needs (bus:/ or event:/), names "
                   "nothing, or leaves its folder.";
        case ErrInternal:
            return "An internal error occurred in the studio layer.";
        // Because the switch runs over an integer and has a default, a code added to the enum
        // without a case here falls through to this text; ErrorString(14), for example, ends here.
        default:
            return "Unknown result code.";
    }
}

} // namespace VLMEngine::Studio
