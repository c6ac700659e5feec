// Text-line utilities of the keyword-file readers: split a line into its first word and the
// rest, count words, turn tabs into blanks, fold case, test number characters, take the last
// word of a path, read a yes/no word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Longest line the splitting routines look at; the rest of a longer line is ignored.
constexpr std::size_t kSplitLineLength = 98304;

// Splits the line (tabs counted as blanks, leading blanks dropped) into its first word and the
// left-adjusted rest. A first word in quotes, double or single alike, is taken whole, blanks
// included, without its quotes.
// `word` and `rest` are fixed-length texts (assigned cut or blank-padded to their length).
// Returns 0 for a blank line (word and rest untouched), 1 for one word, 2 for a word and a rest.
std::int32_t SPLITLINE(std::string_view line, std::string& word, std::string& rest);

// Number of runs of non-blank characters, tabs counting as blanks.
std::int32_t COUNTWORDS(std::string_view line);

// The first word of `text` at or after `from`, with `from` moved past it; empty when none is
// left. Taken in turn from 0, these are the words COUNTWORDS counts in a text no longer than
// kSplitLineLength.
std::string_view next_word(std::string_view text, std::size_t& from);

// The first value word of a keyword's value part at or after `from`, with `from` moved past it;
// empty when none is left. A word that begins with a quote, of either kind, is a quoted text as a
// free-form read takes one: it runs on to its closing quote (a doubled quote inside stands for
// one), blanks included, and over whatever is glued to that quote, up to the next blank, unless a
// slash is glued to it, which begins a note; a quote the text does not close runs to its end. Any
// other word is next_word's.
std::string_view next_value_word(std::string_view text, std::size_t& from);

// The last word of the value once forward slashes count as blanks, into the fixed-length `root`.
// Returns 1, or 0 for a blank value (root untouched).
std::int32_t EXTRACTFILENAMEROOT(std::string_view value, std::string& root);

// In-place substitutions over the trimmed text; true when a character was replaced.
bool DETAB(std::string& text);
bool DESLASH(std::string& text);
bool TOLOWERCASE(std::string& text);

// True when every character up to the trimmed length is a digit, ".", "-" or "+".
bool ISNUMBER(std::string_view text);

// True when the text starts with "y" or "t", in either case.
bool GETBOOLEAN(std::string_view text);

// Normalises a line read from a keyword file: tabs become blanks and the text is left-adjusted.
void normalize_line(std::string& line);

} // namespace toolkit
