// The member editing widgets. Until the editor's widgets are drawn here, no value is ever shown, so
// none is ever changed.

#include "data/EditValue.h"

namespace VLMEngine
{

bool EditValue(const std::string&, float&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, int&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, unsigned int&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, glm::vec2&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, glm::vec3&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, glm::vec4&, const EditSettings&)
{
    return false;
}
bool EditValue(const std::string&, bool&)
{
    return false;
}
bool EditValue(const std::string&, std::string&)
{
    return false;
}
bool EditValue(const std::string&, DropDown&)
{
    return false;
}

} // namespace VLMEngine
