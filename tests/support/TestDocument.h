#pragma once

// Document: the root object of a JSON document parsed from text, for tests that read components,
// objects or scenes from data without a file on disk.

#include <string>

#include <gtest/gtest.h>

#include "data/JsonObject.h"
#include "data/Serialization.h"

namespace VLMEngine::Testing
{

// Each call caches its document under a name of its own: parsing under a name already cached would hand
// back the earlier document. A parse error fails the test with the parser's message.
inline JsonObject Document(const std::string& text)
{
    static int serial = 0;
    const std::string path = "test-document-" + std::to_string(++serial) + ".json";
    std::string error;
    if (Serialization::ParseDocument(path, text, &error) == nullptr)
        ADD_FAILURE() << error;
    return JsonObject(path, 0);
}

} // namespace VLMEngine::Testing
