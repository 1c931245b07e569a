#version 450 core

// Glyphs: the red channel of the glyph texture is its coverage, shown in the text colour.

in vec2 uv;

uniform sampler2D text;
uniform vec4 blend_color;
uniform float alpha;

out vec4 fragColor;

void main()
{
    float coverage = texture(text, uv).r;
    fragColor = vec4(blend_color.rgb, coverage * alpha);
}
