#pragma once

// The particles' vertex program as it was when one instanced draw held every particle and each
// fragment chose among the types' samplers. The particle tests hold the engine's draw to what it drew,
// and the particle benchmark's reference draws with it, so neither moves when the shipped program does.

namespace VLMEngine::Testing
{

inline constexpr const char* singleDrawParticleVertex = R"(#version 450 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;
layout(location = 2) in vec2 instancePosition;
layout(location = 3) in vec2 instanceScale;
layout(location = 4) in float instanceAngle;
layout(location = 5) in float instanceType;
layout(location = 6) in float instanceLife;
struct EmitterLook
{
    mat2x4 colors_;
    vec3 alphas_and_time_;
};
uniform EmitterLook emitters_[16];
uniform mat4 projection;
out vec2 uv;
out vec4 blendColor;
out float alphaValue;
flat out int type;
void main()
{
    type = clamp(int(instanceType + 0.5), 0, 15);
    EmitterLook look = emitters_[type];
    float progress = clamp(1.0 - instanceLife / max(look.alphas_and_time_.z, 1e-6), 0.0, 1.0);
    blendColor = mix(look.colors_[0], look.colors_[1], progress);
    alphaValue = mix(look.alphas_and_time_.x, look.alphas_and_time_.y, progress);
    float c = cos(instanceAngle);
    float s = sin(instanceAngle);
    vec2 corner = position * instanceScale;
    vec2 world = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) + instancePosition;
    uv = textureCoordinate;
    gl_Position = projection * vec4(world, 0.0, 1.0);
}
)";

} // namespace VLMEngine::Testing
