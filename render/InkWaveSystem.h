#pragma once

#include <cstdint>
#include <string_view>

#include "engine/EventData.h"
#include "engine/ISystem.h"

namespace VLMEngine
{

class GameObject;

// The screen-wide state of the rising ink: its height, the ink shader's clock and the switch that hides
// the shader-drawn ink (Ctrl+'/'). The InkWave component moves the wave, writes its height here every
// frame and draws the ink through DrawInk from its own Draw slot, so the ink takes that object's place
// in the draw order. The state lives for the whole run: the switch survives scene changes.
class InkWaveSystem : public ISystem
{
public:
    InkWaveSystem() : ISystem("InkWaveSystem") {}

    // Starts the clock at the window system's time and subscribes the Ctrl+'/' key for the whole run.
    void Init() override;
    // Advances the clock by the frame time, so the ink stands still while the game is paused.
    void Update(float dt) override;

    // Draws a quad over the whole view of the current camera with the ink program: ink below
    // inkHeight, a fading band above it. Nothing while the ink is hidden or there is no camera.
    // Unless RenderManager::fillOnlyWhatShows is off, only the rows where the ink can show are
    // drawn (none while it is below the view), and those under its lowest surface without blending.
    static void DrawInk();

    // Ctrl+'/' from the keyboard (no other modifier) flips the switch and posts "Ink wave visuals
    // toggled" with true when the ink is now shown, false when it is now hidden.
    static void OnKeyPressed(const EventData& event);

    // The height of the fading band above the surface, in world units.
    static constexpr float fadeHeight = 50.0f;

    // The window rows the ink's quad is drawn in, from the bottom of the viewport: [begin, showEnd)
    // can show ink, [begin, opaqueEnd) are opaque ink. `known` false: the whole quad is drawn.
    struct InkRows
    {
        bool known = false;
        int32_t left = 0;
        int32_t width = 0;
        int32_t begin = 0;
        int32_t showEnd = 0;
        int32_t opaqueEnd = 0;
    };
    static InkRows RowsThatShow();

    // The type name of the component whose Draw slot draws the ink (and nothing else).
    static constexpr std::string_view inkComponentType = "InkWave";
    // Whether drawing `object` draws the ink: it has that component and the ink is not hidden.
    static bool DrawsInk(const GameObject& object);

    // --- Unit data ---------------------------------------------------------------------------------
    inline static bool visualsHidden = false;
    // The world y the wave has reached; written by InkWave every frame.
    inline static float inkHeight = 0.0f;
    // The shader's clock in seconds.
    inline static float time = 0.0f;
};

} // namespace VLMEngine
