#pragma once

#include <string>
#include <vector>

namespace VLMEngine
{

// A value that picks one of several named options: the option texts and the index of the chosen one
// (-1 for none). JSON keeps the chosen option's text, never the options or the index, so reordering
// an option list does not change what a file means.
class DropDown
{
public:
    DropDown() = default;
    explicit DropDown(std::vector<std::string> optionTexts) : options(std::move(optionTexts)) {}
    DropDown(std::initializer_list<std::string> optionTexts) : options(optionTexts) {}

    // Selects the first option equal to `text` (exact, case-sensitive). An empty text keeps the
    // current choice; a text that is no option raises "Bad index for DropDown choice!" and keeps it too.
    void SetChoice(const std::string& text);

    // Every option followed by one NUL: the item list a combo box takes (it ends at an empty item).
    std::string GetComboItems() const;

    // The chosen option's text, or "" when nothing valid is chosen (negative or past the end).
    std::string SelectedText() const;

    std::vector<std::string> options;
    int selected = -1;
};

} // namespace VLMEngine
