#version 450 core

// Particles, one instance each: the unit quad scaled, turned and placed by the instance record; the
// particle's type picks its colours and alphas, blended from start to end as its life runs down, and
// the layer of the bound array that holds its texture.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;
layout(location = 2) in vec2 instancePosition;
layout(location = 3) in vec2 instanceScale;
layout(location = 4) in float instanceAngle;
layout(location = 5) in float instanceType;
layout(location = 6) in float instanceLife;

struct EmitterLook
{
    mat2x4 colors_;          // column 0 the start colour, column 1 the end colour
    vec3 alphas_and_time_;   // start alpha, end alpha, longest lifetime in seconds
    float layer_;            // the layer of the type's texture in the array bound for its draw
};

uniform EmitterLook emitters_[16];
uniform mat4 projection;
// Each type's own texture; the draw copies them into the layers of arrays of their size.
uniform sampler2D textures_[16];
uniform sampler2DArray layers_;

out vec2 uv;
out vec4 blendColor;
out float alphaValue;
flat out int type;
flat out float layer;

// The size of type t's texture. Samplers may only be indexed by a value that is the same for a whole
// draw, and instances of several types share one, so each type's sampler is named by a constant.
ivec2 TextureSizeOf(int t)
{
    switch (t)
    {
    case 0: return textureSize(textures_[0], 0);
    case 1: return textureSize(textures_[1], 0);
    case 2: return textureSize(textures_[2], 0);
    case 3: return textureSize(textures_[3], 0);
    case 4: return textureSize(textures_[4], 0);
    case 5: return textureSize(textures_[5], 0);
    case 6: return textureSize(textures_[6], 0);
    case 7: return textureSize(textures_[7], 0);
    case 8: return textureSize(textures_[8], 0);
    case 9: return textureSize(textures_[9], 0);
    case 10: return textureSize(textures_[10], 0);
    case 11: return textureSize(textures_[11], 0);
    case 12: return textureSize(textures_[12], 0);
    case 13: return textureSize(textures_[13], 0);
    case 14: return textureSize(textures_[14], 0);
    default: return textureSize(textures_[15], 0);
    }
}

void main()
{
    type = clamp(int(instanceType + 0.5), 0, 15);
    EmitterLook look = emitters_[type];
    float progress = clamp(1.0 - instanceLife / max(look.alphas_and_time_.z, 1e-6), 0.0, 1.0);
    blendColor = mix(look.colors_[0], look.colors_[1], progress);
    alphaValue = mix(look.alphas_and_time_.x, look.alphas_and_time_.y, progress);
    layer = look.layer_;

    float c = cos(instanceAngle);
    float s = sin(instanceAngle);
    vec2 corner = position * instanceScale;
    vec2 world = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) + instancePosition;
    uv = textureCoordinate;
    gl_Position = projection * vec4(world, 0.0, 1.0);
    // An array of another size cannot hold this type's texture: the particle is left to the draw of
    // its own array rather than shown with another type's picture.
    if (TextureSizeOf(type) != textureSize(layers_, 0).xy)
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
