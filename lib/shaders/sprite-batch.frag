#version 450 core

// The sprite program's colouring, with the per-sprite values from the batched vertex stage: one cell
// of a sheet, tinted by the blend colour in proportion to its alpha, then faded by the sprite's
// alpha.

in vec2 uv;
flat in vec4 cellOffsetScale;
flat in vec4 blendColor;
flat in float spriteAlpha;

uniform sampler2D texture_2D;

out vec4 fragColor;

void main()
{
    vec2 textureScale = cellOffsetScale.zw;
    vec2 textureOffset_ = cellOffsetScale.xy;
    vec4 texel = texture(texture_2D, uv * textureScale + textureOffset_);
    vec3 rgb = mix(texel.rgb, blendColor.rgb, blendColor.a);
    fragColor = vec4(rgb, texel.a * spriteAlpha);
}
