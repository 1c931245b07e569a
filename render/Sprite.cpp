#include "render/Sprite.h"

#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "data/DropDown.h"
#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/ShaderProgram.h"
#include "render/SpriteBatch.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{
const Mesh& MeshAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= MeshManager::meshes.size())
        throw std::runtime_error("Sprite: there is no mesh " + std::to_string(index) +
                                 " (the meshes are built once the window is open)");
    return *MeshManager::meshes[static_cast<size_t>(index)];
}
} // namespace

Sprite::Sprite(int meshIndex, ShaderId shader, bool flipX, bool flipY, int32_t drawLayer,
               const std::string& sheetAlias, float alpha)
    : Component(ComponentTypeName<Sprite>()), meshIndex(meshIndex), drawMode(MeshAt(meshIndex).drawMode),
      indexCount(MeshAt(meshIndex).IndexCount()), program(ShaderManager::GetProgram(shader)),
      source(SpriteSourceManager::Get(sheetAlias)), alpha(alpha), flipX(flipX), flipY(flipY),
      drawLayer(drawLayer)
{
}

// -- Life in the draw list ----------------------------------------------------------------------

void Sprite::Init()
{
    if (owner->state == ObjectState::Active)
        RenderManager::AddSprite(*this);
}

void Sprite::Shutdown(GameObject* dyingOwner)
{
    RenderManager::RemoveSprite(*this);

    // The object's other entries are keyed by this Sprite's layer while it is the first; once it is
    // gone they belong under the next Sprite's.
    if (dyingOwner == nullptr || dyingOwner->GetComponent<Sprite>() != this)
        return;
    for (Component* component : dyingOwner->components)
    {
        auto* next = dynamic_cast<Sprite*>(component);
        if (next != nullptr && next != this)
        {
            RenderManager::MoveEntries(*dyingOwner, next->drawLayer);
            return;
        }
    }
}

void Sprite::OnStateChanged(ObjectState previous)
{
    if (owner->state != ObjectState::Active)
        RenderManager::RemoveSprite(*this);
    else if (previous != ObjectState::Active)
        RenderManager::AddSprite(*this);
}

Sprite* Sprite::Clone() const
{
    return new Sprite(*this);
}

void Sprite::SetDrawLayer(int32_t layer)
{
    drawLayer = layer;
    if (owner != nullptr && owner->GetComponent<Sprite>() == this)
        RenderManager::MoveEntries(*owner, layer);
}

// -- Per frame ----------------------------------------------------------------------------------

void Sprite::Update(float)
{
    effectOffset = glm::vec2(0.0f);
    effectScale = glm::vec2(1.0f);
    effectRotation = 0.0;
}

bool Sprite::Placement(glm::mat4& model, glm::mat4& projection) const
{
    Transform* transform = owner != nullptr ? owner->FirstTransform() : nullptr;
    const bool gui = transform != nullptr && transform->isGuiObject;

    // The model is T(offset + effect offset) x the transform's matrix x T(anchor) x R(effect
    // rotation) x T(-anchor) x S(effect scale, 0). A factor that is exactly the identity (no shift,
    // no anchor, no rotation) is left out: multiplying by it would change no value.
    const glm::vec2 shift = gui ? glm::vec2(0.0f) : offset + effectOffset;
    if (transform != nullptr)
    {
        if (transform->dirty)
            transform->RecalculateMatrix();
        model = transform->matrix;
        if (shift != glm::vec2(0.0f))
            model = glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f)) * model;
    }
    else
        model = glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f));

    if (gui)
    {
        // GUI objects ignore the offset and the effects.
        projection = GuiToNdcMatrix;
        projection[3][2] = -1.0f;
        return true;
    }
    const glm::vec3 anchor(rotationShakeAnchor, 0.0f);
    const bool anchored = anchor != glm::vec3(0.0f);
    const auto rotation = static_cast<float>(effectRotation);
    if (anchored)
        model = glm::translate(model, anchor);
    if (rotation != 0.0f)
        model = glm::rotate(model, rotation, glm::vec3(0.0f, 0.0f, 1.0f));
    if (anchored)
        model = glm::translate(model, -anchor);
    model = glm::scale(model, glm::vec3(effectScale, 0.0f));
    projection = WorldToNdcMatrix;
    projection[2][2] = static_cast<float>(drawLayer) / 1000.0f;
    return false;
}

void Sprite::Draw()
{
    // The sprite program's fragments have the texel's alpha times the sprite's: the draw can be left
    // out, or written without blending, where that gives the same pixels.
    const auto spriteProgram = ShaderManager::programs.find(ShaderId::BasicColor);
    const bool known = RenderManager::fillOnlyWhatShows && spriteProgram != ShaderManager::programs.end() &&
                       program == &spriteProgram->second &&
                       (SpriteBatch::ShowsNothing(*this) || SpriteBatch::CoversOpaquely(*this)) &&
                       SpriteBatch::BlendsBySourceAlpha();
    if (known && SpriteBatch::ShowsNothing(*this))
    {
        source->frame = frame;
        return;
    }
    const bool unblended = known && SpriteBatch::CoversOpaquely(*this);

    program->Use();
    source->frame = frame;
    source->SetUniforms(*program, flipX, flipY);
    glBindVertexArray(MeshAt(meshIndex).vao);

    glm::mat4 model;
    glm::mat4 projection;
    Placement(model, projection);
    program->SetUniformMat4("transformation", model);
    program->SetUniformMat4("projection", projection);
    program->SetUniformVec4("blend_color", color);
    program->SetUniformFloat("alpha", alpha);

    if (unblended)
        glDisable(GL_BLEND);
    glDrawElements(drawMode, indexCount, GL_UNSIGNED_SHORT, nullptr);
    if (unblended)
        glEnable(GL_BLEND);
    glUseProgram(0);
}

// -- Members ------------------------------------------------------------------------------------

namespace
{
// The alias choice with the sheet's name selected; a sheet named after no alias raises DropDown's
// error.
DropDown TextureChoice(const Sprite& sprite)
{
    DropDown choice(TextureManager::aliasNames);
    choice.SetChoice(sprite.source->name);
    return choice;
}

// The sheet of the chosen alias (made with one cell when its file has none yet); the sheet stays as
// it is when nothing valid is chosen or the alias has left the table.
void SetTextureChoice(Sprite& sprite, const DropDown& choice)
{
    try
    {
        sprite.source = SpriteSourceManager::GetOrCreate(choice.SelectedText(), 1, 1);
    }
    catch (const std::out_of_range&)
    {
    }
}
} // namespace

const MemberList& Sprite::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember color(
            "Color", +[](const Sprite& s) { return s.color; }, +[](Sprite& s, glm::vec4 v) { s.color = v; },
            EditSettings{0.0f, 0.0f, EditFlags::Color});
        static NeoMember offset(
            "Offset", +[](const Sprite& s) { return s.offset; },
            +[](Sprite& s, glm::vec2 v) { s.offset = v; });
        static NeoMember texture("Texture", &TextureChoice, &SetTextureChoice);
        static NeoMember drawLayer("Draw Layer", &Sprite::GetDrawLayer, &Sprite::SetDrawLayer,
                                   EditSettings{1.0f, -1.0f, 0});
        static NeoMember alpha(
            "Alpha", +[](const Sprite& s) { return s.alpha; }, +[](Sprite& s, float v) { s.alpha = v; },
            EditSettings{1.0f, 0.0f, EditFlags::Slider});
        static NeoMember flipX(
            "X Axis-Flip", +[](const Sprite& s) { return s.flipX; }, +[](Sprite& s, bool v) { s.flipX = v; });
        static NeoMember flipY(
            "Y Axis-Flip", +[](const Sprite& s) { return s.flipY; }, +[](Sprite& s, bool v) { s.flipY = v; });
        static NeoMember anchor(
            "Rotation Shake Anchor", +[](const Sprite& s) { return s.rotationShakeAnchor; },
            +[](Sprite& s, glm::vec2 v) { s.rotationShakeAnchor = v; }, EditSettings{0.0f, 0.0f, 0});
        return MemberList{&color, &offset, &texture, &drawLayer, &alpha, &flipX, &flipY, &anchor};
    }();
    return list;
}

} // namespace VLMEngine
