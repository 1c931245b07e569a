#version 450 core

// The rising ink: opaque below a moving surface at inkPos, with a band of inkFadeHeight world units
// above it that fades out. The surface rolls with time; the noise tile roughens it.

in vec2 worldPosition;

uniform sampler2D noise16;
uniform float inkFadeHeight;
uniform float inkPos;
uniform float time;
uniform vec2 xEdges; // the view's left and right world x

out vec4 fragColor;

const vec3 inkColor = vec3(0.09, 0.04, 0.13);
const vec3 rimColor = vec3(0.36, 0.22, 0.50);

void main()
{
    float x = worldPosition.x;
    float noise = texture(noise16, vec2(x / 256.0, time * 0.05)).r;
    float swell = sin(x * 0.011 + time * 1.7) * 12.0 + sin(x * 0.027 - time * 2.3) * 5.0;
    float surface = inkPos + swell + (noise - 0.5) * 10.0;
    float above = worldPosition.y - surface;

    // A slight sheen towards the middle of the view keeps the flat colour from looking painted on.
    float across = clamp((x - xEdges.x) / max(xEdges.y - xEdges.x, 1.0), 0.0, 1.0);
    vec3 color = inkColor * (0.85 + 0.3 * sin(across * 3.14159265)) + 0.04 * noise;

    if (above <= 0.0)
    {
        // A lighter rim along the surface, and the ink darkening with depth, read as a liquid edge.
        float rim = 1.0 - smoothstep(0.0, 12.0, -above);
        float depth = clamp(-above / 400.0, 0.0, 1.0);
        vec3 body = mix(color, color * 0.7, depth);
        fragColor = vec4(mix(body, rimColor, rim * 0.9), 1.0);
        return;
    }
    float band = 1.0 - clamp(above / max(inkFadeHeight, 1e-3), 0.0, 1.0);
    fragColor = vec4(color, band * band * 0.7);
}
