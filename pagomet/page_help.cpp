/*
 * Prints a fixed help text: a table compiled into the program holds the screen line by line, and
 * one function walks it from top to bottom into the Output it is given.
 */
#include "page_help.h"

#include <string_view>

namespace {

// Each entry is one screen line without its line ending. The commas matter: C++ joins adjacent
// string literals, so a lost one would merge two lines without an error. An escaped quote or
// backslash takes two characters here but prints as one, so such lines look longer in the source
// than on screen. The default of 66 named in the text is a copy of the one in PageRun and
// initPageSettings; nothing ties them together.
constexpr std::string_view kHelp[] = {
    "Purpose:   Counts the number of pages text files will take up when",
    "           printed.",
    "",
    "Format:    PAGOMET [/S] filespec [[filespec ...] [/lines] [/Ccolumns]] ...",
    "",
    "Type:      Internal   External",
    "                        ***",
    "",
    "Remarks:   \"Filespec\" refers to one or more files whose length you",
    "           want to calculate.  All files specified must be ordinary",
    "           ASCII text files (as opposed to files from a word",
    "           processor, for example).  \"Lines\" refers to the number of",
    "           lines that can fit on a page.  The default is 66 because",
    "           most printers can fit 66 lines on a page.  However, some",
    "           laser printers can only fit 60 lines per page, so be sure",
    "           to specify the correct number of lines for your printer.",
    "           Both \"filespec\" and \"lines\" can be specified more than once",
    "           on the command line.  Any \"lines\" parameter refers to all",
    "           filespecs that precede it up to the last \"lines\" parameter.",
    "           \"Columns\" is the printable width of a line, and works the",
    "           same way: a longer line wraps onto as many lines as it",
    "           fills, as a printer wraps it.  Without it, or with /C0,",
    "           lines do not wrap.",
    "           If you include the \"/S\" parameter on the command line, page",
    "           subtotals will be printed after every page-length or",
    "           width change.",
    "           Calling PAGOMET without any parameters brings up this page.",
    "",
    "Examples:  PAGOMET MYFILE.TXT",
    "           PAGOMET C:\\TEXT\\*.DOC",
    "           PAGOMET CHAPTER1.ASC /88",
    "           PAGOMET CHAPTER1.ASC /60 /C80",
    "           PAGOMET MYFILE.TXT C:\\TEXT\\*.DOC /66",
    "                   CHAPTER1.ASC /88",
    "           PAGOMET | MORE",
    "           PAGOMET > LPT1:",
    "           PAGOMET A:CHAPT???.* /60 A:CHAP???.* /80 /S > RESULTS.TXT",
    "",
    "",
    "SEND ALL QUESTIONS AND COMMENTS ABOUT PAGOMET TO:",
    "The margineer and pagomet project (README.md in its source tree)",
    "Its issue tracker, where every question and problem is read",
    "Report the command line, the file counted and the output seen",
    "",
};

}  // namespace

void showPageHelp(Output& out) {
  // The loop takes its bounds from the array, so lines can be added or removed with no count to
  // update here.
  for (const std::string_view line : kHelp)
    out.write(line).endLine();
}
