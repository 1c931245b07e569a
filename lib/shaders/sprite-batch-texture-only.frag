#version 450 core

// Batched sprites that show their whole texture untinted and opaque: for them the sprite program's
// colouring gives the texel itself (a cell of offset 0 and scale 1, a mix with weight 0, alpha 1), so
// only the texture is sampled. The batched vertex stage's other values go unused and are left out
// when the program is linked.

in vec2 uv;

uniform sampler2D texture_2D;

out vec4 fragColor;

void main()
{
    fragColor = texture(texture_2D, uv);
}
