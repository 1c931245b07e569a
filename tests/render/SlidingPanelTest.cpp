// A menu panel that slides on its event: a GUI object with a TriggerMovement, drawn on the target
// before, during and after its move, moved by its position or by its Transform's offset.

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "engine/Events.h"
#include "gameplay/TriggerMovement.h"
#include "objects/Transform.h"

namespace VLMEngine::Testing
{

namespace
{
struct SlideCase
{
    const char* name;
    bool usesOffset;
};

class SlidingPanel : public SpriteSceneTest, public testing::WithParamInterface<SlideCase>
{
protected:
    void SetUp() override
    {
        events.Init();
        SpriteSceneTest::SetUp();
    }
    void TearDown() override
    {
        SpriteSceneTest::TearDown();
        events.Shutdown();
    }
    Events events;
};

TEST_P(SlidingPanel, SlidesAcrossTheWindowOnItsEventAndBackOnTheNext)
{
    const bool usesOffset = GetParam().usesOffset;
    // A red panel a quarter of the window wide, left of the centre, slid to the right of it.
    GameObject* panel = Make({0.0f, 0.0f}, {1.0f, 1.0f}, "red", 1);
    Transform* transform = panel->GetComponent<Transform>();
    transform->SetIsGuiObject(true);
    transform->SetScale({0.25f, 0.5f});
    if (usesOffset)
        transform->SetOffset({-0.25f, 0.0f});
    else
        panel->SetPosition(-0.25f, 0.0f);
    auto* mover = new TriggerMovement();
    mover->SetEventToRespondTo("Open Panel");
    mover->SetMoveTime(1.0f);
    mover->SetEndPosition({0.25f, 0.0f});
    mover->SetUsesOffset(usesOffset);
    panel->AddComponent(mover);

    auto run = [&](int frames)
    {
        for (int i = 0; i < frames; ++i)
            panel->Update(1.0f / 64.0f);
        DrawFrame();
    };
    auto post = []
    {
        int payload = 0;
        Events::TriggerEvent("Open Panel", payload);
    };

    run(10);
    EXPECT_EQ(ColourName(GuiPixel({-0.25f, 0.0f})), "red");
    EXPECT_EQ(ColourName(GuiPixel({0.25f, 0.0f})), "black");

    post();
    run(32); // half way: over the centre
    EXPECT_EQ(ColourName(GuiPixel({0.0f, 0.0f})), "red");
    EXPECT_EQ(ColourName(GuiPixel({-0.25f, 0.0f})), "black");
    EXPECT_EQ(ColourName(GuiPixel({0.25f, 0.0f})), "black");

    run(32);
    EXPECT_EQ(ColourName(GuiPixel({-0.25f, 0.0f})), "black");
    EXPECT_EQ(ColourName(GuiPixel({0.25f, 0.0f})), "red");
    EXPECT_TRUE(mover->GetIsInTheOutPosition());

    post();
    run(64);
    EXPECT_EQ(ColourName(GuiPixel({-0.25f, 0.0f})), "red");
    EXPECT_EQ(ColourName(GuiPixel({0.25f, 0.0f})), "black");
    EXPECT_FALSE(mover->GetIsInTheOutPosition());
    EXPECT_EQ(usesOffset ? panel->position : transform->offset, glm::vec2(0.0f, 0.0f));
}

const SlideCase kSlides[] = {{"ByPosition", false}, {"ByOffset", true}};
INSTANTIATE_TEST_SUITE_P(Panel, SlidingPanel, testing::ValuesIn(kSlides),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });
} // namespace

} // namespace VLMEngine::Testing
