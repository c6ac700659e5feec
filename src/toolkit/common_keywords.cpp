#include "toolkit/common_keywords.h"

#include "rt/text.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

// What a format requires after ":filetype", and how the refusal names it.
struct FileTypeRule {
    std::string_view word;
    std::string_view expected;
};

constexpr FileTypeRule kGridFileType{"r2c", "Expected: r2c"};
constexpr FileTypeRule kTableFileType{"tb0", "Expected: TB0"};

enum class EnSimValue { FileType, Text, AttributeName };

struct EnSimKeyword {
    std::string_view keyword;
    EnSimValue kind;
    std::string EnSimParam::*text = nullptr;
    // The texts that only describe the file (the program that wrote it, when) may be paths such
    // as /opt/tools/writer: a slash they begin with is part of them, not a value left out.
    SlashInValue slash = SlashInValue::EndsIt;
};

const EnSimKeyword kEnSimKeywords[] = {
    {":filetype", EnSimValue::FileType, &EnSimParam::fileType},
    {":application", EnSimValue::Text, &EnSimParam::application, SlashInValue::PartOfIt},
    {":writtenby", EnSimValue::Text, &EnSimParam::writtenBy, SlashInValue::PartOfIt},
    {":creationdate", EnSimValue::Text, &EnSimParam::creationDate, SlashInValue::PartOfIt},
    {":datatype", EnSimValue::Text, &EnSimParam::dataType, SlashInValue::PartOfIt},
    {":version", EnSimValue::Text, &EnSimParam::version, SlashInValue::PartOfIt},
    {":name", EnSimValue::Text, &EnSimParam::name},
    {":attributename", EnSimValue::AttributeName},
};

const KeywordField<CoordSysParam> kCoordSysKeywords[] = {
    {":projection", &CoordSysParam::projection},
    {":ellipsoid", &CoordSysParam::ellipsoid},
    {":zone", &CoordSysParam::zone},
};

// ":filetype": the format's own word, then the data format word.
std::int32_t parse_file_type(rt::Io& io, EnSimParam& header, std::string& line,
                             const FileTypeRule& rule) {
    std::string word(kValueWordLength, ' ');
    std::string rest(line.size(), ' ');
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    rt::assign(header.fileType, word);
    if (!rt::eq_padded(word, rule.word)) {
        io.put(rt::kConsole, "ERROR in file: ");
        io.put(rt::kConsole, rule.expected, " Found: ", word);
        return -1;
    }
    line = rest;
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    TOLOWERCASE(word);
    if (rt::eq_padded(word, "ascii")) {
        header.dataFormat = 0;
        return 1;
    }
    if (rt::eq_padded(word, "binary")) {
        header.dataFormat = 1;
        return 1;
    }
    io.put(rt::kConsole, " Stopped: ", "invalid file format");
    return -1;
}

// The attribute's number and what follows it. A comma right after the number separates it from the
// name as a blank does, as a spreadsheet writes such a line (":AttributeName,6,Elev").
std::int32_t split_attribute_number(std::string_view line, std::string& word, std::string& rest) {
    const std::int32_t words = SPLITLINE(line, word, rest);
    const std::size_t first = rt::first_text(line);
    const std::size_t comma = rt::trimmed(word).find(',');
    if (words == 0 || rt::is_quote(line[first]) || comma == 0 || comma == std::string::npos)
        return words;
    const std::size_t after = first + comma + 1;
    std::string_view more = line.substr(after, rt::trim_len(line.substr(after)));
    more.remove_prefix(rt::first_text(more));
    rt::assign(rest, more);
    rt::assign(word, std::string_view(word).substr(0, comma));
    return more.empty() ? 1 : 2;
}

// ":attributename": the attribute's number, then its name, into the next entry of ATTLIST.
std::int32_t parse_attribute_name(rt::Io& io, EnSimParam& header, std::string& line) {
    std::string word(kValueWordLength, ' ');
    std::string rest(line.size(), ' ');
    if (split_attribute_number(line, word, rest) == 0)
        return -1;
    if (!ISNUMBER(word)) {
        io.put(rt::kConsole, "Read '", rt::trimmed(word), "'", " but expected a number");
        return -1;
    }
    // A header declaring more attributes than the list holds is refused, so the reader stops
    // naming the file and the line instead of writing past the list.
    if (header.attCount >= AttributeList::kSize)
        return -1;
    ++header.attCount;
    Attribute& entry = header.ATTLIST(header.attCount);
    io.text_or_stop(word, entry.number);
    line = rest;
    return read_first_word(io, ":attributename " + std::string(rt::trimmed(word)), line,
                           &entry.name);
}

std::int32_t parse_ensim(rt::Io& io, EnSimParam& header, std::string_view keyword,
                         std::int32_t keyLen, std::string& line, const FileTypeRule& rule) {
    for (const EnSimKeyword& entry : kEnSimKeywords) {
        if (!keyword_is(keyword, keyLen, entry.keyword))
            continue;
        switch (entry.kind) {
        case EnSimValue::FileType:
            return parse_file_type(io, header, line, rule);
        case EnSimValue::AttributeName:
            return parse_attribute_name(io, header, line);
        case EnSimValue::Text:
            return read_first_word(io, entry.keyword, line, &(header.*entry.text), entry.slash);
        }
    }
    return 0;
}

std::int32_t parse_coordsys(rt::Io& io, CoordSysParam& coordsys, std::string_view keyword,
                            std::int32_t keyLen, std::string_view line) {
    return parse_keyword_field(io, coordsys, kCoordSysKeywords, keyword, keyLen, line).value_or(0);
}

} // namespace

std::int32_t PARSEENSIMPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                             std::int32_t keyLen, std::string& line) {
    return parse_ensim(io, header.ensim, keyword, keyLen, line, kGridFileType);
}

std::int32_t PARSECOORDSYSPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                                std::int32_t keyLen, std::string& line) {
    return parse_coordsys(io, header.coordsys, keyword, keyLen, line);
}

std::int32_t PARSEENSIMPARAMTB0(rt::Io& io, TB0Param& header, std::string_view keyword,
                                std::int32_t keyLen, std::string& line) {
    return parse_ensim(io, header.ensim, keyword, keyLen, line, kTableFileType);
}

std::int32_t PARSECOORDSYSPARAMTB0(rt::Io& io, TB0Param& header, std::string_view keyword,
                                   std::int32_t keyLen, std::string& line) {
    return parse_coordsys(io, header.coordsys, keyword, keyLen, line);
}

std::int32_t value_words_read(std::string_view keyword, std::int32_t keyLen) {
    for (const EnSimKeyword& entry : kEnSimKeywords)
        if (entry.kind != EnSimValue::Text && keyword_is(keyword, keyLen, entry.keyword))
            return 2;
    return 1;
}

bool ISLATLONG(const CoordSysParam& coordsys) {
    return is_lat_long(coordsys.projection);
}

bool is_lat_long(std::string_view projection) {
    std::string PROJSTRING = rt::fixed(projection, 12);
    TOLOWERCASE(PROJSTRING);
    return rt::trim_len(PROJSTRING) == 7 && rt::eq_padded(PROJSTRING, "latlong");
}

} // namespace toolkit
