/*
 * Sends one tb0 header keyword down a chain of parsers: the table's own keyword list, then the
 * common header parser, then the coordinate-system parser. The first parser to give a result ends
 * the chain. Flow headers put their two keywords in front of that chain. Every other table kind
 * passes its embedded tb0 header straight in, so all kinds share one set of table keywords.
 */
#include "toolkit/table_header.h"

#include "toolkit/common_keywords.h"
#include "toolkit/keyword_fields.h"

namespace toolkit {

namespace {

// Pairs each lower-cased keyword with the TB0Param member that takes its value; the table is
// handed to parse_keyword_field.
const KeywordField<TB0Param> kTableKeywords[] = {
    {":deltat", &TB0Param::deltaT},
    {":unitconversion", &TB0Param::unitConversion},
    {":name", &TB0Param::name},
};

const KeywordField<FlowParam> kFlowKeywords[] = {
    {":routingdeltat", &FlowParam::routingDeltaT},
    {":fillflag", &FlowParam::fillFlag},
};

} // namespace

std::int32_t PARSETB0PARAM(rt::Io& io, TB0Param& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    // A result here means the table knows the keyword: its 1 or -1 is returned as it stands, and
    // no later parser is asked.
    if (const auto taken = parse_keyword_field(io, header, kTableKeywords, keyword, keyLen, line))
        return *taken;
    const std::int32_t common = PARSEENSIMPARAMTB0(io, header, keyword, keyLen, line);
    // Only 0 moves on. A -1 is a known keyword with a bad value, so it must not be tried again as
    // a coordinate-system keyword.
    if (common != 0)
        return common;
    // Last in the chain, so its 0 is the whole chain's "unknown keyword".
    return PARSECOORDSYSPARAMTB0(io, header, keyword, keyLen, line);
}

std::int32_t PARSEFLOWPARAM(rt::Io& io, FlowParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    // Flow keywords are tried before the table ones, so a keyword in both lists would be stored in
    // FlowParam.
    if (const auto taken = parse_keyword_field(io, header, kFlowKeywords, keyword, keyLen, line))
        return *taken;
    return PARSETB0PARAM(io, header.tb0, keyword, keyLen, line);
}

// These kinds forward everything to their tb0 member, so they accept exactly the table keywords.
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
