#pragma once

#include <map>
#include <string>

#include "engine/ISystem.h"
#include "render/Font.h"

struct FT_LibraryRec_;

namespace VLMEngine
{

// The engine system for the game font. Init starts FreeType, builds the font program and loads
// "Velmora" from "Velmora-Regular.ttf"; Shutdown releases the fonts (their glyph textures go while the
// OpenGL context still exists) and stops FreeType.
class FontManager : public ISystem
{
public:
    FontManager() : ISystem("FontManager") {}

    void Init() override;
    void Shutdown() override;

    // The FreeType library while the system runs; null before Init and after Shutdown.
    static FT_LibraryRec_* GetLibrary();

    // The loaded fonts by name; after Init it holds "Velmora".
    inline static std::map<std::string, Font> fonts;
};

} // namespace VLMEngine
