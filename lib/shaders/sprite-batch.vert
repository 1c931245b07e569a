#version 450 core

// Many sprites of one sheet in one draw: the same placement as the sprite program's vertex stage,
// with each sprite's matrix, colour, cell and alpha read from its record instead of from uniforms.
// Vertex v of the draw is corner v mod meshVertexCount of sprite v div meshVertexCount; the corners
// are read from the mesh's own vertex buffer (positions, then texture coordinates). The values
// reach the fragment stage unchanged (flat), so a batched sprite shows exactly as the same sprite
// drawn on its own.

struct SpriteRecord
{
    mat4 transformation;
    vec4 color;
    vec4 cell; // offset in xy, scale in zw
    float alpha;
};

layout(std430, binding = 0) readonly buffer SpriteRecords
{
    SpriteRecord records[];
};
layout(std430, binding = 1) readonly buffer MeshVertices
{
    vec2 meshVertices[];
};

uniform mat4 projection;
uniform int meshVertexCount;

out vec2 uv;
flat out vec4 cellOffsetScale;
flat out vec4 blendColor;
flat out float spriteAlpha;

void main()
{
    int sprite = gl_VertexID / meshVertexCount;
    int corner = gl_VertexID - sprite * meshVertexCount;
    vec2 position = meshVertices[corner];
    uv = meshVertices[meshVertexCount + corner];
    cellOffsetScale = records[sprite].cell;
    blendColor = records[sprite].color;
    spriteAlpha = records[sprite].alpha;
    gl_Position = projection * records[sprite].transformation * vec4(position, 0.0, 1.0);
}
