// The member editing widgets, driven through a headless Dear ImGui context: the mouse and the keyboard are
// fed through its IO and each widget is found where it was laid out in the previous frame.

#include <bit>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "data/EditValue.h"
#include "data/NeoMember.h"
#include "engine/EngineState.h"

using namespace VLMEngine;

namespace
{

const ImVec2 Away(-FLT_MAX, -FLT_MAX); // no mouse

// Runs one widget frame after frame and remembers where it was drawn.
class MemberEditTest : public testing::Test
{
protected:
    void TearDown() override { EngineState::editorOwnsInput = false; }

    // One frame with the mouse at `mouse`, the left button `down`; true when the widget reported a change.
    bool Frame(ImVec2 mouse = Away, bool down = false)
    {
        ImGuiIO& io = imgui.IO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        bool changed = false;
        imgui.Frame(
            [&]
            {
                imgui.InWindow(
                    [&]
                    {
                        changed = widget();
                        min = ImGui::GetItemRectMin();
                        max = ImGui::GetItemRectMax();
                        frameHeight = ImGui::GetFrameHeight();
                        spacing = ImGui::GetStyle().ItemInnerSpacing.x;
                    });
                if (after)
                    after();
            });
        return changed;
    }

    // A press and release at `point`, the mouse coming from elsewhere; true when any frame reported a change.
    bool Click(ImVec2 point)
    {
        bool changed = Frame(point, false);
        changed |= Frame(point, true);
        changed |= Frame(point, false);
        return changed;
    }

    // Presses at `from`, moves `dx` pixels to the right, releases.
    bool Drag(ImVec2 from, float dx)
    {
        const ImVec2 to(from.x + dx, from.y);
        bool changed = Frame(from, false);
        changed |= Frame(from, true);
        changed |= Frame(to, true);
        changed |= Frame(to, false);
        return changed;
    }

    // Characters typed in one frame, then a frame with the given key held (0 for none).
    bool Type(const char* text, int key = 0)
    {
        const ImVec2 mouse = imgui.IO().MousePos;
        for (const char* c = text; *c; ++c)
            imgui.IO().AddInputCharacter(static_cast<unsigned char>(*c));
        bool changed = Frame(mouse);
        if (key)
        {
            imgui.Press(key);
            changed |= Frame(mouse);
            imgui.Release(key);
            changed |= Frame(mouse);
        }
        return changed;
    }

    // Component i of a widget of n equal components laid out in one row (the last may be wider).
    ImVec2 Component(int i, int n, float reservedRight = 0.0f) const
    {
        const float full = max.x - min.x - reservedRight;
        const float one = static_cast<int>((full - spacing * (n - 1)) / n);
        return ImVec2(min.x + i * (one + spacing) + one / 2, (min.y + max.y) / 2);
    }
    ImVec2 LeftEnd() const { return ImVec2(min.x + 2, (min.y + max.y) / 2); }
    ImVec2 RightEnd() const { return ImVec2(max.x - 2, (min.y + max.y) / 2); }
    // The "+" and "-" buttons at the right end of an input box (the last component's, for several).
    ImVec2 PlusButton() const { return ImVec2(max.x - frameHeight / 2, (min.y + max.y) / 2); }
    ImVec2 MinusButton() const
    {
        return ImVec2(max.x - frameHeight - spacing - frameHeight / 2, (min.y + max.y) / 2);
    }

    HeadlessImGui imgui;
    std::function<bool()> widget;
    std::function<void()> after; // drawn after the widget's window in the same frame, when set
    ImVec2 min, max;
    float frameHeight = 0, spacing = 0;
};

EditSettings Settings(float step, float minimum, int32_t flags)
{
    return EditSettings{step, minimum, flags};
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------------------

TEST_F(MemberEditTest, SlidersRunFromTheMinimumToTheStep)
{
    float f = 0.5f;
    int i = 5;
    unsigned int u = 5;
    struct Case
    {
        const char* what;
        std::function<bool()> draw;
        std::function<double()> value;
        double left, right;
    } cases[] = {
        {"float 0..1", [&] { return EditValue("##f", f, Settings(1, 0, EditFlags::Slider)); },
         [&] { return f; }, 0, 1},
        {"Drag and Slider: a slider",
         [&] { return EditValue("##f", f, Settings(1, 0, EditFlags::Slider | EditFlags::Drag)); },
         [&] { return f; }, 0, 1},
        {"int 2.7..10 is 2..10", [&] { return EditValue("##i", i, Settings(10, 2.7f, EditFlags::Slider)); },
         [&] { return i; }, 2, 10},
        {"int -3.5..-1.5 is -3..-1",
         [&] { return EditValue("##i", i, Settings(-1.5f, -3.5f, EditFlags::Slider)); }, [&] { return i; },
         -3, -1},
        // A negative limit has no unsigned form: it is held at 0 rather than wrapped around.
        {"unsigned -1..10 is 0..10", [&] { return EditValue("##u", u, Settings(10, -1, EditFlags::Slider)); },
         [&] { return u; }, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        widget = c.draw;
        EXPECT_FALSE(Frame());
        EXPECT_TRUE(Click(RightEnd()));
        EXPECT_EQ(c.value(), c.right);
        EXPECT_TRUE(Click(LeftEnd()));
        EXPECT_EQ(c.value(), c.left);
        EXPECT_FALSE(Frame());
    }
}

TEST_F(MemberEditTest, DragsMoveByTheStepPerPixel)
{
    float f = 1.0f;
    int i = 1;
    unsigned int u = 1;
    widget = [&] { return EditValue("##f", f, Settings(0.5f, 0, EditFlags::Drag)); };
    Frame();
    EXPECT_TRUE(Drag(Component(0, 1), 10));
    EXPECT_FLOAT_EQ(f, 6.0f);
    // No limits: the minimum does not hold it.
    widget = [&] { return EditValue("##i", i, Settings(1, 0, EditFlags::Drag | EditFlags::Color)); };
    Frame();
    EXPECT_TRUE(Drag(Component(0, 1), -10));
    EXPECT_EQ(i, -9);
    widget = [&] { return EditValue("##u", u, Settings(2, 0, EditFlags::Drag)); };
    Frame();
    EXPECT_TRUE(Drag(Component(0, 1), 10));
    EXPECT_EQ(u, 21u);
}

TEST_F(MemberEditTest, InputBoxesStepWithTheirButtonsAndTakeTypedNumbers)
{
    float f = 1.0f;
    widget = [&] { return EditValue("##f", f, Settings(0.1f, 0, 0)); };
    Frame();
    EXPECT_TRUE(Click(PlusButton()));
    EXPECT_FLOAT_EQ(f, 1.1f);
    EXPECT_TRUE(Click(MinusButton()));
    EXPECT_TRUE(Click(MinusButton()));
    EXPECT_FLOAT_EQ(f, 0.9f);

    // Integers step by the whole part of the step.
    int i = 0;
    widget = [&] { return EditValue("##i", i, Settings(1.9f, -1, 0)); };
    Frame();
    EXPECT_TRUE(Click(PlusButton()));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(Click(MinusButton()));
    EXPECT_TRUE(Click(MinusButton()));
    EXPECT_EQ(i, -1);

    unsigned int u = 7;
    widget = [&] { return EditValue("##u", u, Settings(3, 0, 0)); };
    Frame();
    EXPECT_TRUE(Click(PlusButton()));
    EXPECT_EQ(u, 10u);

    // The default settings: the buttons are there and add nothing.
    f = 2.5f;
    widget = [&] { return EditValue("##f0", f, DefaultEditSettings); };
    Frame();
    Click(PlusButton());
    EXPECT_EQ(f, 2.5f);

    // A click in the box selects its text; typing replaces it.
    i = 5;
    widget = [&] { return EditValue("##typed", i, DefaultEditSettings); };
    Frame();
    Click(LeftEnd());
    EXPECT_TRUE(Type("42", ImGuiKey_Enter));
    EXPECT_EQ(i, 42);
}

TEST_F(MemberEditTest, DegreesAreShownForAnglesAndNeverWrittenBackUntouched)
{
    struct Body
    {
        float angle = 3.1415927f;
        float GetAngle() const { return angle; }
        void SetAngle(float value)
        {
            angle = value;
            ++writes;
        }
        int writes = 0;
    } body;
    static NeoMember rotation("Rotation", &Body::GetAngle, &Body::SetAngle,
                              Settings(0, 0, EditFlags::Degrees));
    widget = [&] { return rotation.Edit(&body); };

    // The box shows about 180; looking at it, even clicking into it, writes nothing.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Frame());
    Click(LeftEnd());
    const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
    EXPECT_EQ(std::string(state.TextA.Data).substr(0, 7), "180.000");
    Frame();
    EXPECT_EQ(body.writes, 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(body.angle), std::bit_cast<uint32_t>(3.1415927f));

    // Typing works in degrees.
    EXPECT_TRUE(Type("90", ImGuiKey_Enter));
    EXPECT_FLOAT_EQ(body.angle, 90.0f * 0.017453292f);

    // Integers have no degrees.
    int turns = 2;
    widget = [&]
    { return EditValue("##turns", turns, Settings(1, 0, EditFlags::Degrees | EditFlags::Drag)); };
    Frame();
    Drag(Component(0, 1), 10);
    EXPECT_EQ(turns, 12);

    // A dragged angle moves a degree per pixel.
    glm::vec2 angles(0.0f, 1.0f);
    widget = [&]
    { return EditValue("##angles", angles, Settings(1, 0, EditFlags::Degrees | EditFlags::Drag)); };
    Frame();
    EXPECT_TRUE(Drag(Component(0, 2), 10));
    EXPECT_NEAR(angles.x, 10.0f * 0.017453292f, 1e-6);
    EXPECT_NEAR(angles.y, 1.0f, 1e-6);
}

// ---------------------------------------------------------------------------------------------------------
// Vectors and colours
// ---------------------------------------------------------------------------------------------------------

TEST_F(MemberEditTest, VectorWidgetsEditEachComponentInOneRow)
{
    glm::vec2 v2(1.0f, 2.0f);
    widget = [&] { return EditValue("##v2", v2, Settings(0.5f, 0, 0)); };
    Frame();
    EXPECT_TRUE(Click(PlusButton())); // the last component's button
    EXPECT_EQ(v2, glm::vec2(1.0f, 2.5f));

    glm::vec3 v3(1.0f, 2.0f, 3.0f);
    widget = [&] { return EditValue("##v3", v3, Settings(0.5f, 0, EditFlags::Drag)); };
    Frame();
    EXPECT_TRUE(Drag(Component(1, 3), 10));
    EXPECT_EQ(v3, glm::vec3(1.0f, 7.0f, 3.0f));

    glm::vec4 v4(0.5f);
    widget = [&] { return EditValue("##v4", v4, Settings(1, 0, EditFlags::Slider)); };
    Frame();
    EXPECT_TRUE(Click(ImVec2(max.x - 2, (min.y + max.y) / 2)));
    EXPECT_EQ(v4, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(MemberEditTest, ColourEditorsForThreeAndFourComponents)
{
    glm::vec3 rgb(0.5f, 0.25f, 0.75f);
    widget = [&] { return EditValue("##rgb", rgb, Settings(0, 0, EditFlags::Color)); };
    Frame();
    EXPECT_TRUE(Drag(ImVec2(min.x + 5, (min.y + max.y) / 2), 10)); // red, on a 0..255 scale
    EXPECT_GT(rgb.r, 0.5f);
    // The editor keeps colours in 255 steps: the other components come back rounded to them.
    EXPECT_NEAR(rgb.g, 0.25f, 0.5f / 255);
    EXPECT_NEAR(rgb.b, 0.75f, 0.5f / 255);

    glm::vec4 rgba(0.5f, 0.25f, 0.75f, 0.125f);
    widget = [&] { return EditValue("##rgba", rgba, Settings(0, 0, EditFlags::Color)); };
    Frame();
    EXPECT_TRUE(Drag(ImVec2(min.x + 5, (min.y + max.y) / 2), -10));
    EXPECT_LT(rgba.r, 0.5f);
    EXPECT_NEAR(rgba.g, 0.25f, 0.5f / 255);
    EXPECT_NEAR(rgba.b, 0.75f, 0.5f / 255);
    EXPECT_NEAR(rgba.a, 0.125f, 0.5f / 255);

    // Untouched, a colour is not reported changed.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Frame());
}

TEST_F(MemberEditTest, TheColourFlagOnATypeWithoutAColourEditorRaisesItsError)
{
    struct Thing
    {
        float f = 1;
        int i = 2;
        unsigned int u = 3;
        glm::vec2 v{4, 5};
    } thing;
    static NeoMember f(
        "F", +[](const Thing& t) { return t.f; }, +[](Thing& t, float v) { t.f = v; },
        Settings(0, 0, EditFlags::Color));
    static NeoMember i(
        "I", +[](const Thing& t) { return t.i; }, +[](Thing& t, int v) { t.i = v; },
        Settings(0, 0, EditFlags::Color | EditFlags::Degrees));
    static NeoMember u(
        "U", +[](const Thing& t) { return t.u; }, +[](Thing& t, unsigned int v) { t.u = v; },
        Settings(0, 0, EditFlags::Color));
    static NeoMember v(
        "V", +[](const Thing& t) { return t.v; }, +[](Thing& t, glm::vec2 v) { t.v = v; },
        Settings(0, 0, EditFlags::Color));
    for (ModifiableMemberInternal* member :
         {static_cast<ModifiableMemberInternal*>(&f), static_cast<ModifiableMemberInternal*>(&i),
          static_cast<ModifiableMemberInternal*>(&u), static_cast<ModifiableMemberInternal*>(&v)})
    {
        SCOPED_TRACE(member->name);
        std::string message;
        imgui.FrameInWindow(
            [&]
            {
                try
                {
                    member->Edit(&thing);
                }
                catch (const std::exception& error)
                {
                    message = error.what();
                }
            });
        EXPECT_EQ(message, "Uh oh");
    }
    EXPECT_EQ(thing.f, 1);
    EXPECT_EQ(thing.i, 2);
    EXPECT_EQ(thing.u, 3u);
    EXPECT_EQ(thing.v, glm::vec2(4, 5));
}

// ---------------------------------------------------------------------------------------------------------
// Checkboxes, text and choices
// ---------------------------------------------------------------------------------------------------------

TEST_F(MemberEditTest, CheckboxTogglesOnClick)
{
    bool on = false;
    widget = [&] { return EditValue("##on", on); };
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Click(LeftEnd()));
    EXPECT_TRUE(on);
    EXPECT_TRUE(Click(LeftEnd()));
    EXPECT_FALSE(on);
}

TEST_F(MemberEditTest, TextFieldTakesTheKeyboardWhenFocusedAndTyping)
{
    std::string name = "abc";
    widget = [&] { return EditValue("##name", name); };

    // Drawn in a window that is not focused, it leaves the flag as it is.
    after = []
    {
        ImGui::Begin("Elsewhere");
        ImGui::SetWindowFocus();
        ImGui::End();
    };
    Frame();
    EngineState::editorOwnsInput = false;
    after = []
    {
        ImGui::Begin("Elsewhere");
        ImGui::End();
    };
    Frame();
    EXPECT_FALSE(EngineState::editorOwnsInput);
    EngineState::editorOwnsInput = true;
    Frame();
    EXPECT_TRUE(EngineState::editorOwnsInput);
    EngineState::editorOwnsInput = false;

    EXPECT_FALSE(Click(RightEnd())); // focuses its window and puts the cursor after the text
    EXPECT_TRUE(EngineState::editorOwnsInput);
    EXPECT_TRUE(Type("de"));
    EXPECT_EQ(name, "abcde");
    EXPECT_TRUE(Type("", ImGuiKey_Backspace));
    EXPECT_EQ(name, "abcd");
}

TEST_F(MemberEditTest, TextFieldKeepsAtMost99Bytes)
{
    // Typing stops at 99 bytes.
    std::string name(98, 'a');
    widget = [&] { return EditValue("##name", name); };
    Frame();
    Click(RightEnd());
    Type("", ImGuiKey_End);
    EXPECT_TRUE(Type("xyz"));
    EXPECT_EQ(name, std::string(98, 'a') + "x");

    // A longer text is shown and edited as its first 99 bytes, never read or written past the buffer.
    std::string longName(150, 'b');
    widget = [&] { return EditValue("##long", longName); };
    Frame();
    EXPECT_EQ(longName.size(), 99u);
    longName.assign(150, 'b');
    Click(RightEnd());
    Type("", ImGuiKey_End);
    EXPECT_TRUE(Type("", ImGuiKey_Backspace));
    EXPECT_EQ(longName, std::string(98, 'b'));
}

TEST_F(MemberEditTest, TextIsCutAtItsFirstNulAndBeforeASplitCharacter)
{
    struct Case
    {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"NUL in the middle", std::string("ab\0cd", 5), "ab"},
        {"empty", "", ""},
        {"99 bytes stay", std::string(99, 'c'), std::string(99, 'c')},
        {"a two-byte character across byte 99", std::string(98, 'c') + "\xc3\xa9" + "d",
         std::string(98, 'c')},
        {"a two-byte character ending at byte 99", std::string(97, 'c') + "\xc3\xa9" + "d",
         std::string(97, 'c') + "\xc3\xa9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text = c.in;
        bool changed = true;
        imgui.FrameInWindow([&] { changed = EditValue("##cut", text); });
        EXPECT_FALSE(changed);
        EXPECT_EQ(text, c.out);
    }
}

TEST_F(MemberEditTest, DropDownIsAComboOverItsOptionsUpToTheFirstEmptyOne)
{
    // Opens the list and lets it settle where it is shown (its first frame is laid out hidden); returns it.
    auto open = [&]
    {
        Click(LeftEnd());
        Frame();
        Frame();
        return ImGui::FindWindowByName("##Combo_00");
    };
    auto item = [&](ImGuiWindow* popup, int index)
    {
        const float line = ImGui::GetTextLineHeight();
        return ImVec2(popup->Pos.x + popup->Size.x / 2, popup->Pos.y + ImGui::GetStyle().WindowPadding.y +
                                                            index * (line + ImGui::GetStyle().ItemSpacing.y) +
                                                            line / 2);
    };

    DropDown choice{"Right", "Up", "Left", "Down"};
    widget = [&] { return EditValue("##dir", choice); };
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Frame());
    EXPECT_EQ(choice.selected, -1);
    ImGuiWindow* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Click(item(popup, 1)));
    EXPECT_EQ(choice.selected, 1);
    popup = open();
    EXPECT_TRUE(Click(item(popup, 3)));
    EXPECT_EQ(choice.selected, 3);

    // An empty option ends the list: B is never offered.
    DropDown cut{"A", "", "B"};
    widget = [&] { return EditValue("##cut", cut); };
    Frame();
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Size.y, ImGui::GetTextLineHeight() + 2 * ImGui::GetStyle().WindowPadding.y);
    EXPECT_TRUE(Click(item(popup, 0)));
    EXPECT_EQ(cut.selected, 0);

    // A choice past the items shows nothing and changes nothing.
    cut.selected = 2;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(cut.selected, 2);
}

TEST(MemberEditWithoutEditor, NoWidgetAndNoChangeOutsideAnImGuiContext)
{
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    float f = 1.5f;
    glm::vec4 v(1, 2, 3, 4);
    bool b = true;
    std::string text(150, 't');
    DropDown choice{"A", "B"};
    EXPECT_FALSE(EditValue("f", f, Settings(1, 0, EditFlags::Drag | EditFlags::Degrees)));
    EXPECT_FALSE(EditValue("v", v, Settings(0, 0, EditFlags::Color)));
    EXPECT_FALSE(EditValue("b", b));
    EXPECT_FALSE(EditValue("t", text));
    EXPECT_FALSE(EditValue("c", choice));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(v, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(text.size(), 150u);
    EXPECT_EQ(choice.selected, -1);
    // A colour flag where no colour editor exists is still the class's error.
    EXPECT_THROW(EditValue("f", f, Settings(0, 0, EditFlags::Color)), std::runtime_error);
}
