#version 450 core

// The ink wave: a quad over the whole camera view whose fragments know their world position.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;

uniform mat4 transformation;
uniform mat4 projection;

out vec2 worldPosition;

void main()
{
    vec4 world = transformation * vec4(position, 0.0, 1.0);
    worldPosition = world.xy;
    gl_Position = projection * world;
}
