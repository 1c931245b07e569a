/*
 * Draws the tab over TextureManager's shared alias table and keeps the selection in step with it.
 * Draw lays out the list, then the preview, then the Add button and its popup, and the flags in
 * EditorPopupFlags decide whether the first two accept input. Edits go through
 * TextureManager::SetAlias and set `changed`, which stays set until Save has written the table.
 * Dropped files arrive as an event outside Draw, so that path tests for itself whether the tab is
 * showing.
 */
#include "editor/ETTextureMaps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include <imgui.h>

#include "editor/Editor.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "platform/FilePath.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

using namespace EditorWidgets;

namespace
{

// The default sheet every sprite without a texture of its own shows; never retextured by a drop.
const std::string DefaultSheetName = "_Default";

bool IsImageName(const std::filesystem::path& file)
{
    // The dot is part of the extension and case is ignored: "Wall.PNG" gives ".PNG", lowered to
    // ".png", and is accepted. A name without an extension gives an empty string and is refused.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp" ||
           extension == ".tga";
}

} // namespace

ETTextureMaps::ETTextureMaps()
    : EditorWindow("Texture Maps"),
      namesChanged("TextureNames changed", this, &ETTextureMaps::OnTextureNamesChanged),
      fileGiven("Input File was given", this, &ETTextureMaps::OnInputFileWasGiven)
{
}

void ETTextureMaps::Init()
{
    open = false;
}

void ETTextureMaps::Draw()
{
    DrawList();
    ImGui::SameLine();
    DrawCurrent();

    // The list and preview were already drawn this frame, so the popup blocks their input from the
    // next frame on.
    if (ImGui::Button("Add"))
        EditorPopupFlags::addPopupOpen = true;
    if (EditorPopupFlags::addPopupOpen)
        DrawAddPopup();
}

void ETTextureMaps::DrawList()
{
    const bool blocked = EditorPopupFlags::removePopupOpen || EditorPopupFlags::addPopupOpen;
    // Leaves one row of widgets free under the child window for the Add button; DrawCurrent
    // reserves the same height.
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Texture Maps", ImVec2(150.0f, height), true, ListFlags(blocked)))
    {
        OwnInputWhenFocused();
        // A copy: a click may change the table through its handlers.
        const auto aliases = TextureManager::aliases;
        int number = 0;
        for (const auto& [alias, file] : aliases)
        {
            // Counted before the skip below, so numbers agree with PositionOf, which counts hidden
            // entries too. With "easy.png" second in the table, the entry after it is still number
            // 3.
            ++number;
            if (alias == "easy.png")
                continue;
            if (ListEntry(alias, std::to_string(number), number == selectedIndex))
            {
                // The list highlights by number while the preview looks up by name, so the two
                // must be set together.
                selectedIndex = number;
                selectedAlias = alias;
            }
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETTextureMaps::DrawCurrent()
{
    const bool blocked = EditorPopupFlags::removePopupOpen || EditorPopupFlags::addPopupOpen;
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Current Texture Map", ImVec2(0.0f, height), false,
                          blocked ? ImGuiWindowFlags_NoInputs : 0))
    {
        OwnInputWhenFocused();
        // Looked up by name on each draw, so an alias that has left the table leaves the pane
        // blank.
        const auto found = TextureManager::aliases.find(selectedAlias);
        if (!selectedAlias.empty() && found != TextureManager::aliases.end())
        {
            ImGui::Text("%s", found->second.c_str());
            // `textures.at` throws when the key is not loaded. Catching here shows the message in
            // place of the image and still reaches EndChild and EndGroup, which ImGui needs to
            // keep its window stack balanced.
            try
            {
                // A file name that would leave the textures folder gives the placeholder.
                const std::string key = TextureManager::GetTexture(TextureManager::AliasPath(selectedAlias));
                const Texture& texture = *TextureManager::textures.at(key);
                ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.handle)),
                             ImVec2(static_cast<float>(texture.width), static_cast<float>(texture.height)));
            }
            catch (const std::exception& failure)
            {
                ImGui::TextColored(ProblemColour, "%s", failure.what());
            }
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

// Walks the table from its start. Counting from 1 leaves 0 free for "absent", so callers can use
// the result as a condition.
int ETTextureMaps::PositionOf(const std::string& alias)
{
    int number = 0;
    for (const auto& entry : TextureManager::aliases)
    {
        ++number;
        if (entry.first == alias)
            return number;
    }
    return 0;
}

bool ETTextureMaps::CreateAlias(const std::string& name)
{
    if (name.empty())
    {
        createProblem = "Texture map name cannot be empty!";
        return false;
    }
    const auto found = TextureManager::aliases.find(name);
    // An entry whose file name is empty does not block the name; it is filled in like a new one.
    if (found != TextureManager::aliases.end() && !found->second.empty())
    {
        createProblem = "Texture map of this name already exists!";
        return false;
    }
    createProblem.clear();
    TextureManager::SetAlias(name, "easy.png");
    // Must follow SetAlias: a new name has no position until it is in the table.
    selectedIndex = PositionOf(name);
    selectedAlias = name;
    changed = true;
    return true;
}

void ETTextureMaps::DrawAddPopup()
{
    PlaceAddPopup();
    if (ImGui::Begin("Add New Texture Alias", &EditorPopupFlags::addPopupOpen, ImGuiWindowFlags_NoResize))
    {
        OwnInputWhenFocused();
        EditText("Name##textureAlias", newAliasName);
        // CreateAlias runs only on the frame the button is pressed. When it refuses, the popup
        // stays open and the reason is drawn below.
        if (ImGui::Button("Create") && CreateAlias(newAliasName))
            EditorPopupFlags::addPopupOpen = false;
        if (!createProblem.empty())
            ImGui::TextColored(ProblemColour, "%s", createProblem.c_str());
    }
    ImGui::End();
    // Reached whether the popup was closed by its title bar button or by a successful Create, so
    // the next opening starts with the default name and no old message.
    if (!EditorPopupFlags::addPopupOpen)
    {
        newAliasName = "NewTextureMap";
        createProblem.clear();
    }
}

void ETTextureMaps::Save()
{
    // A failed write keeps the mark, so the next save tries again.
    if (!changed)
        return;
    std::string why;
    if (TextureManager::SaveAliases(&why))
        changed = false;
    else
        EditorSaveReport::Fail(why);
}

void ETTextureMaps::OnTextureNamesChanged(const EventData& eventData)
{
    // The payload is itself a pointer, hence the two null tests. Returning on a null name also
    // means that reading the whole table does not count as an edit.
    const std::string* const* alias = eventData.Get<const std::string*>();
    if (alias == nullptr || *alias == nullptr)
        return;
    selectedAlias = **alias;
    // Position 0 means the name is not in the table; the old number is then kept.
    if (const int position = PositionOf(selectedAlias))
        selectedIndex = position;
    changed = true;
}

void ETTextureMaps::OnInputFileWasGiven(const EventData& eventData)
{
    if (const auto* paths = eventData.Get<std::vector<std::string>>())
        ApplyDroppedFile(*paths);
}

// Resolves both paths before comparing them, so links and ".." parts cannot hide where the file
// really lies. With the folder "/game/Textures", "/game/Textures/ui/a.png" becomes "ui/a.png" and
// is returned as "ui\a.png".
std::string ETTextureMaps::TextureFileOf(const std::string& droppedPath, std::string* why)
{
    const auto refuse = [why](const std::string& reason)
    {
        if (why != nullptr)
            *why = reason;
        return std::string();
    };
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(ToFileSystemPath(TextureManager::texturesFolder), error);
    if (error)
        return refuse("the textures folder cannot be found");
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(ToFileSystemPath(droppedPath), error);
    // weakly_canonical accepts paths whose last parts do not exist, so existence needs this
    // separate test. It also turns folders away.
    if (error || !std::filesystem::is_regular_file(file, error))
        return refuse("it is not a file");
    if (!IsImageName(file))
        return refuse("it is not an image (.png, .jpg, .jpeg, .bmp or .tga)");
    const std::filesystem::path relative = file.lexically_relative(folder);
    std::string name = relative.generic_string();
    // The relative path is empty when the two have different roots, such as two Windows drives,
    // and starts with ".." when the file lies elsewhere: "/game/Other/a.png" gives
    // "../Other/a.png".
    if (relative.empty() || name.rfind("..", 0) == 0)
        return refuse("it is not inside the textures folder '" + folder.string() + "'");
    std::replace(name.begin(), name.end(), '/', '\\');
    if (!IsSafeRelativeName(name, true))
        return refuse("its name cannot be used");
    return name;
}

void ETTextureMaps::ApplyDroppedFile(const std::vector<std::string>& paths)
{
    // The tab's open flag keeps its last value while the editor is hidden.
    if (!open || !Editor::visible || selectedAlias.empty() || paths.empty())
        return;
    // Whatever the drop holds, the table is written at the next save.
    changed = true;
    const auto found = TextureManager::aliases.find(selectedAlias);
    if (found == TextureManager::aliases.end())
        return;

    std::string why;
    // Further files in the same drop are ignored.
    const std::string newFile = TextureFileOf(paths.front(), &why);
    if (newFile.empty())
    {
        std::fprintf(stderr, "Ossivane: '%s' was not given to the texture map \"%s\": %s\n",
                     paths.front().c_str(), selectedAlias.c_str(), why.c_str());
        return;
    }

    // Built before SetAlias, which replaces the alias's file name; afterwards the old path, needed
    // to find the sheet, could no longer be read from the table.
    const std::string oldPath = TextureManager::texturesFolder + found->second;
    const std::string alias = selectedAlias; // SetAlias's handlers select it again
    TextureManager::SetAlias(alias, newFile);
    const auto sheet = SpriteSourceManager::sources.find(oldPath);
    if (sheet != SpriteSourceManager::sources.end() && sheet->second->name != DefaultSheetName)
        sheet->second->SetTexture(TextureManager::texturesFolder + newFile);
}

} // namespace VLMEngine
