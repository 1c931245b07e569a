/*
 * Runs the credits' camera travel as a small state machine driven by one timer and two flags. Each
 * update turns the timer into eased progress, first for the pan and then for the zoom, and moves
 * the owner from it. The "Default" camera's offset is then set from the new position, so that step
 * has to stay last. The end of the pan stores the view height the zoom works from, and the end of
 * the zoom posts the event that starts the credits text. Escape is handled separately, through the
 * key event.
 */
#include "gameplay/CreditsCameraMovement.h"

#include <algorithm>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/InputKey.h"
#include "gameplay/EaseInOut.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"

namespace VLMEngine
{

namespace
{
constexpr int32_t kEscape = 256;
constexpr float kMinimumDuration = 0.05f;
// Where the ink goes when the credits are entered straight from a menu: far out of any view.
const glm::vec2 kInkOutOfSight(0.0f, -999999.0f);

// `elapsed` of `length` seconds as a part from 0 to 1. A length of 0 or less is over as soon as it
// begins, instead of dividing by 0.
float Progress(float elapsed, float length)
{
    // Written as a negated test so that a NaN length also takes this branch.
    if (!(length > 0.0f))
        return elapsed >= 0.0f ? 1.0f : 0.0f;
    // A negative elapsed time, as during the wait, gives 0. At or past the end the clamp returns
    // exactly 1, which lets Update compare with == 1.0f.
    return std::clamp(elapsed / length, 0.0f, 1.0f);
}
} // namespace

CreditsCameraMovement::CreditsCameraMovement()
    : MovementBehavior(ComponentTypeName<CreditsCameraMovement>()),
      keyChanged("Input: Key changed", &CreditsCameraMovement::OnKeyChanged, this)
{
}

// The subscription is built with the copy's own `this`, so key events reach the copy and not the
// source. Timer and flags are carried over: a copy made in mid-travel goes on from there.
CreditsCameraMovement::CreditsCameraMovement(const CreditsCameraMovement& other)
    : MovementBehavior(other), startingHeight(other.startingHeight), endingHeight(other.endingHeight),
      waitTime(other.waitTime), duration(other.duration), timeAfterPanning(other.timeAfterPanning),
      zoomTime(other.zoomTime), zoomPosition(other.zoomPosition), zoomScale(other.zoomScale),
      timer(other.timer), savedHeight(other.savedHeight), panDone(other.panDone), zoomDone(other.zoomDone),
      keyChanged("Input: Key changed", &CreditsCameraMovement::OnKeyChanged, this)
{
}

void CreditsCameraMovement::SetDuration(float value)
{
    duration = std::max(value, kMinimumDuration);
}

void CreditsCameraMovement::OnKeyChanged(const EventData& event, CreditsCameraMovement* self)
{
    // The handler is static and gets its object through `self`, which may not be attached to an
    // owner yet.
    if (self->owner == nullptr || self->owner->state != ObjectState::Active)
        return;
    const InputKey* inputPayload = event.Get<InputKey>();
    if (inputPayload == nullptr)
        return;
    const InputKey& input = *inputPayload;
    if (input.key == kEscape && input.device == InputKey::Keyboard && input.mods == 0)
        SceneManager::SetScene("MainMenu", "the credits' Esc");
}

void CreditsCameraMovement::Update(float dt)
{
    if (owner == nullptr)
        return;
    // The first update only picks the starting time; dt counts from the second one on.
    if (timer == -1.0f)
    {
        if (SceneManager::sceneChangeRequested)
        {
            // Sent here by a menu rather than by the end of the level: the whole travel counts as done.
            timer = waitTime + duration + timeAfterPanning + zoomTime;
            if (GameObject* ink = GameObjectManager::FindObject("InkWave"))
                ink->SetPosition(kInkOutOfSight);
        }
        else
            timer = 0.0f;
    }
    else
        timer += dt;

    Camera* camera = CameraSystem::GetCamera("Default");
    // Seconds since the pan began, negative while waiting: with a wait of 2, a timer of 1.5 gives
    // -0.5 and the object stays at the starting height.
    const float t = timer - waitTime;

    if (!panDone)
    {
        const float p = Progress(t, duration);
        if (p == 1.0f)
        {
            // Taken once, before the zoom changes the height. The zoom computes from this fixed
            // value, so its scaling does not compound from frame to frame.
            if (camera != nullptr)
                savedHeight = camera->height;
            panDone = true;
        }
        owner->SetPosition(owner->position.x,
                           startingHeight + (endingHeight - startingHeight) * EaseInOut(p));
    }
    else if (!zoomDone)
    {
        // The zoom starts in the frame after the pan has ended.
        const float z = Progress(t - duration - timeAfterPanning, zoomTime);
        const float e = EaseInOut(z);
        // The x glide starts from 0, so it joins the pan smoothly when the object pans at x = 0.
        owner->SetPosition(zoomPosition.x * e, endingHeight + (zoomPosition.y - endingHeight) * e);
        // With a saved height of 1000, a scale of 0.6 and e at 0.5, the height is 1000 + (600 -
        // 1000) * 0.5 = 800.
        if (camera != nullptr)
            camera->height = savedHeight + (savedHeight * zoomScale - savedHeight) * e;
        if (z == 1.0f)
        {
            // With both flags set neither branch runs again, so the event is posted once and the
            // object is no longer moved here.
            zoomDone = true;
            Events::DispatchEvent(Events::FoldName("Reached end of credits"), EventData{});
        }
    }

    if (camera != nullptr)
    {
        const glm::vec2 followed =
            camera->target != nullptr ? camera->target->position : glm::vec2(0.0f, 0.0f);
        // Subtracting the target's position makes target plus offset equal this object's position,
        // wherever the target moves.
        camera->offset = owner->position - followed;
    }
}

const MemberList& CreditsCameraMovement::GetMembers()
{
    using C = CreditsCameraMovement;
    // Built on the first call and shared by all instances; the members are static too, so the
    // pointers in the list stay valid.
    static const MemberList list = []
    {
        static NeoMember start("Starting Height", &C::GetStartingHeight, &C::SetStartingHeight);
        static NeoMember end("Ending Height", &C::GetEndingHeight, &C::SetEndingHeight);
        static NeoMember wait("Wait Time", &C::GetWaitTime, &C::SetWaitTime);
        static NeoMember pan("Duration", &C::GetDuration, &C::SetDuration);
        static NeoMember pause("Time after panning to zoom", &C::GetTimeAfterPanning,
                               &C::SetTimeAfterPanning);
        static NeoMember zoom("Zoom Time", &C::GetZoomTime, &C::SetZoomTime);
        static NeoMember position("Position to zoom to", &C::GetZoomPosition, &C::SetZoomPosition);
        static NeoMember scale("Relative scale to zoom to", &C::GetZoomScale, &C::SetZoomScale);
        return MemberList{&start, &end, &wait, &pan, &pause, &zoom, &position, &scale};
    }();
    return list;
}

} // namespace VLMEngine
