#pragma once

// What the drawing benchmarks share: a scratch run-time tree to work in and a real window to draw
// into. They need a display (tools/with-display.sh provides one) and run from the build folder, one
// level below lib/.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include "engine/Graphics.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine::Bench
{

// The scratch run-time tree: <tmp>/run is the working directory, <tmp>/lib links to the real shader
// sources and <tmp>/Resources/Assets/Textures holds the generated images.
class RunTree
{
public:
    RunTree()
    {
        previous = std::filesystem::current_path();
        const std::filesystem::path lib = std::filesystem::absolute("../lib");
        if (!std::filesystem::exists(lib / "shaders"))
            throw std::runtime_error("run the benchmark from the build folder (no ../lib/shaders here)");
        std::string pattern = (std::filesystem::temp_directory_path() / "ossivane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder could be made");
        root = pattern;
        std::filesystem::create_directories(root / "Resources" / "Assets" / "Textures");
        std::filesystem::create_directories(root / "run");
        std::filesystem::create_directory_symlink(lib, root / "lib");
        std::filesystem::current_path(root / "run");
    }
    ~RunTree()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    RunTree(const RunTree&) = delete;
    RunTree& operator=(const RunTree&) = delete;

    // Writes a square RGBA image of `size` pixels into the textures folder.
    void WriteImage(const std::string& file, int size, unsigned char red, unsigned char green) const
    {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                const unsigned char none = 0;
                pixels.insert(pixels.end(), {edge ? none : red, edge ? none : green, 128, 255});
            }
        const std::filesystem::path path = root / "Resources" / "Assets" / "Textures" / file;
        if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) == 0)
            throw std::runtime_error("could not write " + path.string());
    }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

// A visible window of the given size with an OpenGL 4.5 core context, the fixed state the game draws with
// (source-alpha blending, no depth test) and no wait for the display on a swap.
class Window
{
public:
    Window(int width, int height, const char* title)
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        if (!glfwInit())
            throw std::runtime_error(
                "GLFW could not start: is there a display? (run under tools/with-display.sh)");
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(width, height, title, nullptr, nullptr);
        if (window == nullptr)
        {
            glfwTerminate();
            throw std::runtime_error("no OpenGL 4.5 core context could be created");
        }
        glfwMakeContextCurrent(window);
        glfwSwapInterval(0);
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK)
            throw std::runtime_error("GLEW could not load the OpenGL functions");
        while (glGetError() != GL_NO_ERROR)
        {
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        glfwGetFramebufferSize(window, &Graphics::width, &Graphics::height);
        Graphics::aspect = static_cast<float>(Graphics::width) / static_cast<float>(Graphics::height);
    }
    ~Window()
    {
        glfwDestroyWindow(window);
        glfwTerminate();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What the window system's part of a frame does: events, the picture shown, the next one cleared.
    void Present() const
    {
        glfwPollEvents();
        glfwSwapBuffers(window);
        glViewport(0, 0, Graphics::width, Graphics::height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    GLFWwindow* window = nullptr;
};

// Puts the current camera as high as the window over its middle, so that one world unit is one
// pixel and the world rectangle (0, 0)-(width, height) fills the window, and rebuilds the matrices.
inline void PlaceCamera()
{
    CameraSystem::aspect = Graphics::aspect;
    // The current camera follows nothing: its offset is its position.
    CameraSystem::currentCamera->height = static_cast<float>(Graphics::height);
    CameraSystem::currentCamera->offset = glm::vec2(Graphics::width / 2.0f, Graphics::height / 2.0f);
    UpdateWindowMatrices();
    UpdateGuiMatrices();
    UpdateCameraMatrices();
}

} // namespace VLMEngine::Bench
