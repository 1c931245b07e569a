#version 450 core

// Particles: the type's texture, tinted like a sprite by the blend colour in proportion to its alpha.

in vec2 uv;
in vec4 blendColor;
in float alphaValue;
flat in int type;

uniform sampler2D textures_[16];

out vec4 fragColor;

// Samplers may only be indexed by a value that is the same for a whole draw, and particles of
// several types share one draw: so each type's sampler is named by a constant index.
vec4 SampleType(int t, vec2 coordinate)
{
    switch (t)
    {
    case 0: return texture(textures_[0], coordinate);
    case 1: return texture(textures_[1], coordinate);
    case 2: return texture(textures_[2], coordinate);
    case 3: return texture(textures_[3], coordinate);
    case 4: return texture(textures_[4], coordinate);
    case 5: return texture(textures_[5], coordinate);
    case 6: return texture(textures_[6], coordinate);
    case 7: return texture(textures_[7], coordinate);
    case 8: return texture(textures_[8], coordinate);
    case 9: return texture(textures_[9], coordinate);
    case 10: return texture(textures_[10], coordinate);
    case 11: return texture(textures_[11], coordinate);
    case 12: return texture(textures_[12], coordinate);
    case 13: return texture(textures_[13], coordinate);
    case 14: return texture(textures_[14], coordinate);
    default: return texture(textures_[15], coordinate);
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
