#include "render/InkWaveSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Events.h"
#include "engine/InputKey.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/Mesh.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"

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

    glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    glUseProgram(0);
}

} // namespace VLMEngine
