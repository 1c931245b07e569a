#include "render/CoordinateSpaces.h"

namespace VLMEngine
{

// Stand-ins: the matrices stay identity until the coordinate spaces land.
void UpdateCameraMatrices() {}
void UpdateGuiMatrices() {}
void UpdateWindowMatrices() {}

} // namespace VLMEngine
