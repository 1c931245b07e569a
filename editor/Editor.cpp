#include "editor/Editor.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "editor/Console.h"
#include "editor/EWDebugDraw.h"
#include "editor/EWEditor.h"
#include "editor/EWMainMenuBar.h"
#include "editor/EWProfile.h"
#include "editor/EWSelectedObject.h"
#include "engine/EngineState.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"
#include "render/FontFileCheck.h"

namespace VLMEngine
{

namespace
{

constexpr int UKey = 85;            // GLFW_KEY_U
constexpr uint8_t ControlAlone = 2; // GLFW_MOD_CONTROL and no other modifier

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Start-up and shutdown
// ---------------------------------------------------------------------------------------------------------

void Editor::Init()
{
    visible = false;

    // Its own font atlas; "imgui.ini" in the working directory keeps the layout between runs.
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGui::StyleColorsDark();

    // Installed after Input: the back end's callbacks replace Input's and call them first, so the game's key
    // events are posted before Dear ImGui sees the key.
    if (Graphics::window)
    {
        ImGui_ImplGlfw_InitForOpenGL(Graphics::window, true);
        ImGui_ImplOpenGL3_Init("#version 130");
        backEndsStarted = true;
    }

    LoadFont();

    windows = {new EWDebugDraw(), new EWSelectedObject(), new EWMainMenuBar(),
               new EWEditor(),    new EWProfile(),        new Console()};
    for (EditorWindow* window : windows)
        window->Init();

    keyPressedHandle = Events::Subscribe("Input: Key pressed", &Editor::OnKeyPressed);
}

void Editor::LoadFont()
{
    ImGuiIO& io = ImGui::GetIO();
    // Read through the regular-file check, so that a folder in its place falls back like a missing
    // file; a font Dear ImGui's rasteriser would read beyond its bytes is never handed to it.
    std::string bytes;
    std::string problem;
    std::string why;
    if (ReadRegularFile(ToFileSystemPath(FontPath), bytes, why) != FileReadStatus::Read)
        problem = "cannot be opened (" + why + ")";
    else if (const std::string damage = FontFileCheck::Problem(bytes); !damage.empty())
        problem = "cannot be used: " + damage;
    if (problem.empty())
    {
        // The atlas owns and frees the copy it is given, with Dear ImGui's allocator.
        void* data = ImGui::MemAlloc(bytes.size());
        std::memcpy(data, bytes.data(), bytes.size());
        io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), FontSize);
        if (!io.Fonts->Build())
        {
            io.Fonts->Clear();
            problem = "could not be read as a font";
        }
    }

    if (!problem.empty())
    {
        std::fprintf(stderr,
                     "Ossivane: the editor font \"%s\" %s; the editor uses Dear ImGui's built-in font\n",
                     FontPath, problem.c_str());
        io.Fonts->AddFontDefault();
    }
}

void Editor::Shutdown()
{
    Events::Unsubscribe(keyPressedHandle);
    keyPressedHandle = {};
    EngineState::editorHoldsMouse = false;

    while (!windows.empty())
    {
        EditorWindow* window = windows.back();
        window->Shutdown();
        delete window;
        windows.pop_back();
    }

    if (!context)
        return;
    ImGui::SetCurrentContext(context);
    if (backEndsStarted)
    {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown(); // puts Input's callbacks back
        backEndsStarted = false;
    }
    ImGui::DestroyContext(context);
    context = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------------------

void Editor::Update(float dt)
{
    // Windows set it again while they draw; while the editor is hidden it stays clear.
    EngineState::editorOwnsInput = false;
    if (!visible)
        EngineState::editorHoldsMouse = false;

    if (!visible)
    {
        // The back end keeps feeding typed characters and wheel turns while no frame consumes them; drop
        // them, so that play typed into the game does not land in a text field when the editor is shown.
        if (context)
        {
            ImGuiIO& io = ImGui::GetIO();
            io.InputQueueCharacters.resize(0);
            io.MouseWheel = 0.0f;
            io.MouseWheelH = 0.0f;
        }
        return;
    }

    for (EditorWindow* window : windows)
        window->Update(dt);
}

void Editor::Draw()
{
    if (!visible || !backEndsStarted)
        return;

    ImGui::SetCurrentContext(context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    NoteMouseHold();

    for (EditorWindow* window : windows)
        window->Draw();

    // Over whatever the engine drew in this frame's Draw pass.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Editor::NoteMouseHold()
{
    EngineState::editorHoldsMouse = ImGui::GetIO().WantCaptureMouse;
}

void Editor::OnKeyPressed(const EventData& eventData)
{
    const InputKey* key = eventData.Get<InputKey>();
    if (key != nullptr && key->key == UKey && key->device == InputKey::Keyboard && key->mods == ControlAlone)
    {
        visible = !visible;
        // A hidden editor holds nothing, from this moment on.
        if (!visible)
            EngineState::editorHoldsMouse = false;
    }
}

} // namespace VLMEngine
