#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/DropDown.h"
#include "data/EditSettings.h"

namespace VLMEngine
{

// One editor widget for one value: each overload draws it under `label` (the part after "##" is not
// shown but keeps widgets apart), edits `value` in place and returns true when the user changed it in
// this frame. Numbers and vectors pick their widget from the settings' EditFlags.
bool EditValue(const std::string& label, float& value, const EditSettings& settings);
bool EditValue(const std::string& label, int& value, const EditSettings& settings);
bool EditValue(const std::string& label, unsigned int& value, const EditSettings& settings);
bool EditValue(const std::string& label, glm::vec2& value, const EditSettings& settings);
bool EditValue(const std::string& label, glm::vec3& value, const EditSettings& settings);
bool EditValue(const std::string& label, glm::vec4& value, const EditSettings& settings);
bool EditValue(const std::string& label, bool& value);
bool EditValue(const std::string& label, std::string& value);
bool EditValue(const std::string& label, DropDown& value);

// The overloads that take no settings, reached from members that carry some.
inline bool EditValue(const std::string& label, bool& value, const EditSettings&)
{
    return EditValue(label, value);
}
inline bool EditValue(const std::string& label, std::string& value, const EditSettings&)
{
    return EditValue(label, value);
}
inline bool EditValue(const std::string& label, DropDown& value, const EditSettings&)
{
    return EditValue(label, value);
}

} // namespace VLMEngine
