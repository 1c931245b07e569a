/*
 * Decodes an image file into a GLFW cursor in Init, reapplies it in Draw and frees both in
 * Shutdown, with null pointers telling the later calls what to skip.
 */
#include "engine/CursorManager.h"

#include <string>

#include <stb_image.h>

#include "engine/Graphics.h"
#include "platform/FilePath.h"

namespace VLMEngine
{

void CursorManager::Init()
{
    const std::string path = std::string(assetsFolder) + cursorFile;
    image.width = 33;
    image.height = 51;
    // Cursor rows run top to bottom; the setting stays off until another loader sets it.
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    // The final 4 makes stb_image convert the picture to RGBA, the layout GLFWimage needs; on
    // success its real size replaces 33 x 51.
    image.pixels = stbi_load(ToFileSystemPath(path).c_str(), &image.width, &image.height, &channels, 4);
    // Pixels decoded while there is no window stay held until Shutdown.
    if (image.pixels == nullptr || Graphics::window == nullptr)
        return;
    cursor = glfwCreateCursor(&image, 0, 0);
    if (cursor != nullptr)
        glfwSetCursor(Graphics::window, cursor);
}

void CursorManager::Draw()
{
    if (cursor != nullptr && Graphics::window != nullptr)
        glfwSetCursor(Graphics::window, cursor);
}

void CursorManager::Shutdown()
{
    if (cursor != nullptr)
    {
        if (Graphics::window != nullptr)
            glfwSetCursor(Graphics::window, nullptr);
        glfwDestroyCursor(cursor);
        // Nulled so that a later Draw or second Shutdown skips the destroyed cursor.
        cursor = nullptr;
    }
    if (image.pixels != nullptr)
    {
        stbi_image_free(image.pixels);
        image.pixels = nullptr;
    }
}

} // namespace VLMEngine
