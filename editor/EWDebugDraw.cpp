#include "editor/EWDebugDraw.h"

#include <cmath>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/Graphics.h"
#include "gameplay/Collider.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/MovementBehavior.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerStandable.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine
{

namespace
{

constexpr float HeadLength = 16.0f;
constexpr float NormalOffset = 16.0f;
constexpr float NormalLength = 32.0f;
// Measured from the shaft's direction, so each head stroke runs back from the tip at 45 degrees to
// the shaft.
constexpr float HeadAngle = 2.35619449f; // 135 degrees

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) turned by 90 degrees
// becomes (0, 1), which points down.
ImVec2 Rotate(ImVec2 v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return ImVec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

void DrawStrokes(ImDrawList* drawList, const std::vector<EWDebugDraw::Stroke>& strokes, ImU32 colour)
{
    for (const EWDebugDraw::Stroke& stroke : strokes)
        drawList->AddLine(stroke.first, stroke.second, colour, EWDebugDraw::Thickness);
}

// Whether the player's standing segment is an upward-facing edge of its surface's collider. An index
// out of the surface's list (its collider switched off, removed or rebuilt with fewer edges) is not.
bool StandsOnUpwardEdge(const Player& player)
{
    // The caller must have checked that standingSurface is not null, as EdgeColour does.
    const GameObject* surface = player.standingSurface->GetOwner();
    Collider* collider = surface != nullptr ? surface->GetComponent<Collider>() : nullptr;
    if (collider == nullptr)
        return false;
    const std::vector<ColliderSegment>& segments = collider->GetWorldSegments();
    const int32_t index = player.standingSegment;
    // The index was stored earlier and the list may have changed since, so it is checked against
    // the current size: index 4 in a list of 4 is refused.
    if (index < 0 || static_cast<size_t>(index) >= segments.size())
        return false;
    return segments[static_cast<size_t>(index)].facing == Direction::Up;
}

} // namespace

void EWDebugDraw::Init()
{
    size = ImVec2(static_cast<float>(Graphics::width), static_cast<float>(Graphics::height));
    windowFlags |=
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBringToFrontOnFocus;
    open = false;
}

ImVec2 EWDebugDraw::OverlayPoint(glm::vec2 world)
{
    const glm::vec4 s = WorldToScreenMatrix * glm::vec4(world.x, world.y, 0.0f, 1.0f);
    // The game's picture fills the whole window, under the menu bar too, so the overlay is not shifted
    // for the bar: a line lies on the pixels of what it outlines.
    return ImVec2(s.x, static_cast<float>(Graphics::height) - s.y);
}

ImVec2 EWDebugDraw::OverlayVector(glm::vec2 world)
{
    // The w of 0 drops the translation, since a direction has no place. World y is negated here
    // because there is no height to flip against: at a scale of 1, (0, 10) becomes (0, -10),
    // upwards on screen.
    const glm::vec4 s = WorldToScreenMatrix * glm::vec4(world.x, -world.y, 0.0f, 0.0f);
    return ImVec2(s.x, s.y);
}

std::vector<EWDebugDraw::Stroke> EWDebugDraw::ArrowStrokes(ImVec2 p, ImVec2 v)
{
    std::vector<Stroke> strokes;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negated comparison so that NaN is caught as well as zero. Without this the
    // division below would spread bad coordinates into the draw list.
    if (!(length > 0.0f) || !std::isfinite(length))
        return strokes;
    const ImVec2 tip(p.x + v.x, p.y + v.y);
    strokes.emplace_back(p, tip);
    const ImVec2 unit(v.x / length, v.y / length);
    for (float angle : {HeadAngle, -HeadAngle})
    {
        // For v = (10, 0) the first head direction is about (-0.71, 0.71), which puts the stroke's
        // end about 11.3 pixels behind the tip and 11.3 below it.
        const ImVec2 head = Rotate(unit, angle);
        strokes.emplace_back(tip, ImVec2(tip.x + head.x * HeadLength, tip.y + head.y * HeadLength));
    }
    return strokes;
}

std::vector<EWDebugDraw::Stroke> EWDebugDraw::EdgeNormalStrokes(ImVec2 a, ImVec2 b, Direction facing)
{
    const glm::vec2 n = DirectionToVector(facing);
    // Only y changes sign, from world up to overlay down. For an edge from (100, 200) to (140,
    // 200) with a world normal of (0, 1), the arrow starts at (120, 184) and ends at (120, 152).
    const ImVec2 normal(n.x, -n.y);
    const ImVec2 start((a.x + b.x) * 0.5f + normal.x * NormalOffset,
                       (a.y + b.y) * 0.5f + normal.y * NormalOffset);
    return ArrowStrokes(start, ImVec2(normal.x * NormalLength, normal.y * NormalLength));
}

void EWDebugDraw::DrawArrow(ImDrawList* drawList, ImVec2 p, ImVec2 v, ImU32 colour)
{
    DrawStrokes(drawList, ArrowStrokes(p, v), colour);
}

void EWDebugDraw::DrawEdgeNormal(ImDrawList* drawList, ImVec2 a, ImVec2 b, Direction facing, ImU32 colour)
{
    DrawStrokes(drawList, EdgeNormalStrokes(a, b, facing), colour);
}

ImU32 EWDebugDraw::EdgeColour(const GameObject& object)
{
    // Tested before Solid, so an object with both components gets the player's colours.
    if (const Player* player = object.GetComponent<Player>())
    {
        // The player refills its coyote timer on every frame it stands, so the timer marks the time
        // after leaving a surface only while the player stands on nothing.
        if (player->standingSurface == nullptr)
            return player->coyoteTimer != 0.0f ? White : Green;
        // Magenta covers side and downward edges as well as an index that no longer fits the list.
        return StandsOnUpwardEdge(*player) ? Red : Magenta;
    }
    return object.GetComponent<Solid>() != nullptr ? Cyan : Grey;
}

void EWDebugDraw::DrawObject(ImDrawList* drawList, GameObject& object)
{
    Collider* collider = object.GetComponent<Collider>();
    // Leaves before the velocity arrows too, so an object without a collider draws nothing at all.
    if (collider == nullptr)
        return;

    const ImU32 colour = EdgeColour(object);
    // A copy: working out the colour may rebuild another collider's list, never this one's, but the
    // drawing must not depend on that.
    const std::vector<ColliderSegment> segments = collider->GetWorldSegments();
    for (const ColliderSegment& segment : segments)
    {
        const ImVec2 a = OverlayPoint(segment.start);
        // A segment stores its edge as an offset from the start, not as a second point.
        const ImVec2 b = OverlayPoint(segment.start + segment.edge);
        drawList->AddLine(a, b, colour, Thickness);
        DrawEdgeNormal(drawList, a, b, segment.facing, colour);
    }

    if (const MovementBehavior* mover = object.GetComponent<MovementBehavior>())
    {
        // Starts at zero, for which ArrowStrokes returns no strokes.
        glm::vec2 velocity(0.0f, 0.0f);
        mover->GetVelocity(velocity);
        // Scaled down to keep arrows short: a velocity of 300 is drawn as 30 world units.
        DrawArrow(drawList, OverlayPoint(object.position), OverlayVector(velocity * VelocityScale), Orange);
    }
    if (const Player* player = object.GetComponent<Player>())
        DrawArrow(drawList, OverlayPoint(object.position), OverlayVector(player->velocity * VelocityScale),
                  Yellow);
}

void EWDebugDraw::Draw()
{
    if (!open)
        return;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    if (ImGui::Begin(title.c_str(), &open, windowFlags))
    {
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        for (const auto& entry : GameObjectManager::sceneObjects)
            DrawObject(drawList, *entry.second);
    }
    // Dear ImGui needs End after every Begin, even when Begin returned false.
    ImGui::End();
}

} // namespace VLMEngine
