/*
 * Finds sprite sheets by image path and makes them on demand. Calls that take an alias first turn
 * it into a path through TextureManager, so the alias table has to be loaded before them. The map
 * owns the sheets, and callers get borrowed pointers.
 */
#include "render/SpriteSourceManager.h"

#include <stdexcept>

#include "render/TextureManager.h"

namespace VLMEngine
{

void SpriteSourceManager::Init()
{
    // The path is built directly, without the alias table. "_Default" is just the sheet's name;
    // the key is the path. A second Init without a Shutdown between raises in Make.
    Make(TextureManager::texturesFolder + "easy.png", "_Default");
}

void SpriteSourceManager::Shutdown()
{
    // Pointers handed out earlier dangle after this.
    sources.clear();
}

SpriteSource* SpriteSourceManager::GetOrCreate(const std::string& alias, uint32_t columns, uint32_t rows)
{
    return FindOrCreate(TextureManager::AliasPath(alias), alias, columns, rows);
}

SpriteSource* SpriteSourceManager::Get(const std::string& alias)
{
    return FindByPath(TextureManager::AliasPath(alias));
}

SpriteSource* SpriteSourceManager::FindByPath(const std::string& imagePath)
{
    auto found = sources.find(imagePath);
    if (found == sources.end())
        throw std::runtime_error("Sprite Source: " + imagePath + " could not be found\n");
    return found->second.get();
}

SpriteSource* SpriteSourceManager::FindOrCreate(const std::string& imagePath, const std::string& name,
                                                uint32_t columns, uint32_t rows)
{
    auto found = sources.find(imagePath);
    if (found != sources.end())
        return found->second.get();
    // The constructor takes rows before columns, the reverse of this function's parameters.
    auto sheet = std::make_unique<SpriteSource>(rows, columns, name, imagePath);
    SpriteSource* result = sheet.get();
    // Moving the unique_ptr leaves the sheet where it is, so `result` stays valid, also when the
    // map grows later.
    sources.emplace(imagePath, std::move(sheet));
    return result;
}

SpriteSource* SpriteSourceManager::Make(const std::string& imagePath, const std::string& name)
{
    // Checked before the sheet is made, so a refused call loads no image.
    if (sources.find(imagePath) != sources.end())
        throw std::runtime_error("The already exists a SpriteSource named: " + imagePath + "\n");
    auto sheet = std::make_unique<SpriteSource>(1, 1, name, imagePath);
    SpriteSource* result = sheet.get();
    sources.emplace(imagePath, std::move(sheet));
    return result;
}

} // namespace VLMEngine
