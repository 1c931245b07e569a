#include "render/AfterImageManager.h"

#include <GL/glew.h>

#include "render/CoordinateSpaces.h"
#include "render/GlContext.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSource.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{
ShaderProgram* program = nullptr;
} // namespace

void AfterImageManager::Init()
{
    // The after-images are the last of the world to be drawn: the GUI follows them (see Draw).
    RenderManager::guiDrawnLast = true;
    if (!OpenGlReady())
        return;
    program = ShaderManager::GetProgram(ShaderId::AfterImage);
    program->Use();
    program->SetUniformInt("noise16", static_cast<int>(TextureManager::noiseUnit));
    glUseProgram(0);
}

void AfterImageManager::Update(float dt)
{
    for (auto& snapshot : snapshots)
        snapshot.age += dt;
    // The negated form also drops a snapshot whose age or lifetime is NaN.
    snapshots.remove_if([](const AfterImageSnapshot& snapshot)
                        { return !(snapshot.lifetime > snapshot.age); });
}

void AfterImageManager::Draw()
{
    DrawSnapshots();
    // The HUD and the menus over everything the world drew, its particles and after-images included.
    RenderManager::DrawGui();
}

void AfterImageManager::DrawSnapshots()
{
    if (program == nullptr || snapshots.empty())
        return;
    program->Use();
    for (const AfterImageSnapshot& snapshot : snapshots)
    {
        // A mesh that is gone cannot be drawn; the sheet is never gone before shutdown.
        if (snapshot.sheet == nullptr || snapshot.meshIndex < 0 ||
            static_cast<size_t>(snapshot.meshIndex) >= MeshManager::meshes.size())
            continue;
        snapshot.sheet->frame = snapshot.frame;
        snapshot.sheet->SetUniforms(*program, snapshot.flipX, snapshot.flipY);
        glBindVertexArray(MeshManager::meshes[static_cast<size_t>(snapshot.meshIndex)]->vao);
        program->SetUniformMat4("transformation", snapshot.transform);
        program->SetUniformMat4("projection", WorldToNdcMatrix);
        program->SetUniformFloat("alpha", snapshot.alpha);
        program->SetUniformFloat("age", snapshot.lifetime > 0.0f ? snapshot.age / snapshot.lifetime : 1.0f);
        glDrawElements(static_cast<GLenum>(snapshot.drawMode), snapshot.indexCount, GL_UNSIGNED_SHORT,
                       nullptr);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

void AfterImageManager::Shutdown()
{
    RenderManager::guiDrawnLast = false;
    snapshots.clear();
    program = nullptr;
}

} // namespace VLMEngine
