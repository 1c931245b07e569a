#pragma once

#include <vector>

#include "engine/ISystem.h"
#include "render/Mesh.h"

namespace VLMEngine
{

// Owns the meshes everything is drawn with. A mesh's id is its position in `meshes`.
class MeshManager : public ISystem
{
public:
    MeshManager() : ISystem("MeshManager") {}

    // Builds the unit quad (id 0) and the line (id 1).
    void Init() override;
    // Deletes every mesh in the table, those appended by other systems included, and empties it.
    void Shutdown() override;

    static constexpr int quadMesh = 0;
    static constexpr int lineMesh = 1;

    // Owned. Other systems append their own meshes and remember the id they got.
    inline static std::vector<Mesh*> meshes;
};

} // namespace VLMEngine
