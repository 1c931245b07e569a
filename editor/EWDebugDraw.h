#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <imgui.h>

#include "editor/EditorWindow.h"
#include "gameplay/Direction.h"

namespace VLMEngine
{

class GameObject;

// The full-screen overlay of the collision geometry: every scene object's collider edges with an arrow
// for the side each one blocks, coloured by what the object is, and arrows for the velocities of moving
// platforms and of the player. No decoration, no inputs, never brought to the front.
class EWDebugDraw : public EditorWindow
{
public:
    EWDebugDraw() : EditorWindow("Debug Draw") {}

    void Init() override;
    void Draw() override;

    // One stroke of an overlay drawing, in overlay pixels (y down from the top of the window).
    using Stroke = std::pair<ImVec2, ImVec2>;

    // A world point in overlay pixels: through the world-to-screen matrix, then flipped against the
    // framebuffer height (read every frame), so that it lands on the pixel where the game drew that point.
    static ImVec2 OverlayPoint(glm::vec2 world);
    // A world vector in overlay pixels: no translation, and y pointing down the screen.
    static ImVec2 OverlayVector(glm::vec2 world);

    // The shaft from `p` to its tip and the two 16-pixel head strokes; nothing for a zero vector.
    static std::vector<Stroke> ArrowStrokes(ImVec2 p, ImVec2 v);
    // The facing arrow of the edge from `a` to `b`: 32 pixels long, starting 16 pixels off its middle.
    static std::vector<Stroke> EdgeNormalStrokes(ImVec2 a, ImVec2 b, Direction facing);

    static void DrawArrow(ImDrawList* drawList, ImVec2 p, ImVec2 v, ImU32 colour);
    static void DrawEdgeNormal(ImDrawList* drawList, ImVec2 a, ImVec2 b, Direction facing, ImU32 colour);

    // The colour of an object's collider edges: for the player by what it stands on (white in the air
    // while its coyote timer runs), cyan for a solid, grey for anything else.
    static ImU32 EdgeColour(const GameObject& object);

    static constexpr float Thickness = 2.0f;
    static constexpr float VelocityScale = 0.1f;
    static constexpr ImU32 Green = IM_COL32(0, 255, 0, 239);
    static constexpr ImU32 Red = IM_COL32(255, 0, 0, 239);
    static constexpr ImU32 Magenta = IM_COL32(255, 0, 255, 239);
    static constexpr ImU32 White = IM_COL32(255, 255, 255, 239);
    static constexpr ImU32 Cyan = IM_COL32(0, 255, 255, 239);
    static constexpr ImU32 Grey = IM_COL32(95, 95, 95, 239);
    static constexpr ImU32 Orange = IM_COL32(255, 153, 0, 239);
    static constexpr ImU32 Yellow = IM_COL32(255, 255, 0, 239);

    ImVec2 size; // the framebuffer size at Init; later resizes do not change it
    ImGuiWindowFlags windowFlags = 0;

private:
    static void DrawObject(ImDrawList* drawList, GameObject& object);
};

} // namespace VLMEngine
