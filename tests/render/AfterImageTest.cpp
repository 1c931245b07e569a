// After-images: when an AfterImage takes its snapshots, what they hold, how AfterImageManager ages
// and drops them, and what its draw shows.

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "objects/Transform.h"
#include "render/AfterImage.h"
#include "render/AfterImageManager.h"

namespace VLMEngine::Testing
{

// Drives AfterImage and AfterImageManager by hand, without a running game loop: a test calls
// Update on the component to take snapshots, Update on the manager to age them and Draw to show
// them. The two sides meet in the static list AfterImageManager::snapshots, and
// AfterImage::enabled is static as well, so SetUp empties the one and sets the other before each
// test. Where a test wants a snapshot from every update, it sets the period to 0.
class AfterImageTest : public SpriteSceneTest
{
protected:
    void SetUp() override
    {
        SpriteSceneTest::SetUp();
        // A failed ASSERT in the base's SetUp only returns from that function, so without this
        // check the lines below would run on a scene that was never set up.
        if (HasFatalFailure())
            return;
        Program(ShaderId::AfterImage);
        AfterImageManager::snapshots.clear(); // what earlier suites of the process may have left
        manager.Init();
        AfterImage::enabled = true;
    }
    void TearDown() override
    {
        manager.Shutdown();
        // The flag is static and one test switches it off; left that way it would reach tests that
        // run later in the process.
        AfterImage::enabled = true;
        SpriteSceneTest::TearDown();
    }

    // A red 8 x 8 object at `position` with an AfterImage.
    AfterImage* MakeTrail(glm::vec2 position = {0.0f, 0.0f})
    {
        GameObject* object = Make(position, {8.0f, 8.0f}, "red");
        auto* afterImage = new AfterImage();
        // Attaching also sets the static AfterImage::enabled to true, so a test that wants trails
        // off has to clear the flag after its last MakeTrail.
        object->AddComponent(afterImage);
        return afterImage;
    }

    static size_t Count()
    {
        return static_cast<size_t>(
            std::distance(AfterImageManager::snapshots.begin(), AfterImageManager::snapshots.end()));
    }

    static void ClearTarget()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    AfterImageManager manager;
};

TEST_F(AfterImageTest, SnapshotsFollowThePeriodWithTheRemainderCarriedOver)
{
    struct Case
    {
        const char* name;
        float period;
        float dt;
        int updates;
        size_t snapshots;
        float timer;
    };
    // The timer sums dt, and a snapshot takes one period off it. At 0.016 the 7th update brings
    // 0.112 and leaves 0.012; six more bring 0.108, so the 13th takes the second snapshot and
    // leaves 0.008. The frame of 1.0 would leave 0.9 but is cut to 0.1.
    const Case cases[] = {
        {"the first in the 7th update", 0.1f, 0.016f, 7, 1, 0.012f},
        {"not yet in the 6th", 0.1f, 0.016f, 6, 0, 0.096f},
        {"the second in the 13th", 0.1f, 0.016f, 13, 2, 0.008f},
        {"a period below 0 is 0: every update", -1.0f, 0.016f, 5, 5, 0.0f},
        // A long frame leaves one period at most: no burst of catching up afterwards.
        {"after a frame of ten periods", 0.1f, 1.0f, 1, 1, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AfterImage* afterImage = MakeTrail();
        afterImage->SetPeriod(c.period);
        for (int i = 0; i < c.updates; ++i)
            afterImage->Update(c.dt);
        EXPECT_EQ(Count(), c.snapshots);
        EXPECT_NEAR(afterImage->timer, c.timer, 1e-5f);
        // Each case makes its own object but shares the list, so the next count has to start from
        // none.
        AfterImageManager::snapshots.clear();
    }
}

TEST_F(AfterImageTest, ASnapshotHoldsHowTheSpriteIsDrawnNow)
{
    AfterImage* afterImage = MakeTrail({5.0f, 6.0f});
    GameObject* object = afterImage->GetOwner();
    Sprite* sprite = object->GetComponent<Sprite>();
    sprite->alpha = 0.5f;
    sprite->flipX = true;
    sprite->frame = 0;
    afterImage->alpha = 0.6f;
    afterImage->lifetime = 1.5f;
    afterImage->SetPeriod(0.0f);
    afterImage->Update(0.016f);
    ASSERT_EQ(Count(), 1u);
    const AfterImageSnapshot& snapshot = AfterImageManager::snapshots.front();
    // The sprite's 0.5 times the AfterImage's 0.6.
    EXPECT_FLOAT_EQ(snapshot.alpha, 0.3f);
    EXPECT_TRUE(snapshot.flipX);
    EXPECT_FALSE(snapshot.flipY);
    EXPECT_EQ(snapshot.sheet, sprite->source);
    EXPECT_EQ(snapshot.lifetime, 1.5f);
    EXPECT_EQ(snapshot.age, 0.0f);
    // The matrix of the Transform, worked out again first since the position moved it.
    EXPECT_EQ(snapshot.transform, object->GetComponent<Transform>()->matrix);
    // glm matrices are indexed by column, so 3 picks the translation.
    EXPECT_EQ(snapshot.transform[3], glm::vec4(5.0f, 6.0f, 0.0f, 1.0f));
}

TEST_F(AfterImageTest, NoSnapshotWhileInactiveDisabledOrWithoutASprite)
{
    AfterImage* afterImage = MakeTrail();
    afterImage->SetPeriod(0.0f);

    afterImage->active = false;
    afterImage->Update(0.5f);
    EXPECT_EQ(afterImage->timer, 0.0f) << "the timer stands while inactive";
    afterImage->active = true;

    AfterImage::enabled = false;
    afterImage->Update(0.016f);
    // Covers both updates so far, the inactive one and the disabled one.
    EXPECT_EQ(Count(), 0u);
    // A newly attached AfterImage switches trails on again.
    MakeTrail();
    EXPECT_TRUE(AfterImage::enabled);
    afterImage->Update(0.016f);
    EXPECT_EQ(Count(), 1u);

    GameObject* bare = MakeEmpty();
    bare->AddComponent(new Transform());
    auto* spriteless = new AfterImage();
    bare->AddComponent(spriteless);
    spriteless->SetPeriod(0.0f);
    spriteless->Update(0.016f);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(AfterImageTest, SnapshotsAgeAndGoInTheUpdateTheirAgeReachesTheirLifetime)
{
    AfterImage* afterImage = MakeTrail();
    afterImage->SetPeriod(0.0f);
    afterImage->lifetime = 2.0f;
    afterImage->Update(0.016f);
    // The first snapshot keeps the 2.0 it was taken with; the change reaches only the second.
    afterImage->lifetime = 4.0f;
    afterImage->Update(0.016f);
    // Halves are exact in binary, so ages can be compared with EXPECT_EQ. Three updates give 1.5;
    // the fourth gives 2.0, which equals the first lifetime and is already enough to drop that
    // snapshot.
    for (int i = 0; i < 3; ++i)
        manager.Update(0.5f);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(AfterImageManager::snapshots.front().age, 1.5f);
    manager.Update(0.5f);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(AfterImageManager::snapshots.front().lifetime, 4.0f);
    // Paused: no ageing.
    manager.Update(0.0f);
    EXPECT_EQ(AfterImageManager::snapshots.front().age, 2.0f);
}

TEST_F(AfterImageTest, TheDrawShowsTheSnapshotWhereTheSpriteWasAndFadesItWithAge)
{
    AfterImage* afterImage = MakeTrail({-10.0f, 0.0f});
    afterImage->SetPeriod(0.0f);
    afterImage->Update(0.016f);
    // The object moves on and is not drawn: only its after-image is.
    afterImage->GetOwner()->SetPosition({20.0f, 0.0f});
    ClearTarget();
    manager.Draw();
    EXPECT_TRUE(ColourNear(WorldPixel({-10.0f, 0.0f}), red));
    EXPECT_TRUE(ColourNear(WorldPixel({20.0f, 0.0f}), black));

    // Near the end of its life it is almost gone.
    manager.Update(1.9f);
    // Without a fresh clear the strong red of the first draw would still be in the target and hide
    // the fading.
    ClearTarget();
    manager.Draw();
    EXPECT_LT(WorldPixel({-10.0f, 0.0f}).r, 40);
}

} // namespace VLMEngine::Testing
