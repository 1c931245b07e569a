#include "render/InkWaveSystem.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Events.h"
#include "engine/InputKey.h"
#include "objects/GameObject.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/Mesh.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteBatch.h"

namespace VLMEngine
{

namespace
{
constexpr int32_t kSlashKey = GLFW_KEY_SLASH;
constexpr uint8_t kControlOnly = GLFW_MOD_CONTROL;
} // namespace

void InkWaveSystem::Init()
{
    time = static_cast<float>(glfwGetTime());
    Events::Subscribe("Input: Key Pressed", &InkWaveSystem::OnKeyPressed);
}

void InkWaveSystem::Update(float dt)
{
    time += dt;
}

void InkWaveSystem::OnKeyPressed(const EventData& event)
{
    const InputKey* inputPayload = event.Get<InputKey>();
    if (inputPayload == nullptr)
        return;
    const InputKey& input = *inputPayload;
    if (input.key != kSlashKey || input.device != InputKey::Keyboard || input.mods != kControlOnly)
        return;
    visualsHidden = !visualsHidden;
    bool shown = !visualsHidden;
    Events::TriggerEvent("Ink wave visuals toggled", shown);
}

void InkWaveSystem::DrawInk()
{
    const Camera* camera = CameraSystem::currentCamera;
    if (visualsHidden || camera == nullptr || MeshManager::meshes.empty())
        return;

    ShaderProgram* program = ShaderManager::GetProgram(ShaderId::InkWave);
    program->Use();
    program->SetUniformFloat("inkFadeHeight", fadeHeight);
    program->SetUniformFloat("inkPos", inkHeight);
    program->SetUniformFloat("time", time);

    // The quad covers exactly the camera's view, so the ink reaches every edge whatever the camera does.
    const glm::vec2 position = camera->GetPosition();
    const float height = camera->height;
    const float width = height * CameraSystem::aspect;
    program->SetUniformVec2("xEdges", {position.x - width / 2.0f, position.x + width / 2.0f});

    const Mesh& quad = *MeshManager::meshes[MeshManager::quadMesh];
    glBindVertexArray(quad.vao);
    glm::mat4 transformation = glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f));
    transformation = glm::scale(transformation, glm::vec3(width, height, 1.0f));
    program->SetUniformMat4("transformation", transformation);
    program->SetUniformMat4("projection", WorldToNdcMatrix);

    const InkRows rows = RenderManager::fillOnlyWhatShows ? RowsThatShow() : InkRows{};
    if (!rows.known)
        glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    else if (rows.showEnd > rows.begin)
    {
        // The same quad each time, cut by the scissor: every fragment drawn is the one the whole quad
        // would give at that pixel.
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        glEnable(GL_SCISSOR_TEST);
        if (rows.opaqueEnd > rows.begin)
        {
            // Under the lowest the surface can be, every fragment is ink of alpha 1.
            glScissor(rows.left, rows.begin, rows.width, rows.opaqueEnd - rows.begin);
            glDisable(GL_BLEND);
            glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
            glEnable(GL_BLEND);
        }
        const GLint from = std::max(rows.begin, rows.opaqueEnd);
        if (rows.showEnd > from)
        {
            glScissor(rows.left, from, rows.width, rows.showEnd - from);
            glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
        }
        glScissor(box[0], box[1], box[2], box[3]);
        if (!scissored)
            glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(0);
}

bool InkWaveSystem::DrawsInk(const GameObject& object)
{
    if (visualsHidden || CameraSystem::currentCamera == nullptr || MeshManager::meshes.empty())
        return false;
    return std::any_of(object.components.begin(), object.components.end(),
                       [](const Component* component) { return component->typeName == inkComponentType; });
}

InkWaveSystem::InkRows InkWaveSystem::RowsThatShow()
{
    // The ink program puts the surface within surfaceReach of inkHeight (a swell of at most 12 + 5
    // world units and a roughness of at most 5); above the surface its alpha falls to exactly 0 at
    // fadeHeight, and below it the alpha is exactly 1. A world unit of room on each side keeps the
    // program's rounding inside.
    constexpr float surfaceReach = 22.0f;
    constexpr float room = 1.0f;
    const glm::mat4& toNdc = WorldToNdcMatrix;
    // Only a projection that maps world y alone to window rows, upwards, is cut, and only under the
    // blending that makes the cut rows and the unblended depths what the whole quad would give.
    if (!std::isfinite(inkHeight) || !SpriteBatch::BlendsBySourceAlpha() || toNdc[0][1] != 0.0f ||
        toNdc[2][1] != 0.0f || toNdc[0][3] != 0.0f || toNdc[1][3] != 0.0f || toNdc[2][3] != 0.0f ||
        toNdc[3][3] != 1.0f || !(toNdc[1][1] > 0.0f))
        return {};
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto rowOf = [&](float worldY)
    {
        const double ndc = static_cast<double>(toNdc[1][1]) * worldY + toNdc[3][1];
        return viewport[1] + (ndc + 1.0) * 0.5 * viewport[3];
    };
    const double top = rowOf(inkHeight + surfaceReach + fadeHeight + room);
    const double lowest = rowOf(inkHeight - surfaceReach - room);
    if (!std::isfinite(top) || !std::isfinite(lowest))
        return {};
    const double viewTop = static_cast<double>(viewport[1]) + viewport[3];
    InkRows rows;
    rows.known = true;
    rows.left = viewport[0];
    rows.width = viewport[2];
    rows.begin = viewport[1];
    // Two rows of room for where the rasteriser puts a pixel's centre.
    rows.showEnd = static_cast<GLint>(std::clamp(std::ceil(top) + 2.0, double(viewport[1]), viewTop));
    rows.opaqueEnd = static_cast<GLint>(std::clamp(std::floor(lowest) - 2.0, double(viewport[1]), viewTop));
    return rows;
}

} // namespace VLMEngine
