#version 450 core

// Particles: the type's texture, tinted like a sprite by the blend colour in proportion to its alpha.

in vec2 uv;
in vec4 blendColor;
in float alphaValue;
flat in int type;

uniform sampler2D textures_[16];

out vec4 fragColor;

// Samplers may only be indexed by a value that is the same for a whole draw, and particles of
// several types share one draw: so each type's sampler is named by a constant index. The branches
// differ between neighbouring fragments where two types meet, and implicit derivatives are undefined
// there, so the gradients are taken before the branch and passed in.
vec4 SampleType(int t, vec2 coordinate)
{
    vec2 dx = dFdx(coordinate);
    vec2 dy = dFdy(coordinate);
    switch (t)
    {
    case 0: return textureGrad(textures_[0], coordinate, dx, dy);
    case 1: return textureGrad(textures_[1], coordinate, dx, dy);
    case 2: return textureGrad(textures_[2], coordinate, dx, dy);
    case 3: return textureGrad(textures_[3], coordinate, dx, dy);
    case 4: return textureGrad(textures_[4], coordinate, dx, dy);
    case 5: return textureGrad(textures_[5], coordinate, dx, dy);
    case 6: return textureGrad(textures_[6], coordinate, dx, dy);
    case 7: return textureGrad(textures_[7], coordinate, dx, dy);
    case 8: return textureGrad(textures_[8], coordinate, dx, dy);
    case 9: return textureGrad(textures_[9], coordinate, dx, dy);
    case 10: return textureGrad(textures_[10], coordinate, dx, dy);
    case 11: return textureGrad(textures_[11], coordinate, dx, dy);
    case 12: return textureGrad(textures_[12], coordinate, dx, dy);
    case 13: return textureGrad(textures_[13], coordinate, dx, dy);
    case 14: return textureGrad(textures_[14], coordinate, dx, dy);
    default: return textureGrad(textures_[15], coordinate, dx, dy);
    }
}

void main()
{
    vec4 texel = SampleType(type, uv);
    float a = texel.a * alphaValue;
    // Fully clear fragments must not write depth over particles behind them.
    if (a <= 0.0)
        discard;
    fragColor = vec4(mix(texel.rgb, blendColor.rgb, blendColor.a), a);
}
