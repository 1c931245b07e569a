#version 450 core

// Sprites: one cell of a sheet, tinted by the blend colour in proportion to its alpha (a colour with
// alpha 0 leaves the texture as it is, alpha 1 paints the colour over the texture's shape), then
// faded by the sprite's alpha.

in vec2 uv;

uniform sampler2D texture_2D;
uniform vec2 textureOffset_;
uniform vec2 textureScale;
uniform vec4 blend_color;
uniform float alpha;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(texture_2D, uv * textureScale + textureOffset_);
    vec3 rgb = mix(texel.rgb, blend_color.rgb, blend_color.a);
    fragColor = vec4(rgb, texel.a * alpha);
}
