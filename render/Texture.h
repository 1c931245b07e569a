#pragma once

#include <string>

#include <GL/glew.h>

namespace VLMEngine
{

// One image as an OpenGL texture: a single level of RGBA8, top image row first, repeating on both
// axes and filtered linearly. An image that cannot be read becomes a placeholder (a magenta and
// black checkerboard) so that it shows on screen, and a message naming the file goes to standard
// error; the rest of the program may rely on every texture having a size and a handle.
class Texture
{
public:
    // Loads the image at `path` (the code's path text, turned into a file-system path here).
    explicit Texture(const std::string& path);
    // The placeholder, without touching any file.
    struct PlaceholderTag
    {
    };
    explicit Texture(PlaceholderTag);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint handle = 0; // 0 only in a run without an OpenGL context
    int width = 0;
    int height = 0;
    GLenum wrapS = GL_REPEAT;
    GLenum wrapT = GL_REPEAT;
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    bool placeholder = false; // true when the image could not be used
    // Every pixel has full alpha: whatever the sampler reads from it (the wrap repeats, so it never
    // reads a border) is opaque, and a sprite of full alpha drawn with it covers what lies behind.
    bool opaque = false;

    static constexpr int placeholderSize = 8;

private:
    void Create(const unsigned char* pixels);
    void MakePlaceholder();
};

} // namespace VLMEngine
