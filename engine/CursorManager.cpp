/*
 * Decodes one picture into `image`, makes a GLFW cursor from it and sets that cursor again on each
 * Draw. Init leaves `cursor` null when decoding fails, there is no window or GLFW refuses the
 * picture, and Draw then does nothing. Shutdown has to come before glfwTerminate, because it
 * destroys the cursor through GLFW.
 */
#include "engine/CursorManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <stb_image.h>

#include "engine/Graphics.h"
#include "platform/FilePath.h"

namespace VLMEngine
{

void CursorManager::Init()
{
    const std::string path = std::string(assetsFolder) + cursorFile;
    // A successful stbi_load overwrites both sizes with the file's own.
    image.width = 33;
    image.height = 51;
    // Cursor rows run top to bottom; the setting stays off until another loader sets it.
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    // The final 4 forces RGBA, the layout GLFWimage needs; `channels` only receives the file's own
    // count.
    image.pixels = stbi_load(ToFileSystemPath(path).c_str(), &image.width, &image.height, &channels, 4);
    if (image.pixels == nullptr)
    {
        // The game runs on with the system arrow, but a designer must hear why the picture is not used.
        std::error_code ignored;
        // The error_code overload reports a failed lookup through the status instead of throwing.
        const std::filesystem::file_status status = std::filesystem::status(ToFileSystemPath(path), ignored);
        const std::string why = !std::filesystem::exists(status)        ? "there is no such file"
                                : std::filesystem::is_directory(status) ? "it is a folder, not a file"
                                : stbi_failure_reason() != nullptr      ? stbi_failure_reason()
                                                                        : "it is not a picture";
        std::fprintf(stderr,
                     "Ossivane: the cursor picture '%s' cannot be read (%s); the system cursor is used\n",
                     path.c_str(), why.c_str());
        return;
    }
    if (Graphics::window == nullptr)
        return;
    cursor = glfwCreateCursor(&image, 0, 0);
    if (cursor != nullptr)
        glfwSetCursor(Graphics::window, cursor);
    else
        std::fprintf(
            stderr,
            "Ossivane: the window system refused the cursor picture '%s'; the system cursor is used\n",
            path.c_str());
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
        cursor = nullptr;
    }
    // Tested apart from the cursor: without a window, or after a refusal, the pixels exist but no
    // cursor does.
    if (image.pixels != nullptr)
    {
        stbi_image_free(image.pixels);
        image.pixels = nullptr;
    }
}

} // namespace VLMEngine
