#pragma once

#include <string>
#include <vector>

#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

// The "Texture Maps" tab of the "Editor" window: the texture alias table. It lists the aliases, shows the
// selected one's file and image, adds aliases, and points the selected alias at another image when an
// image file of the textures folder is dropped onto the game window. Its Save writes the table back when
// it was changed.
class ETTextureMaps : public EditorWindow
{
public:
    ETTextureMaps();

    // Starts closed.
    void Init() override;
    void Draw() override;
    // Writes the alias table when it was changed since the last save.
    void Save() override;

    // "TextureNames changed" (a pointer to the changed alias name; null when the whole table was read):
    // selects that alias and marks the table for saving.
    void OnTextureNamesChanged(const EventData& eventData);
    // "Input File was given" (the list of dropped paths): ApplyDroppedFile.
    void OnInputFileWasGiven(const EventData& eventData);

    // Points the selected alias at the first dropped file, while the tab is shown and an alias is
    // selected. The file must be an image inside the game's textures folder; anything else is refused
    // with a message and the alias keeps its file. The sheet built for the alias's old file shows the new
    // image at once, unless it is the default sheet, which every sprite without a texture of its own uses.
    void ApplyDroppedFile(const std::vector<std::string>& paths);

    // The file name, relative to the textures folder and with back slashes, that a dropped path names;
    // empty when the path is not an existing image inside that folder (`why` then says what is wrong).
    static std::string TextureFileOf(const std::string& droppedPath, std::string* why = nullptr);

    // "Create": a new alias of that name on "easy.png", selected. Refused (false) for an empty name and
    // for a name the table holds with a file name.
    bool CreateAlias(const std::string& name);

    // The 1-based position of an alias in the table's order; 0 when it is not there.
    static int PositionOf(const std::string& alias);

    std::string selectedAlias; // empty: none
    bool changed = false;      // the table changed since the last save

    inline static int selectedIndex = 1;
    inline static std::string newAliasName = "NewTextureMap";
    // Why "Create" was refused; empty while nothing was.
    inline static std::string createProblem;

private:
    void DrawList();
    void DrawCurrent();
    void DrawAddPopup();

    EventSubscription namesChanged;
    EventSubscription fileGiven;
};

} // namespace VLMEngine
