#pragma once
// The printed pages of a long recording: the averaged beats (eight rows of
// one record each, one row a minute, twelve averaged beats a row) and the
// condensed lead (ten rows of three 10-second strips of the rhythm lead).
// Each page is a print job of its own; the pages to print come from the page
// planning (output/long_record_pages.h), so every record the file holds is
// reached, the last one included. Widget-free; tests print on the recording
// printer.
//
// Shared state they change on purpose: the records are loaded one after
// another with LoadEcgRecord, so afterwards RecordIndex, LeadBuffers and
// EcgHeader hold the last record read; RPeaks and the beat detector's other
// results are refilled for each averaged row. Each record comes from the file
// the command loaded, unchanged (RecordRead::ToAct): a recording another
// program stored anew under its name meanwhile ends the job with
// RecordingReplaced, never mixing two recordings on one print.

#include <functional>

#include <QString>

#include "core/beat_averaging.h"
#include "output/long_record_pages.h"
#include "output/print_frame.h"

namespace vantrel {

// The print window's progress bar: `begin` gives a page's number of steps
// (the bar goes back to 0), `step` the steps drawn so far.
struct LongPrintProgress {
  std::function<void(int steps)> begin;
  std::function<void(int position)> step;
};

// The size in bytes of CurrentEcgFile (current directory). Throws InOutError
// when it cannot be opened.
qint64 CurrentRecordingSize(const AppState& state);

// --- averaged beats ------------------------------------------------------------

// The drawn cells of an averaged beat, 65 − before .. after + 60, follow
// LongRecordAveragingWindowFor (core/beat_averaging.h), shared with the PDF.

// The word for minutes at the foot of the page: "MINUTEN" (Dutch, German),
// "MINUTS" (English), "MINUTES" (French); empty for another language.
QString AverageMinutesWord(int taal);

// The dot grid in `gridColor`, the title "  AVERAGE" and the column labels
// D1 .. V6.
void PrintGridAverage(PrintPage& page, ColorValue gridColor);
// The averaged beat of lead 1..12 of the loaded record in row 0..7, from the
// beats the detector last found (RPeaks), drawn for `heartRate` in `color`.
void PrintBeatAverage(PrintPage& page, int lead, int row, int heartRate, ColorValue color);
// One averaged-beat page as its own job on `printer`.
void PrintAveragePage(AppState& state, PrinterService& printer, const LongRecordPage& page,
                      const LongPrintProgress& progress = {});

// --- condensed lead ------------------------------------------------------------

// "CONDENS D1" .. "CONDENS V6" for leads 1..12; empty for another number.
QString CondensTitle(int lead);
// The patient line: name (30), first name (20), birth date (10) and number
// (20) as stored, blanks kept, joined by single blanks.
QString CondensPatientLine(const EcgTextBlock& text);

// Strip 1..3 of row 1..10 from lead `lead` of the loaded record (1 = I ..
// 12 = V6; another value gives lead II), in `color`. A strip is
// w = W × 2150 / 6720 dots wide (the condensed PDF's proportion), strip s
// starts at W / 25 + (s − 1) × w and sample i lies i × w / 3000 to its right,
// so a row's three strips end inside the page.
void PrintStripCondens(PrintPage& page, int strip, int row, int lead, ColorValue color);
// One condensed page as its own job on `printer`; the lead is read from the
// settings file at its start (StoredRhythmLead).
void PrintCondensPage(AppState& state, PrinterService& printer, const LongRecordPage& page,
                      const LongPrintProgress& progress = {});

// --- the print command -------------------------------------------------------

using LongPagePrinter = void (*)(AppState&, PrinterService&, const LongRecordPage&, const LongPrintProgress&);

// Prints the pages of part `part` of the part list (0 the whole recording)
// of CurrentEcgFile, as it is now, one job a page, all in one print command
// (RunPrintCommand: the PDF-file printer makes one file of them). Returns the
// number of pages printed. An error stops the command there (the failing
// page's job has been aborted; the PDF-file printer writes no file) and goes
// on to the caller.
int PrintLongRecording(AppState& state, PrinterService& printer, const LongRecordLayout& layout, int part,
                       LongPagePrinter printPage, const LongPrintProgress& progress = {});

}  // namespace vantrel
