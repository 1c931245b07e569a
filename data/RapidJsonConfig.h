#pragma once

// RapidJSON's behaviour is set by macros that must read the same in every unit of the program: the
// JSON archives of cereal define their own values for them when nobody did before, and two units that
// see different values would build two different versions of the same templates. So every unit that
// uses RapidJSON or cereal's JSON archives includes this header first (or data/CerealJson.h, which
// includes it), and the values below hold for the whole program.

#if defined(RAPIDJSON_RAPIDJSON_H_) && !defined(OSSIVANE_RAPIDJSON_CONFIGURED)
#error "data/RapidJsonConfig.h must be included before any RapidJSON or cereal JSON header"
#endif

#ifndef OSSIVANE_RAPIDJSON_CONFIGURED
#define OSSIVANE_RAPIDJSON_CONFIGURED

#include <stdexcept>

namespace VLMEngine
{

// Raised where RapidJSON finds itself misused (reading a string as a number, say, which cereal's input
// archive does on a file of the wrong shape): a runtime error its callers can catch, never a crash.
struct JsonInternalError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace VLMEngine

// RapidJSON's internal checks raise instead of aborting; cereal relies on them raising.
#define RAPIDJSON_ASSERT_THROWS
#define RAPIDJSON_ASSERT(x)                                                                                  \
    ((x) ? static_cast<void>(0) : throw ::VLMEngine::JsonInternalError("JSON library check failed: " #x))

// Writers refuse NaN and infinity (the write fails) rather than print text no JSON reader accepts.
#define RAPIDJSON_WRITE_DEFAULT_FLAGS kWriteNoFlags

// Strict JSON unless a caller asks for more (the document cache also accepts comments), parsed without
// recursion: a file of deeply nested brackets must be refused, not overflow the stack. Readers also
// check the depth of what they read (data/JsonDepth.h) before anything walks it.
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseIterativeFlag

#include <rapidjson/rapidjson.h>

#endif // OSSIVANE_RAPIDJSON_CONFIGURED
