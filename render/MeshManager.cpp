#include "render/MeshManager.h"

#include "render/GlContext.h"

namespace VLMEngine
{

void MeshManager::Init()
{
    if (!OpenGlReady())
        return;
    // The quad spans one unit around the origin; v = 0 is its upper edge, matching images stored
    // top row first.
    meshes.push_back(new Mesh({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
                              {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}}, {1, 0, 2, 3},
                              GL_TRIANGLE_STRIP));
    meshes.push_back(
        new Mesh({{1.0f, 0.0f}, {0.0f, 0.0f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}}, {0, 1}, GL_LINE_LOOP));
}

void MeshManager::Shutdown()
{
    for (Mesh* mesh : meshes)
        delete mesh;
    // Emptied rather than left dangling, so nothing can reach a deleted mesh after shutdown.
    meshes.clear();
}

} // namespace VLMEngine
