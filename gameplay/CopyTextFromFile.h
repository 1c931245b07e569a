#pragma once

#include <string>

#include "objects/Component.h"

namespace VLMEngine
{

// Fills its object's Text with a text file of the data folder (the credits), once, and again each
// time "Filename" is set. Only names inside the data folder are read: one that climbs out of it or is
// absolute is refused with a message.
class CopyTextFromFile : public Component
{
public:
    CopyTextFromFile();
    CopyTextFromFile* Clone() const override;

    void Update(float dt) override;
    // "Filename".
    const MemberList& GetMembers() override;

    const std::string& GetFilename() const { return filename; }
    // Stores the name and reads the file again at the next update.
    void SetFilename(const std::string& value);

    // The whole text of the data-folder file `name`, line ends as single newlines; false (with a
    // message for a refused name) when it cannot be read.
    static bool ReadDataText(const std::string& name, std::string& text);

    // Where "Filename" is looked up; tests point it elsewhere.
    inline static std::string dataFolder = "..\\Resources\\Data\\";

    // Relative to the data folder.
    std::string filename = "credits.txt";
    bool loaded = false;

private:
    CopyTextFromFile(const CopyTextFromFile& other) = default;
};

} // namespace VLMEngine
