#version 450 core

// After-images: the snapshot's sheet cell, fading as it ages and dissolving through the noise tile
// so that the trail breaks up instead of thinning evenly.

in vec2 uv;

uniform sampler2D texture_2D;
uniform sampler2D noise16;
uniform vec2 textureOffset_;
uniform vec2 textureScale;
uniform float alpha;
uniform float age; // 0 when taken, 1 when the snapshot expires

out vec4 fragColor;

void main()
{
    vec4 texel = texture(texture_2D, uv * textureScale + textureOffset_);
    float noise = texture(noise16, uv * 2.0).r;
    float dissolve = smoothstep(age - 0.15, age + 0.15, noise);
    float fade = (1.0 - age) * dissolve;
    fragColor = vec4(texel.rgb, texel.a * alpha * fade);
}
