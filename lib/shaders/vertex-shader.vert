#version 450 core

// The shared vertex stage of the sprite, font and after-image programs: places the unit quad and
// passes its texture coordinate through unchanged. Programs that draw a sheet cell map it to the
// cell in their fragment stage, so the font program needs no cell uniforms.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;

uniform mat4 transformation;
uniform mat4 projection;

out vec2 uv;

void main()
{
    uv = textureCoordinate;
    gl_Position = projection * transformation * vec4(position, 0.0, 1.0);
}
