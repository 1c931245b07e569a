/*
 * Checks the bytes of a font file before use and words the first problem found; an empty string
 * means none was found. Problem works inwards from the signature and table directory to the
 * required tables, their sizes, the glyph locations and the character map, and then has FreeType
 * load the outlines. Bytes does the bounded reads. Many results are dereferenced without a test
 * because an earlier step has already proved the range, so the order of the checks matters.
 * FreeTypeCause turns FreeType's error codes into text, here and for font loading.
 */
#include "render/FontFileCheck.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace VLMEngine
{

namespace
{

// FreeType's own list of its error texts, built the way its error header offers.
struct FreeTypeErrorText
{
    int code;
    const char* text;
};
// clang-format off
#undef FTERRORS_H_
// The error header was already included through FreeType's main header; with its guard removed it
// can be read again, and these macros turn its entries into array elements.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
// The null text marks the closing entry, which FreeTypeCause must skip.
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeErrorText freeTypeErrorTexts[] =
#include FT_ERRORS_H
    // clang-format on

    // Big-endian reads that fail, rather than read past the end, outside the bytes.
    class Bytes
{
public:
    // Holds a view and no copy, so the data must outlive this object.
    explicit Bytes(std::string_view data) : data(data) {}

    bool Holds(uint64_t offset, uint64_t length) const
    {
        // Comparing with the remaining size avoids the overflow that offset + length could have.
        // Of 100 bytes, offset 90 leaves 10, so a length of 20 fails.
        return offset <= data.size() && length <= data.size() - offset;
    }
    std::optional<uint32_t> U8(uint64_t offset) const
    {
        if (!Holds(offset, 1))
            return std::nullopt;
        return Byte(offset);
    }
    std::optional<uint32_t> U16(uint64_t offset) const
    {
        if (!Holds(offset, 2))
            return std::nullopt;
        return static_cast<uint32_t>(Byte(offset) << 8 | Byte(offset + 1));
    }
    std::optional<uint32_t> U32(uint64_t offset) const
    {
        if (!Holds(offset, 4))
            return std::nullopt;
        return Byte(offset) << 24 | Byte(offset + 1) << 16 | Byte(offset + 2) << 8 | Byte(offset + 3);
    }
    bool Tag(uint64_t offset, const char* tag) const
    {
        // Compares exactly four bytes, so tags that contain zero bytes are compared in full.
        return Holds(offset, 4) && std::memcmp(data.data() + offset, tag, 4) == 0;
    }

private:
    // Does no range check; callers use Holds first. The unsigned cast keeps a byte such as 0xFF at
    // 255 instead of a negative number.
    uint32_t Byte(uint64_t offset) const { return static_cast<unsigned char>(data[offset]); }
    std::string_view data;
};

struct Table
{
    uint64_t offset = 0; // 0: missing, as the rasteriser takes it
    uint64_t length = 0;
};

// The first record of the tag, as the rasteriser finds it.
Table FindTable(const Bytes& bytes, uint32_t tableCount, const char* tag)
{
    // The dereferences below need the whole directory to lie in the data, which Problem checks
    // before its first call.
    for (uint32_t i = 0; i < tableCount; ++i)
    {
        const uint64_t record = 12 + 16 * uint64_t{i};
        if (bytes.Tag(record, tag))
            return {*bytes.U32(record + 8), *bytes.U32(record + 12)};
    }
    return {};
}

// The glyph the character map gives a character, reading only what the rasteriser reads for it; no
// value when a read would leave the bytes or the map is one it cannot use.
std::optional<uint32_t> GlyphOf(const Bytes& bytes, uint64_t map, uint32_t character)
{
    const std::optional<uint32_t> format = bytes.U16(map);
    // No value means damage, while 0 means the character merely has no glyph; Problem rejects only
    // the first.
    if (!format)
        return std::nullopt;
    if (*format == 0)
    {
        const std::optional<uint32_t> length = bytes.U16(map + 2);
        if (!length)
            return std::nullopt;
        // Signed arithmetic keeps a length below 6 from wrapping to a huge number. A length of 262
        // covers characters 0 to 255.
        if (static_cast<int64_t>(character) >= static_cast<int64_t>(*length) - 6)
            return 0;
        return bytes.U8(map + 6 + character);
    }
    if (*format == 6)
    {
        const std::optional<uint32_t> first = bytes.U16(map + 6);
        const std::optional<uint32_t> count = bytes.U16(map + 8);
        if (!first || !count)
            return std::nullopt;
        // With a first of 32 and a count of 95, characters 32 to 126 are covered.
        if (character < *first || character >= *first + *count)
            return 0;
        return bytes.U16(map + 10 + (character - *first) * 2);
    }
    if (*format == 4)
    {
        const std::optional<uint32_t> segCountX2 = bytes.U16(map + 6);
        const std::optional<uint32_t> searchRangeX2 = bytes.U16(map + 8);
        const std::optional<uint32_t> selector = bytes.U16(map + 10);
        const std::optional<uint32_t> rangeShiftX2 = bytes.U16(map + 12);
        if (!segCountX2 || !searchRangeX2 || !selector || !rangeShiftX2)
            return std::nullopt;
        // As the rasteriser keeps them: 16-bit counts halved.
        const uint32_t segCount = (*segCountX2 >> 1) & 0xFFFF;
        uint32_t searchRange = (*searchRangeX2 >> 1) & 0xFFFF;
        uint32_t entrySelector = *selector;
        const uint32_t rangeShift = (*rangeShiftX2 >> 1) & 0xFFFF;
        const uint64_t endCount = map + 14;
        // Finds the first segment whose end is not below the character. Take ends 10, 20, 30, 40,
        // 65535, a searchRange of 4, an entrySelector of 2, a rangeShift of 1 and character 25.
        // The shifted end 20 moves the search to entry 1, and stepping back gives entry 0. The
        // rounds then test 30, which does not move it, and 20, which moves it to entry 1. The
        // final step forward gives entry 2, whose end is 30.
        uint64_t search = endCount;
        const std::optional<uint32_t> shifted = bytes.U16(search + rangeShift * 2);
        if (!shifted)
            return std::nullopt;
        if (character >= *shifted)
            search += rangeShift * 2;
        search -= 2;
        // The selector comes from the file but is at most 65535, so the loop ends even on damaged
        // data.
        while (entrySelector != 0)
        {
            searchRange >>= 1;
            const std::optional<uint32_t> end = bytes.U16(search + searchRange * 2);
            if (!end)
                return std::nullopt;
            if (character > *end)
                search += searchRange * 2;
            --entrySelector;
        }
        search += 2;
        const uint32_t item = static_cast<uint32_t>(((search - endCount) >> 1) & 0xFFFF);
        const std::optional<uint32_t> end = bytes.U16(endCount + 2 * uint64_t{item});
        // The rasteriser asserts that the search found the character's segment.
        if (!end || character > *end)
            return std::nullopt;
        // The extra 2 skips a padding word after the ends. With five segments, the starts lie at
        // map + 26, the deltas at map + 36 and the range offsets at map + 46.
        const std::optional<uint32_t> start = bytes.U16(map + 14 + segCount * 2 + 2 + 2 * uint64_t{item});
        if (!start)
            return std::nullopt;
        // The character falls in the gap before this segment.
        if (character < *start)
            return 0;
        const uint64_t rangeOffsetAt = map + 14 + segCount * 6 + 2 + 2 * uint64_t{item};
        const std::optional<uint32_t> rangeOffset = bytes.U16(rangeOffsetAt);
        if (!rangeOffset)
            return std::nullopt;
        if (*rangeOffset == 0)
        {
            const std::optional<uint32_t> delta = bytes.U16(map + 14 + segCount * 4 + 2 + 2 * uint64_t{item});
            if (!delta)
                return std::nullopt;
            // The sum wraps at 16 bits, which lets a delta lower the number: 65 + 65500 gives
            // glyph 29.
            return (character + *delta) & 0xFFFF;
        }
        // The offset counts from its own place in the file. At map + 50 with a value of 10, a
        // character two past the start is read from map + 64.
        return bytes.U16(*rangeOffset + (character - *start) * 2 + rangeOffsetAt);
    }
    if (*format == 12 || *format == 13)
    {
        const std::optional<uint32_t> groups = bytes.U32(map + 12);
        // Checking the whole group array here is what allows the unchecked dereferences in the
        // search. The 64-bit product cannot overflow.
        if (!groups || !bytes.Holds(map + 16, uint64_t{*groups} * 12))
            return std::nullopt;
        // The search keeps to the half-open range from low up to high, and a map with no groups
        // falls straight through to glyph 0.
        int64_t low = 0;
        int64_t high = *groups;
        while (low < high)
        {
            const int64_t mid = low + ((high - low) >> 1);
            const uint64_t group = map + 16 + static_cast<uint64_t>(mid) * 12;
            const uint32_t startCharacter = *bytes.U32(group);
            const uint32_t endCharacter = *bytes.U32(group + 4);
            if (character < startCharacter)
                high = mid;
            else if (character > endCharacter)
                low = mid + 1;
            else
            {
                const uint32_t startGlyph = *bytes.U32(group + 8);
                // Format 12 numbers glyphs on through the group: start character 65 with glyph 36
                // gives 38 for character 67. Format 13 gives the whole group one glyph.
                return *format == 12 ? startGlyph + character - startCharacter : startGlyph;
            }
        }
        return 0;
    }
    return std::nullopt; // the rasteriser asserts on every other format
}

// Every glyph outline loaded by FreeType, which checks each against the bytes its location gives.
std::string FreeTypeProblem(std::string_view data, uint32_t glyphCount)
{
    // This library instance belongs to the check alone and is closed before returning.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "the font library could not start to check it";
    std::string problem;
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so the data must stay in place until the
    // face is closed.
    const FT_Error opened = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()),
                                               static_cast<FT_Long>(data.size()), 0, &face);
    if (opened != 0)
        problem = "it is not a font FreeType can read (" + FontFileCheck::FreeTypeCause(opened) + ")";
    // A failed opening has already set the problem, so the loop does not run with a null face.
    // Loading unscaled needs no pixel size to be set.
    for (uint32_t glyph = 0; problem.empty() && glyph < glyphCount; ++glyph)
        if (const FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE); error != 0)
            problem = "its glyph " + std::to_string(glyph) + " cannot be read (" +
                      FontFileCheck::FreeTypeCause(error) + ")";
    // The face must go before the library that owns it.
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return problem;
}

} // namespace

std::string FontFileCheck::FreeTypeCause(int error)
{
    for (const FreeTypeErrorText& entry : freeTypeErrorTexts)
        if (entry.text != nullptr && entry.code == error)
            return entry.text;
    // Codes missing from the list still give a usable message.
    return "FreeType error " + std::to_string(error);
}

std::string FontFileCheck::Problem(std::string_view data)
{
    const Bytes bytes(data);
    // Twelve bytes hold the signature and the table count, so both can be read below without a
    // test.
    if (data.size() < 12)
        return "it is not a TrueType font (" + std::to_string(data.size()) + " bytes)";
    // OpenType files with other outlines pass here, so that the missing "glyf" table can give them
    // a more exact message.
    static const char* const versions[] = {"\x00\x01\x00\x00", "1\0\0\0", "true", "typ1", "OTTO"};
    bool known = false;
    for (const char* version : versions)
        known = known || bytes.Tag(0, version);
    if (!known)
        return "it is not a TrueType font";

    const uint32_t tableCount = *bytes.U16(4);
    if (!bytes.Holds(12, uint64_t{tableCount} * 16))
        return "it is cut short: its table directory ends after the file";
    // Covers tables that are not needed too. Afterwards a read inside a table's length is known to
    // lie inside the file.
    for (uint32_t i = 0; i < tableCount; ++i)
    {
        const uint64_t record = 12 + 16 * uint64_t{i};
        if (!bytes.Holds(*bytes.U32(record + 8), *bytes.U32(record + 12)))
            return "it is cut short or damaged: its table \"" + std::string(data.substr(record, 4)) +
                   "\" ends after the file";
    }

    struct Needed
    {
        const char* tag;
        // These cover the fixed reads below: 54 bytes of "head" reach the format at 50, and 36 of
        // "hhea" reach the count at 34.
        uint64_t minimum; // bytes the metrics are read from
    };
    const Needed needed[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4},
                             {"maxp", 6}, {"loca", 2},  {"glyf", 0}};
    for (const Needed& table : needed)
    {
        const Table found = FindTable(bytes, tableCount, table.tag);
        if (found.offset == 0)
            return std::string("it has no \"") + table.tag + "\" table" +
                   (std::strcmp(table.tag, "glyf") == 0 ? " (only TrueType outlines can be used)" : "");
        if (found.length < table.minimum)
            return std::string("its \"") + table.tag + "\" table is too short";
    }
    const Table head = FindTable(bytes, tableCount, "head");
    const Table hhea = FindTable(bytes, tableCount, "hhea");
    const Table hmtx = FindTable(bytes, tableCount, "hmtx");
    const Table maxp = FindTable(bytes, tableCount, "maxp");
    const Table loca = FindTable(bytes, tableCount, "loca");
    const Table glyf = FindTable(bytes, tableCount, "glyf");
    const Table cmap = FindTable(bytes, tableCount, "cmap");

    const uint32_t glyphCount = *bytes.U16(maxp.offset + 4);
    const uint32_t longMetrics = *bytes.U16(hhea.offset + 34);
    if (longMetrics == 0)
        return "its \"hhea\" table gives no glyph metrics";
    // Full records take 4 bytes and the remaining glyphs 2: 100 glyphs with 10 full records need
    // 220 bytes. The condition keeps the subtraction from wrapping when there are more records
    // than glyphs.
    if (hmtx.length <
        4 * uint64_t{longMetrics} + (glyphCount > longMetrics ? 2 * uint64_t{glyphCount - longMetrics} : 0))
        return "its \"hmtx\" table is too short for its glyphs";

    const uint32_t locaFormat = *bytes.U16(head.offset + 50);
    if (locaFormat > 1)
        return "its \"head\" table gives an unknown glyph location format";
    const uint64_t entrySize = locaFormat == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, because a glyph ends where the next begins.
    // With 2-byte entries, 100 glyphs need 202 bytes.
    if (loca.length < (uint64_t{glyphCount} + 1) * entrySize)
        return "its \"loca\" table is too short for its glyphs";
    uint64_t previous = 0;
    for (uint32_t glyph = 0; glyph <= glyphCount; ++glyph)
    {
        const uint64_t at = loca.offset + glyph * entrySize;
        // Short entries store half the offset, so 150 means byte 300.
        const uint64_t location = locaFormat == 0 ? uint64_t{*bytes.U16(at)} * 2 : *bytes.U32(at);
        // Equal neighbours are allowed and mean a glyph without an outline.
        if (location < previous || location > glyf.length)
            return "its glyph locations (\"loca\") point outside its outlines (\"glyf\")";
        previous = location;
    }

    // The character map the rasteriser chooses: the last Unicode one of the list.
    const uint32_t mapCount = *bytes.U16(cmap.offset + 2);
    if (cmap.length < 4 + 8 * uint64_t{mapCount})
        return "its \"cmap\" table is cut short";
    uint64_t map = 0;
    for (uint32_t i = 0; i < mapCount; ++i)
    {
        // The chosen map's offset is not checked here; GlyphOf tests its reads against the end of
        // the data.
        const uint64_t record = cmap.offset + 4 + 8 * uint64_t{i};
        const uint32_t platform = *bytes.U16(record);
        const uint32_t encoding = *bytes.U16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            map = cmap.offset + *bytes.U32(record + 4);
    }
    if (map == 0)
        return "it has no Unicode character map";
    for (uint32_t character = firstCharacter; character <= lastCharacter; ++character)
    {
        const std::optional<uint32_t> glyph = GlyphOf(bytes, map, character);
        if (!glyph)
            return "its character map (\"cmap\") is damaged";
        // Glyph 0 stands for a missing character, so it passes even when the font declares no
        // glyphs.
        if (*glyph >= glyphCount && *glyph != 0)
            return "its character map (\"cmap\") names glyphs it does not have";
    }

    // Comes last because the outlines are loaded by the glyph count that the tables above were
    // checked against.
    return FreeTypeProblem(data, glyphCount);
}

} // namespace VLMEngine
