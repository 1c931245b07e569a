#version 450 core

// Particles: the type's texture, tinted like a sprite by the blend colour in proportion to its alpha.
// Each type's texture is a layer of the array bound for the draw, so every fragment makes one fetch
// whatever mix of types the draw holds: a choice among the types' own samplers here would run every
// branch for every fragment on a software rasteriser.

in vec2 uv;
in vec4 blendColor;
in float alphaValue;
flat in float layer;

uniform sampler2DArray layers_;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(layers_, vec3(uv, layer));
    float a = texel.a * alphaValue;
    // Fully clear fragments must not write depth over particles behind them.
    if (a <= 0.0)
        discard;
    fragColor = vec4(mix(texel.rgb, blendColor.rgb, blendColor.a), a);
}
