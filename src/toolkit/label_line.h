// A line of a label form, a label and then its value, as the precipitation-grid description and
// the legacy gauge file's header give them: read free-form from a unit, the value taken as the
// keyword files take one.
#pragma once

#include <string>

#include "rt/io.h"
#include "rt/list_read.h"
#include "rt/records.h"

namespace toolkit {

// What the read of a label line gave.
struct LabelLineRead {
    int status = rt::kReadOk;
    rt::ListReadError read;
    // When the label's line holds no value after the label: the stop text that names that line
    // and says so ("" otherwise). The read itself would name a later line, or the end of the file.
    std::string missing;
};

// Reads the next label line of `unit`, blank lines before it passed over as a free-form read
// passes them: its first item into `label`, the next into `value`.
//
// A text value is taken from the label's own line, as the keyword files take a value: a line
// that ends after its label leaves it out, since any word of the next line would read as a text.
// A text that a null value, a slash or nothing but blanks in quotes leaves out, while the line
// goes on to give a value, stops the run naming the line and the label; with nothing after it,
// it fails the read as a number left out does (kReadLeftOut, item 2, and what left it out). A
// quote left open before a blank stops the run: whether the words after the blank belong to the
// text, no one can tell.
//
// A number that a null value or a slash leaves out fails the read (kReadLeftOut); one may stand
// on the next line, as a free-form read takes it there. When the read fails on a later line than
// the label's, or meets the end of the file after it, that line holds no value.
LabelLineRead read_label_line(rt::Io& io, int unit, std::string& label, rt::ReadTarget value);

} // namespace toolkit
