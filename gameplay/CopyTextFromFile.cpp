#include "gameplay/CopyTextFromFile.h"

#include <cstdio>

#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"
#include "render/Text.h"

namespace VLMEngine
{

CopyTextFromFile::CopyTextFromFile() : Component(ComponentTypeName<CopyTextFromFile>()) {}

CopyTextFromFile* CopyTextFromFile::Clone() const
{
    return new CopyTextFromFile(*this);
}

void CopyTextFromFile::SetFilename(const std::string& value)
{
    filename = value;
    loaded = false;
}

bool CopyTextFromFile::ReadDataText(const std::string& name, std::string& text)
{
    if (!IsSafeRelativeName(name, true))
    {
        std::fprintf(stderr,
                     "Ossivane: the text file \"%s\" is not read: it must be a file inside the data folder "
                     "'%s' (no \"..\", not an absolute path)\n",
                     name.c_str(), dataFolder.c_str());
        return false;
    }
    std::string raw;
    std::string why;
    const FileReadStatus status = ReadRegularFile(ToFileSystemPath(dataFolder + name), raw, why);
    // A missing file leaves the text as it is, unsaid; one that is there but cannot be read (a folder
    // in its place) is a damaged install the player should hear about.
    if (status == FileReadStatus::Failed)
        std::fprintf(stderr, "Ossivane: the text file '%s' cannot be read (%s); the text is left as it is\n",
                     (dataFolder + name).c_str(), why.c_str());
    if (status != FileReadStatus::Read)
        return false;
    // Files written on any system read alike: CR LF and a lone CR are each one line break.
    text.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '\r')
        {
            text.push_back('\n');
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        }
        else
            text.push_back(raw[i]);
    }
    return true;
}

void CopyTextFromFile::Update(float dt)
{
    (void)dt;
    if (loaded)
        return;
    // Set before the attempt, so a missing Text or a failed read is not tried again each frame.
    loaded = true;
    Text* target = owner->GetComponent<Text>();
    if (target == nullptr)
        return;
    std::string text;
    // The content is replaced on success alone; a failed read leaves the old text standing.
    if (ReadDataText(filename, text))
        target->content = std::move(text);
}

const MemberList& CopyTextFromFile::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember file("Filename", &CopyTextFromFile::GetFilename, &CopyTextFromFile::SetFilename);
        return MemberList{&file};
    }();
    return list;
}

} // namespace VLMEngine
