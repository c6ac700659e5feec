/*
 * Checks that backspacing twice after the end of a file whose last record ends in a line end
 * rereads that last record: the first step undoes the end, the second steps over the record.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "rt/io.h"
#include "support/temp_dir.h"

namespace {

TEST(IoLastRecord, TheLineEndOfTheLastRecordIsNotPartOfIt) {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    testing_support::write_file("d.txt", "a\nlast\n");
    ASSERT_EQ(io.open(5, "d.txt", rt::OpenMode::Old), 0);
    // A six-character buffer shows the blank padding added after each shorter record.
    std::string buf(6, '?');
    ASSERT_EQ(io.read_record(5, buf), rt::kReadOk);
    EXPECT_EQ(buf, "a     ");
    ASSERT_EQ(io.read_record(5, buf), rt::kReadOk);
    EXPECT_EQ(buf, "last  ");
    EXPECT_EQ(io.read_record(5, buf), rt::kReadEnd);
    io.backspace(5); // over the end of the file
    io.backspace(5); // over the last record
    ASSERT_EQ(io.read_record(5, buf), rt::kReadOk);
    EXPECT_EQ(buf, "last  ");
}

} // namespace
