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
    // Fully whole when taken (age 0), fully dissolved when it expires (age 1).
    float threshold = age * 1.3;
    float dissolve = smoothstep(threshold - 0.3, threshold, noise);
    float fade = (1.0 - age) * dissolve;
    fragColor = vec4(texel.rgb, texel.a * alpha * fade);
}
