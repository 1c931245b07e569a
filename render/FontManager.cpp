#include "render/FontManager.h"

#include <iostream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/Trace.h"
#include "render/GlContext.h"
#include "render/GlErrors.h"
#include "render/ShaderManager.h"

namespace VLMEngine
{

namespace
{

FT_Library library = nullptr;

} // namespace

FT_LibraryRec_* FontManager::GetLibrary()
{
    return library;
}

void FontManager::Init()
{
    // Without a context there is nothing to build the glyph textures on.
    if (!OpenGlReady())
        return;
    if (!library && FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
        std::cerr << "Ossivane: the font library could not start; text will not show\n";
    }

    ClearGlErrors();
    ShaderProgram* program = ShaderManager::CreateProgram(
        ShaderId::Font, {"../lib/shaders/vertex-shader.vert", "../lib/shaders/font.frag"});
    program->Use();
    program->SetUniformInt("text", 0);
    glUseProgram(0);

    if (fonts.contains("Velmora"))
    {
        Trace::Message("Font %s is already loaded", "Velmora");
    }
    else
    {
        Font font;
        font.Load("Velmora-Regular.ttf");
        fonts.emplace("Velmora", std::move(font));
    }
    ClearGlErrors();
}

void FontManager::Shutdown()
{
    // The glyph textures must go while the context still exists; Graphics shuts down after this system.
    fonts.clear();
    if (library)
        FT_Done_FreeType(library);
    library = nullptr;
}

} // namespace VLMEngine
