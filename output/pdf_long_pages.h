#pragma once
// The PDF layouts of a long recording, and the export that writes them.
//
// Condensed lead: one lead, 5 minutes (30 records) a page as 10 rows of three
// 10-second strips, one strip per record. Averaged beats: 8 minutes a page,
// one row a minute (every sixth record), the averaged beat of each of the 12
// leads in its column. Both on pages of 6720 × 4800 units with a line grid,
// a white footer band, the patient line, the user and the footer link.
//
// The pages load the records they draw: afterwards RecordIndex, LeadBuffers
// and EcgHeader hold the last record read (the averaged beats also leave its
// RPeaks), and RecordIndex names it: a record that no longer loads leaves
// record 0 in the buffers (the loader's rule) and RecordIndex 0. The
// recording file is only read.

#include <functional>

#include <QString>

#include "platform/pdf_writer.h"
#include "core/app_state.h"
#include "output/long_record_pages.h"
#include "output/pdf_export.h"

namespace vantrel {

// The progress bar of a long-recording window: set back to 0 with a new
// maximum at the start of each page, advanced by one for each strip or beat
// drawn. Either may be empty.
struct LongPdfProgress {
  std::function<void(int maximum)> restart;
  std::function<void()> step;
};

// Condensed strips: strip s (1..3) of row r (1..10) starts at
// x = 268 + (s − 1) × 2150, y = r × 369 + 80; sample i of the record lies
// i × 2150 / 3000 to the right, so the three strips of a row, 30 seconds,
// fit between the minute labels and the page's right edge.
inline constexpr int kPdfCondensLeft = 268;
inline constexpr int kPdfCondensStripWidth = 2150;

// "CONDENS  D1" .. "CONDENS  V6" for lead 0..11 (LeadBuffers order); empty
// for any other value.
QString PdfCondensTitle(int lead);

// The condensed page page.number (from 0) of lead 0..11 (another value draws
// lead II without a title). Strip k (0..29) of the page is record
// page.firstRecord + k, drawn while k < page.recordCount and the record
// loads; the minute labels read 5 × number + 1 .. 5 × number + 5.
void DrawPdfCondensPage(PdfWriter& writer, AppState& state, const PdfSettings& settings, int lead,
                        const LongRecordPage& page, const LongPdfProgress& progress = {});

// The averaged-beat page page.number (from 1): rows 0..7 are the records
// AveragedRowRecords(page), row labels 8 × (number − 1) + r + 1; a record
// that does not load ends the rows.
void DrawPdfAveragePage(PdfWriter& writer, AppState& state, const PdfSettings& settings, const LongRecordPage& page,
                        const LongPdfProgress& progress = {});

enum class LongPdfLayout { Condens, Average };

// The layout's pages and its default file name.
const LongRecordLayout& LongPdfPages(LongPdfLayout layout);
QString LongPdfDefaultName(LongPdfLayout layout);

// What the export button of a long-recording window asks for.
struct LongPdfChoice {
  LongPdfLayout layout = LongPdfLayout::Condens;
  int part = kWholeRecordingPart;  // the part list's item
  int lead = 1;                    // condensed lead 0..11 (lead II by default)
};

// The size in bytes of the recording file (CurrentEcgFile in the current
// directory); 0 when there is none.
qint64 RecordingFileSize(const AppState& state);

// The pages of a choice for the recording file as it is now (its whole
// records, every page of the whole recording).
LongRecordPlan PlanLongPdf(const AppState& state, const LongPdfChoice& choice);

// The export: plans the pages from the recording file's size, then, in the
// export frame of ExportPdf (temporary file, password, viewer, abort on any
// failure), draws each planned page, starting a new 6720 × 4800 page for
// every page after the first. A recording without a whole record (or a part
// the recording does not have) writes nothing and fails with "No ecg found".
PdfExportResult ExportLongPdf(PdfWriter& writer, AppState& state, const PdfSettings& settings,
                              const PdfExportRequest& request, const LongPdfChoice& choice,
                              const LongPdfProgress& progress = {});

}  // namespace vantrel
