/*
 * Pins down how the toolkit's text helpers split, count, classify and rewrite single input lines,
 * mostly through case tables. Output buffers are std::strings whose preset length acts as a fixed
 * width. The helpers are expected to fill, cut or blank-pad each buffer to exactly that length, so
 * every test sizes its buffers on purpose. Results are compared either through rt::trimmed or
 * against the full padded string. Each test builds its own buffers and shares no state with the
 * others.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "rt/text.h"
#include "toolkit/parse_utilities.h"

namespace {

using toolkit::SPLITLINE;

// One SPLITLINE expectation: the input line, the returned count (0 for a blank line, 1 for a word
// alone, 2 for a word and a rest), and the trimmed word and rest.
struct SplitCase {
    const char* line;
    int result;
    const char* word;
    const char* rest;
};

TEST(Splitline, WordAndRestTable) {
    // An unclosed quote turns into a leading blank of the word (" open"), with a count of 2 when
    // more text follows. A quote inside a plain word such as a"b is an ordinary character. A
    // closing quote glued to text ends the word right there.
    const SplitCase cases[] = {
        {"word", 1, "word", ""},
        {" \t word \t ", 1, "word", ""},
        {":key\tvalue  # comment", 2, ":key", "value  # comment"},
        {":key    value", 2, ":key", "value"},
        {"\"two words\"", 1, "two words", ""},
        {"\"two words\" rest", 2, "two words", "rest"},
        {"\"\"", 1, "", ""},
        {"\"quoted\"glued more", 2, "quoted", "glued more"},
        {"\"open quote here", 2, " open", "quote here"},
        {"\"open", 1, " open", ""},
        {"a\"b c", 2, "a\"b", "c"},
        {"\"2020/01/05 10:00:00.000\"", 1, "2020/01/05 10:00:00.000", ""},
        // Apostrophes quote alike.
        {"'two words' rest", 2, "two words", "rest"},
        {"''", 1, "", ""},
        {"'tb0'  ASCII", 2, "tb0", "ASCII"},
        {"'it\"s' x", 2, "it\"s", "x"},
        {"'open quote here", 2, " open", "quote here"},
    };
    for (const auto& c : cases) {
        // Both buffers start filled with '?'. The trimmed comparisons then prove that SPLITLINE
        // blank-fills the whole buffer and not just the part it needs. The widths 128 and 64 are
        // large enough that no case is cut.
        std::string word(128, '?'), rest(64, '?');
        EXPECT_EQ(SPLITLINE(c.line, word, rest), c.result) << c.line;
        EXPECT_EQ(rt::trimmed(word), c.word) << c.line;
        EXPECT_EQ(rt::trimmed(rest), c.rest) << c.line;
    }
}

// A line of only blanks and tabs returns 0 and must write neither buffer, so the caller's previous
// contents survive.
TEST(Splitline, BlankLineLeavesWordAndRestUntouched) {
    for (const char* line : {"", "   ", " \t \t"}) {
        std::string word = "before", rest = "also";
        EXPECT_EQ(SPLITLINE(line, word, rest), 0);
        EXPECT_EQ(word, "before");
        EXPECT_EQ(rest, "also");
    }
}

TEST(Splitline, WordIsCutToItsBufferAndTabsInTheRestBecomeBlanks) {
    // The word has room for four characters, so "abcdefgh" is cut to "abcd". The rest is sixteen
    // wide, and its tab becomes a blank before it is padded out.
    std::string word(4, ' '), rest(16, ' ');
    EXPECT_EQ(SPLITLINE("abcdefgh x\ty", word, rest), 2);
    EXPECT_EQ(word, "abcd");
    EXPECT_EQ(rest, "x y             ");
}

TEST(Splitline, RestIsCutBeforeItIsLeftAdjusted) {
    // The blanks after the first word count against a short rest before they are dropped.
    // After a plain word the rest starts behind the first blank, after a closing quote right
    // behind the quote.
    const std::pair<const char*, const char*> cases[] = {{"a   bcdef", "bcd  "},
                                                         {"\"q\"   bcdef", "bc   "}};
    for (const auto& [line, expected] : cases) {
        // Trace of the first case: the rest begins behind the first blank as "  bcdef", is cut to
        // five as "  bcd", then left-adjusted to "bcd  ". In the quoted case it begins as "
        // bcdef", is cut to "   bc", and becomes "bc   ".
        std::string word(8, ' '), rest(5, '?');
        EXPECT_EQ(SPLITLINE(line, word, rest), 2) << line;
        EXPECT_EQ(rest, expected) << line;
    }
}

TEST(Splitline, UnclosedQuoteWithAnEmptyWordBuffer) {
    // A zero-length word buffer takes nothing. The count is still 2, and the rest after the
    // unclosed quote's first word is filled as usual.
    std::string word, rest(8, ' ');
    EXPECT_EQ(SPLITLINE("\"open quote", word, rest), 2);
    EXPECT_EQ(word, "");
    EXPECT_EQ(rest, "quote   ");
}

TEST(Splitline, TheRestMayBeTheLineItself) {
    std::string word(8, ' '), line = "1 2 3       ";
    // The line and the rest are the same string here, so this pins that writing the rest does not
    // spoil the split.
    EXPECT_EQ(SPLITLINE(line, word, line), 2);
    EXPECT_EQ(rt::trimmed(word), "1");
    EXPECT_EQ(rt::trimmed(line), "2 3");
}

// A value word in quotes, of either kind, runs on to the quote that closes it, as a free-form read
// takes a quoted text, and over what is glued to that quote but a slash; any other value word is a
// word.
TEST(NextValueWord, AWordInQuotesRunsToItsClosingQuote) {
    struct Case {
        const char* text;
        std::vector<const char*> words;
    };
    // Doubled quotes of the word's own kind stay inside it, as in it''s and say ""hi"". A quote of
    // the other kind is plain text. A quote that opens mid-word (a"b) starts no quoted run, so c"
    // becomes a word of its own.
    const Case cases[] = {
        {"basin\\x.csv  # note", {"basin\\x.csv", "#", "note"}},
        {"  \"old basin\\x.csv\"  note", {"\"old basin\\x.csv\"", "note"}},
        {"'old basin\\x.csv' note", {"'old basin\\x.csv'", "note"}},
        {"\"a, b / c\",d e", {"\"a, b / c\",d", "e"}},
        {"'it''s a' b", {"'it''s a'", "b"}},
        {"\"say \"\"hi\"\"\" b", {"\"say \"\"hi\"\"\"", "b"}},
        {"\"it's\" 'say \"hi\"'", {"\"it's\"", "'say \"hi\"'"}},
        {"\"old basin\"\\x.csv y", {"\"old basin\"\\x.csv", "y"}},
        // A slash glued to the closing quote begins a note.
        {"\"a/b\"/note c", {"\"a/b\"", "/note", "c"}},
        {"'12'/", {"'12'", "/"}},
        {"\"\" x", {"\"\"", "x"}},
        {"\"open quote to the end", {"\"open quote to the end"}},
        {"a\"b c\" d", {"a\"b", "c\"", "d"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> words;
        // at is the cursor that next_value_word advances through the text. An empty view ends the
        // loop, and an empty quoted word comes back with its quotes, so it never stops the loop
        // early.
        std::size_t at = 0;
        for (std::string_view w = toolkit::next_value_word(c.text, at); !w.empty();
             w = toolkit::next_value_word(c.text, at))
            words.push_back(w);
        EXPECT_EQ(words, std::vector<std::string_view>(c.words.begin(), c.words.end())) << c.text;
    }
}

TEST(Countwords, CountsRunsOfNonBlanks) {
    EXPECT_EQ(toolkit::COUNTWORDS("   "), 0);
    EXPECT_EQ(toolkit::COUNTWORDS("a\t\t\tb"), 2);
    // Quotes do not group words here, unlike SPLITLINE: the quoted pair counts as two words.
    EXPECT_EQ(toolkit::COUNTWORDS("\"two words\" third"), 3);
    EXPECT_EQ(toolkit::COUNTWORDS(" one "), 1);
}

// Trailing blanks and tabs in any mix, over a line far longer than its words, as table lines
// are: the rest after the word never keeps a trailing blank or tab.
TEST(Splitline, TrailingBlanksAndTabsInAnyMixAreDropped) {
    const std::string tails[] = {" \t", "\t ", "\t\t  \t",
                                 std::string(20, ' ') + "\t" + std::string(40, ' ')};
    for (const std::string& tail : tails) {
        // The 1000 blanks after the tail make the line far longer than rest's 30 characters. The
        // expected rest is "value x" padded to exactly 30.
        const std::string line = "  :name  value x" + tail + std::string(1000, ' ');
        std::string word(20, ' '), rest(30, ' ');
        EXPECT_EQ(SPLITLINE(line, word, rest), 2);
        EXPECT_EQ(rest, rt::fixed("value x", 30));
        EXPECT_EQ(toolkit::COUNTWORDS(line), 3);
        // The tail alone, tabs included, counts as no words, so COUNTWORDS treats tabs as blanks.
        EXPECT_EQ(toolkit::COUNTWORDS(tail + std::string(100, ' ')), 0);
    }
}

TEST(ExtractFileNameRoot, LastWordOnceSlashesAreBlanks) {
    struct Case {
        const char* value;
        int result;
        const char* root;
    };
    // Only forward slashes split the path, so a backslash stays inside the root. A blank value
    // returns 0 and leaves root at its "untouched" fill.
    const Case cases[] = {
        {"basin/sub/lake_shd.r2c", 1, "lake_shd.r2c"},
        {"basin\\lake_shd.r2c", 1, "basin\\lake_shd.r2c"},
        {"  plain.csv  ", 1, "plain.csv"},
        {"   ", 0, "untouched"},
    };
    for (const auto& c : cases) {
        std::string root = rt::fixed("untouched", 128);
        EXPECT_EQ(toolkit::EXTRACTFILENAMEROOT(c.value, root), c.result) << c.value;
        EXPECT_EQ(rt::trimmed(root), c.root) << c.value;
    }
}

TEST(ExtractFileNameRoot, ShortRootTakesTheBlankBeforeTheWord) {
    std::string root(4, '?');
    // Trace: "a/bcde" becomes "a bcde". The four-wide cut takes the blank ahead of the word,
    // giving " bcd", which is left-adjusted to "bcd ". Without a slash the plain cut gives "abcd".
    EXPECT_EQ(toolkit::EXTRACTFILENAMEROOT("a/bcde", root), 1);
    EXPECT_EQ(root, "bcd ");
    EXPECT_EQ(toolkit::EXTRACTFILENAMEROOT("abcdef", root), 1);
    EXPECT_EQ(root, "abcd");
}

// Each call here is expected to return true after changing its string. DESLASH blanks the forward
// slash and the \x1c character but keeps the backslash. TOLOWERCASE lowers only A to Z, leaves
// bytes above 127 and '[' alone, and returns false when nothing changes.
TEST(Substitutions, DetabDeslashAndLowerCase) {
    std::string t = "a\tb\t  ";
    EXPECT_TRUE(toolkit::DETAB(t));
    EXPECT_EQ(t, "a b   ");
    std::string s = "a/b\\c\x1c";
    EXPECT_TRUE(toolkit::DESLASH(s));
    EXPECT_EQ(s, "a b\\c ");
    std::string l = "AbZ\xc3\x89[";
    EXPECT_TRUE(toolkit::TOLOWERCASE(l));
    EXPECT_EQ(l, "abz\xc3\x89[");
    std::string lower = "already lower";
    EXPECT_FALSE(toolkit::TOLOWERCASE(lower));
}

TEST(IsNumber, OnlyTheCharacterSetIsTested) {
    struct Case {
        const char* text;
        bool number;
    };
    // Only the character set is checked, so "+-.." passes although it is no number. The empty and
    // all-blank strings pass, while an 'e' or a comma fails. A leading blank fails, but trailing
    // blanks pass.
    const Case cases[] = {{"", true},       {"   ", true},    {"-12.5", true}, {"+-..", true},
                          {"1.0e5", false}, {"1,000", false}, {" 12", false},  {"12  ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::ISNUMBER(c.text), c.number) << "'" << c.text << "'";
}

TEST(GetBoolean, FirstLetterDecides) {
    for (const char* yes : {"Yes", "y", "True", "t"})
        EXPECT_TRUE(toolkit::GETBOOLEAN(yes)) << yes;
    // Only the first character decides, in either case, for y and t. A leading blank, a digit or
    // an empty string gives false.
    for (const char* no : {" yes", "1", "no", "false", ""})
        EXPECT_FALSE(toolkit::GETBOOLEAN(no)) << no;
}

TEST(NormalizeLine, TabsBecomeBlanksAndTheLineMovesLeft) {
    std::string line = "\t  :Key\tvalue  ";
    // Tabs become single blanks and leading blanks are dropped. The end is padded so the length
    // stays at 15 characters in and out.
    toolkit::normalize_line(line);
    EXPECT_EQ(line, ":Key value     ");
}

} // namespace
