#version 450 core

// Many sprites of one sheet in one instanced draw: the same placement as the sprite program's vertex
// stage, with each sprite's matrix, colour, cell and alpha read per instance instead of from
// uniforms. The values reach the fragment stage unchanged (flat), so a batched sprite shows exactly
// as the same sprite drawn on its own.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;
layout(location = 2) in mat4 transformation; // locations 2 to 5
layout(location = 6) in vec4 instanceColor;
layout(location = 7) in vec4 instanceCell; // offset in xy, scale in zw
layout(location = 8) in float instanceAlpha;

uniform mat4 projection;

out vec2 uv;
flat out vec4 cellOffsetScale;
flat out vec4 blendColor;
flat out float spriteAlpha;

void main()
{
    uv = textureCoordinate;
    cellOffsetScale = instanceCell;
    blendColor = instanceColor;
    spriteAlpha = instanceAlpha;
    gl_Position = projection * transformation * vec4(position, 0.0, 1.0);
}
