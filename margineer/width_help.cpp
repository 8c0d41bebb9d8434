/*
 * Holds the help screen as a table of lines and writes it through Output, which supplies the line
 * ends.
 */
#include "width_help.h"

#include <string_view>

namespace {

// One entry for each screen line, without a line end; an empty entry gives a blank line. The
// defaults quoted here (8.0, 10.0 and 1) repeat those set by initWidthSettings, so a change there
// needs one here.
constexpr std::string_view kHelp[] = {
    "Purpose:   Measure the width in characters of an ASCII text file.",
    "",
    "Format:    MARGINEER filespec [[/W#][/P#] [filespec]]... [/V#]",
    "",
    "Type:      Internal   External",
    "                        ***",
    "",
    "Remarks:   /W# specifies the width of the printable page in inches",
    "           (default:  /W8.0).  /W# may be set more than once on the command",
    "           line.  /W# refers to all the files to the LEFT of it.",
    "",
    "           /P# specifies the current print pitch as measured in characters",
    "           per inch (default:  /P10.0).  /P# may be set more than once on",
    "           the command line.  /P# refers to all the files to the LEFT of",
    "           it.",
    "",
    "           /V# sets the verbosity of MARGINEER's output (default:  /V1).  #",
    "           must be between 0 (least verbose) and 3 (most verbose).",
    "",
    "Examples:  MARGINEER MYFILE.TXT",
    "           MARGINEER *.TXT /V3",
    "           MARGINEER MANUAL?.DOC /W14.0 MANUAL?.TXT /P16.666",
    "           MARGINEER REPORT*.ASC /W8 REPORT*.DAT /W14",
    "           MARGINEER > LPT1:",
    "",
    "",
    "SEND ALL QUESTIONS AND COMMENTS ABOUT MARGINEER TO:",
    "The margineer and pagomet project (README.md in its source tree)",
    "Its issue tracker, where every question and problem is read",
    "Report the command line, the file measured and the output seen",
};

}  // namespace

// The loop takes its length from the table, so a new entry is written without a change here, but
// the count of 30 in the header has to follow.
void showWidthHelp(Output& out) {
  for (const std::string_view line : kHelp)
    out.write(line).endLine();
}
