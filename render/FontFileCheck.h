#pragma once

#include <string>
#include <string_view>

namespace VLMEngine
{

// Whether the bytes of a TrueType file can be handed to a rasteriser that trusts its input. Dear
// ImGui's built-in rasteriser reads a font's tables where their offsets point, with no check against
// the end of the data: a font cut short or with a damaged table would be read beyond its bytes and end
// the program. This check walks what that rasteriser reads for the characters an atlas is built from
// (the table directory, the character map, the metrics, the glyph locations) within the bytes, and
// has FreeType load every glyph outline, which it checks against its own span.
class FontFileCheck
{
public:
    // Characters a default Dear ImGui atlas holds: Basic Latin and Latin-1.
    static constexpr int firstCharacter = 0x20;
    static constexpr int lastCharacter = 0xFF;

    // Empty when the font can be read whole; otherwise what is wrong, in a few words ("it is cut short:
    // its table "glyf" ends after the file").
    static std::string Problem(std::string_view bytes);

    // FreeType's words for one of its error codes ("invalid table").
    static std::string FreeTypeCause(int error);
};

} // namespace VLMEngine
