#pragma once

// What the texture-map and animation tabs' suites share: a scratch game folder with a few files in its
// textures folder, and the alias table, textures, sprite sheets and animation templates of the run set
// aside for each test and put back afterwards. No OpenGL context is needed: textures then have no handle.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "ScratchGameFolder.h"
#include "editor/Editor.h"
#include "render/AnimationManager.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "tests/support/StoreFixture.h"

namespace EditorTest
{

class TextureToolsTest : public VLMEngine::Testing::StoreFixture
{
protected:
    void SetUp() override
    {
        using namespace VLMEngine;
        StoreFixture::SetUp();
        folder = std::make_unique<ScratchGameFolder>();
        for (const char* file : {"easy.png", "rock.png", "Tiles/moss.png", "notes.txt"})
            folder->Write(std::string("Resources/Assets/Textures/") + file, "pixels");
        folder->Write("elsewhere/Textures/stray.png", "pixels");
        savedAliases.swap(TextureManager::aliases);
        savedTextures.swap(TextureManager::textures);
        savedSources.swap(SpriteSourceManager::sources);
        savedAnimations.swap(AnimationManager::animations);
        TextureManager::aliases = {{"Rock", "rock.png"}, {"Strip", "Tiles\\moss.png"}};
        TextureManager::RebuildAliasList();
        SpriteSourceManager::Make(TextureManager::texturesFolder + "easy.png", "_Default");
        Editor::visible = true;
    }

    void TearDown() override
    {
        using namespace VLMEngine;
        Editor::visible = false;
        AnimationManager::animations.swap(savedAnimations);
        SpriteSourceManager::sources.swap(savedSources);
        TextureManager::textures.swap(savedTextures);
        TextureManager::aliases.swap(savedAliases);
        TextureManager::RebuildAliasList();
        folder.reset();
        StoreFixture::TearDown();
    }

    // The file-system path of a file under the scratch folder, as a drop would give it.
    std::string Dropped(const std::string& relative) const { return folder->File(relative).string(); }

    std::unique_ptr<ScratchGameFolder> folder;

private:
    std::map<std::string, std::string> savedAliases;
    std::map<std::string, std::unique_ptr<VLMEngine::Texture>> savedTextures;
    std::unordered_map<std::string, std::unique_ptr<VLMEngine::SpriteSource>> savedSources;
    std::map<std::string, std::unique_ptr<VLMEngine::AnimationTrack>> savedAnimations;
};

} // namespace EditorTest
