#pragma once
// Which pages the long-recording layouts (averaged beats and condensed lead,
// printed and PDF) produce for a recording, and the part list their windows
// offer. Pure arithmetic on the number of records: no file, no printer.
//
// A long recording is a file of many 10-second records. Each layout puts a
// fixed stretch of records on a page (48 records, 8 minutes, for the averaged
// beats; 30 records, 5 minutes, for the condensed lead) and numbers its pages
// from 1 or from 0. Page q (counting from 0 whatever the printed numbering)
// starts at record q × recordsPerPage.
//
// Every record the file holds whole is planned: the last record is on a page,
// and a page whose first record is the file's last one is a page. The windows
// load each record by its index, so no "is there a further record" test can
// drop the last one.

#include <vector>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vantrel {

// What a layout puts on a page and how its pages are numbered.
struct LongRecordLayout {
  int recordsPerPage;   // P
  int minutesPerPage;   // M, for the part list
  int firstPageNumber;  // the number printed on the first page
};

// The averaged beats: 8 rows of one record each, one row per minute.
inline constexpr LongRecordLayout kAveragedBeatPages{48, 8, 1};
// The condensed lead: 10 rows of three records each.
inline constexpr LongRecordLayout kCondensedLeadPages{30, 5, 0};

// Records per minute of a recording (one record holds 10 seconds).
inline constexpr int kRecordsPerMinute = 6;
// Rows of an averaged-beat page; row r shows record firstRecord + 6 × r.
inline constexpr int kAveragedRowsPerPage = 8;

// The part list's item 0: the whole recording.
inline constexpr int kWholeRecordingPart = 0;

// The records a file of `fileSize` bytes holds whole (a record is 54988
// bytes); a trailing piece shorter than a record is not a record.
int WholeRecordsOfSize(qint64 fileSize);

// One page of a plan.
struct LongRecordPage {
  int number = 0;       // as printed: firstPageNumber for the recording's first page
  int firstRecord = 0;  // index of the page's first record in the file
  int recordCount = 0;  // records of the file on the page: 1 .. recordsPerPage
  bool operator==(const LongRecordPage&) const = default;
};

struct LongRecordPlan {
  std::vector<LongRecordPage> pages;  // in page order
  // What a page limit left out (all 0 without a limit or when it left
  // nothing out): the pages, the records on them, and the first of them.
  int omittedPages = 0;
  int omittedRecords = 0;
  int firstOmittedRecord = 0;
};

// The pages the recording has in `layout`: as many as needed to hold all
// `recordCount` records (none for 0 records).
int LongRecordPageCount(int recordCount, const LongRecordLayout& layout);

// The pages to produce for a choice of the part list. `part` 0 (the whole
// recording) gives every page of the recording; part k ≥ 1 gives page k of
// the recording alone (the (k − 1)-th counting from 0), none when the
// recording has no such page. `maxPages` above 0 keeps at most that many
// pages of the whole recording and reports the rest as omitted; 0 keeps all.
LongRecordPlan PlanLongRecordPages(int recordCount, const LongRecordLayout& layout, int part, int maxPages = 0);

// The records an averaged-beat page shows, row by row (row r is record
// firstRecord + 6 × r): only records inside the page, at most 8.
std::vector<int> AveragedRowRecords(const LongRecordPage& page);

// The part list of a file of `fileSize` bytes: item 0 "COMPLET ( only N SEC )"
// (N = fileSize × 10 / 54988) for a file of fewer than two records, else
// "COMPLET (N MIN )" (N = whole records / 6); then one item per page of the
// recording: "0 - 8 MIN", "8 - 16 MIN", ... (minutes of the layout's parts).
QStringList LongRecordPartList(qint64 fileSize, const LongRecordLayout& layout);

}  // namespace vantrel
