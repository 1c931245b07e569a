#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "engine/ISystem.h"
#include "render/Texture.h"

namespace VLMEngine
{

// Owns the textures, loaded once per path and kept for the run, and the alias table that maps the
// texture names used in data to image files in the textures folder.
class TextureManager : public ISystem
{
public:
    TextureManager() : ISystem("TextureManager") {}

    // Reads the alias table, loads the noise texture onto its unit and points the ink shader at it.
    void Init() override;
    // Deletes every texture.
    void Shutdown() override;

    // The texture stored under `path`, loaded on first use; returns the path, which is its key.
    static std::string LoadTexture(const std::string& path);
    // LoadTexture, refusing the name "Invalid_Name" with an exception.
    static std::string GetTexture(const std::string& path);

    // Reads the alias file (a missing file gives an empty table) and posts "TextureNames changed".
    // A file that is not an alias table raises an error naming it; the table is then left empty.
    static void LoadAliases();
    // Inserts or replaces one alias and posts "TextureNames changed" with it.
    static void SetAlias(const std::string& alias, const std::string& fileName);
    // Writes the table to the alias file, whole or not at all. On success posts "TextureNames saved"
    // and returns true; a failed write returns false with its cause, naming the file, in `error` (when
    // not null) or else on standard error.
    static bool SaveAliases(std::string* error = nullptr);
    // Makes the alias names, in table order, the options that the editor offers.
    static void RebuildAliasList();

    // The image path for an alias: the textures folder + its file name. An alias not in the table
    // raises std::out_of_range. A file name that would leave the textures folder is never opened:
    // a placeholder texture is stored under the path instead and the refusal is reported.
    static std::string AliasPath(const std::string& alias);

    inline static const std::string texturesFolder = "..\\Resources\\Assets\\Textures\\";
    inline static const std::string aliasFile = "..\\Resources\\Data\\SceneData\\Textures.json";
    static constexpr GLuint noiseUnit = 7;

    // Texture key (the image path exactly as loaded) -> texture.
    inline static std::map<std::string, std::unique_ptr<Texture>> textures;
    // Alias -> file name relative to the textures folder.
    inline static std::map<std::string, std::string> aliases;
    // The alias names in ascending order: the options of the texture choice of sprites and emitters.
    inline static std::vector<std::string> aliasNames;
};

// Binds the texture stored under `key` to `unit`, makes it repeat on both axes and points the
// sampler uniform at `samplerLocation` of the current program to the unit; returns the texture's
// handle. A key that was never loaded is loaded first (a path that names no image gives the
// placeholder).
GLuint BindTexture(const std::string& key, GLint samplerLocation, GLuint unit);

} // namespace VLMEngine
