/*
 * Keeps the loaded textures in a map keyed by path, and a table of aliases that data uses in place
 * of file names. A name travels from alias to path through AliasPath, and from path to texture
 * through LoadTexture or BindTexture, which load on first use. Changes to the alias table rebuild
 * the list of names before an event is posted, so handlers see the new list. All of this state is
 * static and shared by the whole program.
 */
#include "render/TextureManager.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "data/CerealJson.h"

#include <rapidjson/document.h>

#include "data/ArchivedValue.h"
#include "data/JsonDepth.h"

#include "engine/Events.h"
#include "engine/Trace.h"
#include "platform/AtomicFile.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"
#include "render/GlContext.h"
#include "render/ShaderManager.h"

namespace VLMEngine
{

// -----------------------------------------------------------------------------------------------
// The system
// -----------------------------------------------------------------------------------------------

void TextureManager::Init()
{
    LoadAliases();
    // The returned key is used below to look the texture up again; the entry exists even when the
    // image could not be loaded, as a placeholder.
    const std::string noise = LoadTexture(texturesFolder + "noise16.png");
    if (!OpenGlReady())
        return;
    // Nothing else binds this unit, so the noise stays there for the run.
    const Texture& texture = *textures[noise];
    glBindTextureUnit(noiseUnit, texture.handle);
    glTextureParameteri(texture.handle, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTextureParameteri(texture.handle, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ShaderProgram* ink = ShaderManager::GetProgram(ShaderId::InkWave);
    // The program must be current for its sampler uniform to be set; afterwards none is left in
    // use.
    ink->Use();
    ink->SetUniformInt("noise16", static_cast<int>(noiseUnit));
    glUseProgram(0);
}

void TextureManager::Shutdown()
{
    // Destroying the entries deletes their OpenGL handles, so the context must still exist here.
    textures.clear();
}

// -----------------------------------------------------------------------------------------------
// Textures
// -----------------------------------------------------------------------------------------------

std::string TextureManager::LoadTexture(const std::string& path)
{
    // The key is the exact path text, so two spellings of one file give two textures. A failed
    // load is stored too, as a placeholder, and the file is not tried again on the next call.
    auto found = textures.find(path);
    if (found == textures.end())
        textures.emplace(path, std::make_unique<Texture>(path));
    return path;
}

std::string TextureManager::GetTexture(const std::string& path)
{
    if (path == "Invalid_Name")
        throw std::runtime_error("WHAT THE ACTUAL ****, \nHERES THE NAME OF YOUR 'EXCEPTIONAL' TEXTURE: " +
                                 path);
    return LoadTexture(path);
}

GLuint BindTexture(const std::string& key, GLint samplerLocation, GLuint unit)
{
    // The usual case is one lookup. After a miss, LoadTexture has put an entry under the key, so
    // the second result can be dereferenced.
    auto found = TextureManager::textures.find(key);
    if (found == TextureManager::textures.end())
        found = TextureManager::textures.find(TextureManager::LoadTexture(key));
    Texture& texture = *found->second;
    glBindTextureUnit(unit, texture.handle);
    // Textures are made repeating; the wrap is only set here for one that was made otherwise, once.
    if (texture.wrapS != GL_REPEAT || texture.wrapT != GL_REPEAT)
    {
        glTextureParameteri(texture.handle, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTextureParameteri(texture.handle, GL_TEXTURE_WRAP_T, GL_REPEAT);
        texture.wrapS = GL_REPEAT;
        texture.wrapT = GL_REPEAT;
    }
    // Acts on the program in use, so the caller must have made current the program that
    // samplerLocation belongs to.
    glUniform1i(samplerLocation, static_cast<GLint>(unit));
    return texture.handle;
}

// -----------------------------------------------------------------------------------------------
// Aliases
// -----------------------------------------------------------------------------------------------

namespace
{
// What is wrong with an alias table that the archive could not read: the object and member at fault
// where they can be named, the archive's own words otherwise.
std::string DescribeBrokenAliases(const std::string& text, const std::string& archiveError)
{
    // Parses the text a second time, just for the message, and reports the first entry at fault.
    // For a list holding {"key": "a", "value": 5} the result says that the "value" of the alias
    // "a" (entry 0 of "TextureAliases") is not a file name.
    rapidjson::Document document;
    std::string why;
    const rapidjson::Value* table = FindArchivedValue(document, text, "TextureAliases", why);
    if (table == nullptr)
        return why;
    if (!table->IsArray())
        return "its \"TextureAliases\" is not a list of aliases";
    for (rapidjson::SizeType i = 0; i < table->Size(); ++i)
    {
        const rapidjson::Value& entry = (*table)[i];
        const std::string where = "entry " + std::to_string(i) + " of \"TextureAliases\"";
        if (!entry.IsObject())
            return where + " is not an object";
        const auto key = entry.FindMember("key");
        if (key == entry.MemberEnd() || !key->value.IsString())
            return where + " has no \"key\" text (the alias)";
        const auto value = entry.FindMember("value");
        if (value == entry.MemberEnd() || !value->value.IsString())
            return "the \"value\" of the alias \"" +
                   std::string(key->value.GetString(), key->value.GetStringLength()) + "\" (" + where +
                   ") is not a file name (text)";
    }
    // Every entry has the right shape, so the cause is something these checks do not cover.
    return archiveError;
}
} // namespace

void TextureManager::LoadAliases()
{
    // Emptied before reading, so that a missing or broken file does not leave the previous aliases
    // in place.
    aliases.clear();
    Trace::Message("Opening file '%s'", aliasFile.c_str());
    std::string text;
    std::string why;
    const FileReadStatus status = ReadRegularFile(ToFileSystemPath(aliasFile), text, why);
    if (status != FileReadStatus::Missing)
    {
        // Rebuilds the name list first, so that it matches the emptied table, and then throws. It
        // never returns, which the steps after each call rely on, and the change event is not
        // posted.
        const auto fail = [](const std::string& cause)
        {
            RebuildAliasList();
            throw std::runtime_error("The texture aliases in " + aliasFile + " could not be read: " + cause);
        };
        if (status == FileReadStatus::Failed)
            fail(why);
        // Checked before any parsing, so neither the archive nor DescribeBrokenAliases is given
        // text that is nested too deeply.
        if (JsonTextTooDeep(text))
            fail(JsonTooDeepText());
        // Filled apart from the real table: if the archive throws halfway, the entries read so far
        // are dropped with this map.
        std::map<std::string, std::string> read;
        try
        {
            std::istringstream in(text);
            cereal::JSONInputArchive archive(in);
            archive(cereal::make_nvp("TextureAliases", read));
        }
        catch (const std::exception& error)
        {
            fail(DescribeBrokenAliases(text, error.what()));
        }
        aliases = std::move(read);
    }
    RebuildAliasList();
    // A null pointer stands for the whole table, where SetAlias passes the one name that changed.
    const std::string* changed = nullptr;
    Events::TriggerEvent("TextureNames changed", changed);
}

void TextureManager::SetAlias(const std::string& alias, const std::string& fileName)
{
    // Changes the table in memory only; SaveAliases writes it out. Textures already loaded are
    // untouched, and the new file is loaded when its path is first asked for.
    aliases[alias] = fileName;
    RebuildAliasList();
    const std::string* changed = &alias;
    Events::TriggerEvent("TextureNames changed", changed);
}

bool TextureManager::SaveAliases(std::string* error)
{
    // The whole document is built in memory first, so the file is not touched until the text is
    // complete.
    std::ostringstream text;
    {
        // The archive completes the document when it goes out of scope.
        cereal::JSONOutputArchive archive(text);
        archive(cereal::make_nvp("TextureAliases", aliases));
    }
    std::string why;
    if (!WriteFileAtomically(ToFileSystemPath(aliasFile).string(), text.str(), &why))
    {
        if (error)
            *error = "The texture aliases were not saved: " + why;
        else
            std::cerr << "The texture aliases were not saved: " << why << "\n";
        return false;
    }
    const std::string* saved = nullptr;
    Events::TriggerEvent("TextureNames saved", saved);
    return true;
}

void TextureManager::RebuildAliasList()
{
    // The map iterates in key order, which gives the ascending names. Clearing invalidates
    // references to the old entries, so callers should not hold on to them.
    aliasNames.clear();
    for (const auto& [alias, file] : aliases)
        aliasNames.push_back(alias);
}

std::string TextureManager::AliasPath(const std::string& alias)
{
    auto found = aliases.find(alias);
    if (found == aliases.end())
        throw std::out_of_range("The texture alias \"" + alias + "\" is not in " + aliasFile);
    const std::string path = texturesFolder + found->second;
    // The placeholder goes under the very path that is returned, so a later LoadTexture finds it
    // and does not open the file. This works only if the path is obtained here before it is
    // loaded. The lookup also limits the message to once per path while the entry exists.
    if (!IsSafeRelativeName(found->second, true) && textures.find(path) == textures.end())
    {
        std::cerr << "The texture alias \"" << alias << "\" in " << aliasFile << " names \"" << found->second
                  << "\", which is not a file inside the textures folder; a placeholder stands in for it\n";
        textures.emplace(path, std::make_unique<Texture>(Texture::PlaceholderTag{}));
    }
    return path;
}

} // namespace VLMEngine
