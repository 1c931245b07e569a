#version 450 core

// Batched sprites that show their whole texture: the sprite program's colouring with a cell of
// offset 0 and scale 1, which maps every texture coordinate to itself, so the coordinate is sampled as
// it is. The batched vertex stage's cell goes unused and is left out when the program is linked.

in vec2 uv;
flat in vec4 blendColor;
flat in float spriteAlpha;

uniform sampler2D texture_2D;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(texture_2D, uv);
    vec3 rgb = mix(texel.rgb, blendColor.rgb, blendColor.a);
    fragColor = vec4(rgb, texel.a * spriteAlpha);
}
