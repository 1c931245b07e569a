/*
 * Turns an image file, or a generated checkerboard when the file cannot be loaded, into an OpenGL
 * texture. Both constructors end in Create, which needs the size set beforehand, notes whether the
 * pixels are all opaque and uploads them when a context exists. The destructor releases the
 * handle.
 */
#include "render/Texture.h"

#include <array>
#include <cstddef>
#include <iostream>

#include <stb_image.h>

#include "platform/FilePath.h"
#include "render/GlContext.h"

namespace VLMEngine
{

Texture::Texture(const std::string& path)
{
    // This setting is global to stb_image, so it is set before the load rather than assumed; 0
    // keeps the top row first.
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds, which the alpha scan and the upload in
    // Create rely on; an image without alpha gets 255.
    unsigned char* pixels = stbi_load(ToFileSystemPath(path).c_str(), &width, &height, &channels, 4);
    if (!pixels)
    {
        const char* reason = stbi_failure_reason();
        std::cerr << "Texture \"" << path << "\" could not be loaded ("
                  << (reason ? reason : "unknown reason") << "); a placeholder stands in for it\n";
        MakePlaceholder();
        return;
    }
    Create(pixels);
    stbi_image_free(pixels);
}

Texture::Texture(PlaceholderTag)
{
    MakePlaceholder();
}

Texture::~Texture()
{
    if (handle != 0)
        glDeleteTextures(1, &handle);
}

void Texture::MakePlaceholder()
{
    // Blocks of 4 pixels stay a visible checkerboard even when stretched and linearly filtered.
    std::array<unsigned char, placeholderSize * placeholderSize * 4> pixels{};
    for (int y = 0; y < placeholderSize; ++y)
    {
        for (int x = 0; x < placeholderSize; ++x)
        {
            // Pixel (5, 2) gives 1 + 0, odd, so black; pixel (5, 6) gives 1 + 1, even, so magenta.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            unsigned char* p = &pixels[static_cast<size_t>((y * placeholderSize + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    width = height = placeholderSize;
    placeholder = true;
    Create(pixels.data());
}

void Texture::Create(const unsigned char* pixels)
{
    opaque = true;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count && opaque; ++i)
        opaque = pixels[i * 4 + 3] == 255;
    // Comes after the scan so that size and opacity are right even without a context, when the
    // handle stays 0.
    if (!OpenGlReady())
        return;
    glCreateTextures(GL_TEXTURE_2D, 1, &handle);
    glTextureStorage2D(handle, 1, GL_RGBA8, width, height);
    glTextureSubImage2D(handle, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTextureParameteri(handle, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    glTextureParameteri(handle, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
    glTextureParameteri(handle, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTextureParameteri(handle, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
}

} // namespace VLMEngine
