#include "toolkit/table_header.h"

#include <algorithm>
#include <optional>
#include <span>

#include "rt/text.h"
#include "toolkit/common_keywords.h"
#include "toolkit/keyword_match.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

constexpr std::size_t kWordLength = 128;

// A keyword that a table parser stores itself, and the field its first value word goes to.
template <class Record> struct OwnKeyword {
    std::string_view keyword;
    rt::ReadTarget (*field)(Record&);
};

const OwnKeyword<TB0Param> kTableKeywords[] = {
    {":deltat", [](TB0Param& h) -> rt::ReadTarget { return &h.deltaT; }},
    {":unitconversion", [](TB0Param& h) -> rt::ReadTarget { return &h.unitConversion; }},
    {":name", [](TB0Param& h) -> rt::ReadTarget { return &h.name; }},
};

const OwnKeyword<FlowParam> kFlowKeywords[] = {
    {":routingdeltat", [](FlowParam& h) -> rt::ReadTarget { return &h.routingDeltaT; }},
    {":fillflag", [](FlowParam& h) -> rt::ReadTarget { return &h.fillFlag; }},
};

// When the keyword is one of the table's own, reads the first word of the value text into its
// field (words after it are ignored) and gives the result; nothing when it is not.
template <class Record>
std::optional<std::int32_t> take_own_keyword(rt::Io& io, Record& header,
                                             std::span<const OwnKeyword<Record>> own,
                                             std::string_view keyword, std::int32_t keyLen,
                                             const std::string& line) {
    const auto match = std::find_if(own.begin(), own.end(), [&](const OwnKeyword<Record>& k) {
        return keyword_is(keyword, keyLen, k.keyword);
    });
    if (match == own.end())
        return std::nullopt;
    std::string word(kWordLength, ' ');
    std::string unused_rest;
    if (SPLITLINE(line, word, unused_rest) == 0)
        return -1;
    const rt::ReadTarget target = match->field(header);
    io.read_text_or_stop(word, std::span<const rt::ReadTarget>(&target, 1));
    return 1;
}

} // namespace

std::int32_t PARSETB0PARAM(rt::Io& io, TB0Param& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    if (const auto taken =
            take_own_keyword<TB0Param>(io, header, kTableKeywords, keyword, keyLen, line))
        return *taken;
    const std::int32_t common = PARSEENSIMPARAMTB0(io, header, keyword, keyLen, line);
    if (common != 0)
        return common;
    return PARSECOORDSYSPARAMTB0(io, header, keyword, keyLen, line);
}

std::int32_t PARSEFLOWPARAM(rt::Io& io, FlowParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    if (const auto taken =
            take_own_keyword<FlowParam>(io, header, kFlowKeywords, keyword, keyLen, line))
        return *taken;
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSETEMP2PARAM(rt::Io& io, Temp2Param& header, std::string_view keyword,
                             std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSERAGPARAM(rt::Io& io, RagParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSERESVPARAM(rt::Io& io, ResvParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSERESVINPARAM(rt::Io& io, ResvInParam& header, std::string_view keyword,
                              std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSEDIVPARAM(rt::Io& io, DivParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSECOURSEPARAM(rt::Io& io, CourseParam& header, std::string_view keyword,
                              std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

std::int32_t PARSELVLPARAM(rt::Io& io, LvlParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

} // namespace toolkit
