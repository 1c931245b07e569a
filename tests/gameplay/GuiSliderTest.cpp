#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "engine/Events.h"
#include "engine/InputKey.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "gameplay/GuiSlider.h"
#include "gameplay/GuiSliderMovedData.h"
#include "gameplay/SoundSlider.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace VLMEngine;
using GuiTest::GuiSpace;

namespace
{

// Counts the settings saves: every save asks the window whether it is full screen, once.
struct SaveCounter
{
    inline static int saves = 0;
    static bool GetFullscreen()
    {
        ++saves;
        return false;
    }
};

// A slider track in GUI space at (0, 0.2) through its offset (0.1, 0.2), and its knob, a GUI child that
// slides from GUI x 0 to 0.2 and sets the volume of the effects bus; on the real (silent) sound layer.
class GuiSliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<Testing::EngineHarness>();
        engine->AddSilentSound();
        space = std::make_unique<GuiSpace>();
        savedTarget = GetSettingsTarget();
        GetSettingsTarget().getFullscreen = &SaveCounter::GetFullscreen;
        SaveCounter::saves = 0;

        track.reset(new GameObject(ObjectState::Active));
        auto* trackTransform = new Transform();
        track->AddComponent(trackTransform);
        trackTransform->SetIsGuiObject(true);
        trackTransform->SetOffset({0.1f, 0.2f});

        knob = new GameObject(ObjectState::Active);
        knob->id = 7;
        auto* knobTransform = new Transform();
        knob->AddComponent(knobTransform);
        knobTransform->SetIsGuiObject(true);
        knobTransform->SetScale({0.02f, 0.04f});
        knobTransform->SetOffset({0.1f, 0.0f}); // at "Max X", as the scenes place knobs
        slider = new GuiSlider();
        slider->minX = 0.0f;
        slider->maxX = 0.2f;
        slider->radius = 30.0f;
        knob->AddComponent(slider);
        sound = new SoundSlider();
        sound->bus = "SFX";
        knob->AddComponent(sound);
        trackTransform->AddChild(knob);
    }
    void TearDown() override
    {
        track.reset();
        GetSettingsTarget() = savedTarget;
        space.reset();
        engine.reset();
    }

    void Button(bool press, uint8_t mods = 0)
    {
        InputKey key;
        key.key = 0;
        key.device = InputKey::Mouse;
        key.mods = mods;
        key.pressed = press ? 1 : 0;
        Events::TriggerEvent("Input: Key Changed", key);
    }
    void Frame() { track->Update(0.016f); }
    // The knob's x in GUI space, as drawn.
    float KnobX()
    {
        Transform* transform = knob->GetComponent<Transform>();
        transform->RecalculateMatrix();
        return transform->matrix[3].x;
    }

    std::unique_ptr<Testing::EngineHarness> engine;
    std::unique_ptr<GuiSpace> space;
    SettingsTarget savedTarget{};
    std::unique_ptr<GameObject> track;
    GameObject* knob = nullptr;
    GuiSlider* slider = nullptr;
    SoundSlider* sound = nullptr;
};

} // namespace

TEST_F(GuiSliderTest, TheKnobStartsAtTheSavedVolumeAndADragSetsTheBusBothWays)
{
    ASSERT_EQ(Sound::SetBusVolume("SFX", 0.25f), 0);
    Frame();
    EXPECT_NEAR(KnobX(), 0.05f, 1e-6f) << "a quarter of the way along";

    // A press beside the knob does not grab it; one on it does.
    GuiSpace::PointAtGui({0.15f, 0.2f});
    Button(true);
    EXPECT_FALSE(slider->dragging);
    Button(false);
    GuiSpace::PointAtGui({0.055f, 0.205f});
    Button(true);
    EXPECT_TRUE(slider->dragging);

    struct Step
    {
        float cursorX; // GUI
        float knobX, volume;
    };
    for (const Step& step : {Step{0.15f, 0.15f, 0.75f}, Step{0.45f, 0.2f, 1.0f}, Step{-0.3f, 0.0f, 0.0f},
                             Step{0.1f, 0.1f, 0.5f}})
    {
        SCOPED_TRACE(step.cursorX);
        GuiSpace::PointAtGui({step.cursorX, 0.3f});
        Frame();
        EXPECT_NEAR(KnobX(), step.knobX, 1e-5f);
        EXPECT_NEAR(Sound::GetBusVolume("SFX"), step.volume, 1e-5f);
    }
    EXPECT_EQ(SaveCounter::saves, 0) << "the settings wait for the end of the drag";

    // Released anywhere, with Shift held even, the knob stays and the settings are saved once.
    GuiSpace::PointAtGui({0.4f, -0.3f});
    Button(false, 1);
    EXPECT_FALSE(slider->dragging);
    Frame();
    Frame();
    EXPECT_NEAR(KnobX(), 0.1f, 1e-5f);
    EXPECT_NEAR(Sound::GetBusVolume("SFX"), 0.5f, 1e-5f);
    EXPECT_EQ(SaveCounter::saves, 1);
}

TEST_F(GuiSliderTest, ClicksWithModifiersOrOnASwitchedOffKnobDoNotGrab)
{
    Frame();
    GuiSpace::PointAtGui({0.2f, 0.2f}); // on the knob, at full volume
    Button(true, 2);
    EXPECT_FALSE(slider->dragging);
    knob->SetState(ObjectState::Inactive);
    Button(true);
    EXPECT_FALSE(slider->dragging);
    knob->SetState(ObjectState::Active);
    Button(true);
    EXPECT_TRUE(slider->dragging);
}

TEST_F(GuiSliderTest, ASliderWithoutARangeLeavesTheBusAlone)
{
    Frame();
    slider->minX = slider->maxX = 0.2f;
    GuiSpace::PointAtGui({0.2f, 0.2f});
    Button(true);
    ASSERT_TRUE(slider->dragging);
    Frame();
    Button(false);
    Frame();
    const float volume = Sound::GetBusVolume("SFX");
    EXPECT_FALSE(std::isnan(volume));
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(SaveCounter::saves, 0);
}

TEST_F(GuiSliderTest, OnlyTheKnobThatMovedSetsItsBus)
{
    Frame();
    GuiSliderMovedData other{knob->id + 1, -0.1f, 0.0f};
    Events::TriggerEvent("Gui Slider Moved", other);
    EXPECT_EQ(Sound::GetBusVolume("SFX"), 1.0f);

    // A slider that goes away in the middle of a drag still keeps what it set.
    GuiSpace::PointAtGui({0.2f, 0.2f});
    Button(true);
    GuiSpace::PointAtGui({0.05f, 0.2f});
    Frame();
    EXPECT_EQ(SaveCounter::saves, 0);
    track.reset();
    EXPECT_EQ(SaveCounter::saves, 1);
}

TEST_F(GuiSliderTest, KnobsThatShareAnIdEachSetOnlyTheirOwnBus)
{
    // Knobs below a child are not numbered: two sliders in one panel both carry id 0.
    GameObject* other = knob->CloneAs(ObjectState::Active);
    other->GetComponent<SoundSlider>()->bus = "Music";
    other->GetComponent<Transform>()->SetOffset({0.1f, -0.2f});
    track->GetComponent<Transform>()->AddChild(other);
    knob->id = other->id = 0;
    ASSERT_EQ(Sound::SetBusVolume("Music", 1.0f), 0);
    Frame();

    GuiSpace::PointAtGui({0.2f, 0.2f});
    Button(true);
    GuiSpace::PointAtGui({0.05f, 0.2f});
    Frame();
    Frame();
    Button(false);
    Frame();
    EXPECT_NEAR(Sound::GetBusVolume("SFX"), 0.25f, 1e-5f);
    EXPECT_EQ(Sound::GetBusVolume("Music"), 1.0f);
    EXPECT_EQ(SaveCounter::saves, 1);
}
