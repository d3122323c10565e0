#pragma once
// The program-wide printer routines: the check that a printer exists
// before a print dialog opens, and a report's printer and paper taken from
// the default printer.

class QPrinter;
class TReportPrinter;

// True when the system knows at least one printer; otherwise the operator
// is told "No printers are installed on this computer" (an information
// message with one OK button) and the result is false.
bool CheckPrinterInstalled();

// Gives the report's printer the system's default printer and that
// printer's paper size. Without a default printer the report's printer
// is left as it is.
void InitReportPrinter(QPrinter &AReportPrinter);
// The same for a report of ours: the default printer's name, and its
// paper as the report's paper (the orientation stays the report's).
void InitReportPrinter(TReportPrinter &AReportPrinter);
