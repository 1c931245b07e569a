#pragma once

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "gameplay/MovementBehavior.h"

namespace VLMEngine
{

// The camera travel of the credits: its object waits, pans down from "Starting Height" to "Ending
// Height", pauses, then glides to "Position to zoom to" while the "Default" camera's view closes in,
// and posts "Reached end of credits". Every frame the camera is centred on this object. Coming in
// through a scene request that nobody cleared (a menu button) skips the travel. Escape leaves for
// "MainMenu" at any time.
class CreditsCameraMovement : public MovementBehavior
{
public:
    // Subscribes to "Input: Key changed".
    CreditsCameraMovement();
    // A copy of every member and field, subscribed to the same event.
    CreditsCameraMovement(const CreditsCameraMovement& other);

    CreditsCameraMovement* Clone() const override { return new CreditsCameraMovement(*this); }

    void Update(float dt) override;
    // The camera object reports no velocity of its own.
    void GetVelocity(glm::vec2& velocity) const override { velocity = glm::vec2(0.0f, 0.0f); }
    // "Starting Height", "Ending Height", "Wait Time", "Duration", "Time after panning to zoom",
    // "Zoom Time", "Position to zoom to", "Relative scale to zoom to".
    const MemberList& GetMembers() override;

    // "Input: Key changed" while the owner is active: Escape without modifiers asks for "MainMenu".
    static void OnKeyChanged(const EventData& event, CreditsCameraMovement* self);

    // -- Member access ----------------------------------------------------------------------------

    float GetStartingHeight() const { return startingHeight; }
    void SetStartingHeight(float value) { startingHeight = value; }
    float GetEndingHeight() const { return endingHeight; }
    void SetEndingHeight(float value) { endingHeight = value; }
    float GetWaitTime() const { return waitTime; }
    void SetWaitTime(float value) { waitTime = value; }
    float GetDuration() const { return duration; }
    // Raised to at least 0.05.
    void SetDuration(float value);
    float GetTimeAfterPanning() const { return timeAfterPanning; }
    void SetTimeAfterPanning(float value) { timeAfterPanning = value; }
    float GetZoomTime() const { return zoomTime; }
    void SetZoomTime(float value) { zoomTime = value; }
    glm::vec2 GetZoomPosition() const { return zoomPosition; }
    void SetZoomPosition(glm::vec2 value) { zoomPosition = value; }
    float GetZoomScale() const { return zoomScale; }
    void SetZoomScale(float value) { zoomScale = value; }

    // -- Data -------------------------------------------------------------------------------------

    float startingHeight = 0.0f;
    float endingHeight = -17700.0f;
    float waitTime = 0.0f;  // seconds before the pan
    float duration = 30.0f; // seconds of the pan
    float timeAfterPanning = 0.5f;
    float zoomTime = 0.5f; // 0 or less finishes the zoom at once
    glm::vec2 zoomPosition{100.0f, -17700.0f};
    float zoomScale = 0.6f; // applied to the view height by the zoom

    float timer = -1.0f;      // -1 until the first update
    float savedHeight = 0.0f; // the view height when the pan ended
    bool panDone = false;
    bool zoomDone = false;

private:
    EventSubscription keyChanged;
};

} // namespace VLMEngine
