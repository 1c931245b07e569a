#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ISystem.h"
#include "render/SpriteSource.h"

namespace VLMEngine
{

// Owns every sprite sheet, keyed by the path of its image: two aliases naming the same file share
// one sheet, with the name and grid it was created with.
class SpriteSourceManager : public ISystem
{
public:
    SpriteSourceManager() : ISystem("SpriteSourceManager") {}

    // Makes the default sheet, "_Default", from easy.png.
    void Init() override;
    // Deletes every sheet; their textures belong to TextureManager.
    void Shutdown() override;

    // The sheet for the alias's file, created with the given grid when there is none (an existing
    // sheet keeps its own). Note the order: columns before rows. An alias not in the table raises
    // std::out_of_range.
    static SpriteSource* GetOrCreate(const std::string& alias, uint32_t columns, uint32_t rows);
    // The existing sheet for the alias's file; raises when there is none.
    static SpriteSource* Get(const std::string& alias);
    // The sheet stored under the image path; raises when there is none.
    static SpriteSource* FindByPath(const std::string& imagePath);
    // The sheet under the path, or a new one with this grid stored there.
    static SpriteSource* FindOrCreate(const std::string& imagePath, const std::string& name, uint32_t columns,
                                      uint32_t rows);
    // Stores a new 1 x 1 sheet under the path; raises when the path already has one.
    static SpriteSource* Make(const std::string& imagePath, const std::string& name);

    inline static std::unordered_map<std::string, std::unique_ptr<SpriteSource>> sources;
};

} // namespace VLMEngine
