/*
 * Turns a choice into its index by text and back, and builds the list for a combo box; a choice
 * that names no valid option yields an empty text.
 */
#include "data/DropDown.h"

#include <stdexcept>

namespace VLMEngine
{

void DropDown::SetChoice(const std::string& text)
{
    if (text.empty())
        return;
    for (size_t i = 0; i < options.size(); ++i)
    {
        if (options[i] == text)
        {
            // The first match wins, so a later duplicate text cannot be selected this way.
            selected = static_cast<int>(i);
            return;
        }
    }
    throw std::runtime_error("Bad index for DropDown choice!");
}

std::string DropDown::GetComboItems() const
{
    std::string items;
    for (const std::string& option : options)
    {
        items += option;
        items += '\0';
    }
    return items;
}

std::string DropDown::SelectedText() const
{
    if (selected < 0 || static_cast<size_t>(selected) >= options.size())
        return std::string();
    return options[static_cast<size_t>(selected)];
}

} // namespace VLMEngine
