/*
 * Turns a recording's byte size into a count of whole records and pages, the list of pages for a
 * chosen part, and the texts of the part list. WholeRecordsOfSize feeds both LongRecordPageCount
 * and LongRecordPartList. PlanLongRecordPages builds every page through PageAt, so page numbers,
 * first records and record counts all come from one formula.
 */
#include "output/long_record_pages.h"

#include <algorithm>
#include <limits>

#include "core/ecg_record_format.h"

namespace vantrel {

int WholeRecordsOfSize(qint64 fileSize) {
  if (fileSize <= 0) return 0;
  // The quotient is capped at INT_MAX, so a huge file cannot overflow the int result.
  return static_cast<int>(std::min<qint64>(fileSize / kEcgRecordSize, std::numeric_limits<int>::max()));
}

int LongRecordPageCount(int recordCount, const LongRecordLayout& layout) {
  if (recordCount <= 0 || layout.recordsPerPage <= 0) return 0;
  // Ceiling division: 49 records at 48 a page give 48 / 48 + 1 = 2 pages, and the second page
  // holds record 48 alone.
  return (recordCount - 1) / layout.recordsPerPage + 1;
}

namespace {

LongRecordPage PageAt(int index, int recordCount, const LongRecordLayout& layout) {
  LongRecordPage page;
  page.number = layout.firstPageNumber + index;
  page.firstRecord = index * layout.recordsPerPage;
  // The last page can be short: with 49 records, page index 1 starts at 48 and holds min(48, 49 −
  // 48) = 1 record.
  page.recordCount = std::min(layout.recordsPerPage, recordCount - page.firstRecord);
  return page;
}

}  // namespace

LongRecordPlan PlanLongRecordPages(int recordCount, const LongRecordLayout& layout, int part, int maxPages) {
  LongRecordPlan plan;
  const int pageCount = LongRecordPageCount(recordCount, layout);
  // A single-page part counts from 1, so part 3 is page index 2; a part past the last page gives
  // an empty plan.
  if (part > kWholeRecordingPart) {
    if (part <= pageCount) plan.pages.push_back(PageAt(part - 1, recordCount, layout));
    return plan;
  }
  // A negative part gives an empty plan.
  if (part < kWholeRecordingPart) return plan;
  const int kept = maxPages > 0 ? std::min(maxPages, pageCount) : pageCount;
  plan.pages.reserve(static_cast<size_t>(kept));
  for (int i = 0; i < kept; ++i) plan.pages.push_back(PageAt(i, recordCount, layout));
  if (kept < pageCount) {
    plan.omittedPages = pageCount - kept;
    // Example: 200 records at 48 a page make 5 pages; with maxPages 2, 3 pages are omitted,
    // starting at record 96 and holding 104 records.
    plan.firstOmittedRecord = kept * layout.recordsPerPage;
    plan.omittedRecords = recordCount - plan.firstOmittedRecord;
  }
  return plan;
}

std::vector<int> AveragedRowRecords(const LongRecordPage& page) {
  std::vector<int> rows;
  for (int r = 0; r < kAveragedRowsPerPage; ++r) {
    const int offset = kRecordsPerMinute * r;
    // Stops at the first row outside the page: a page of 20 records gives rows at offsets 0, 6, 12
    // and 18.
    if (offset >= page.recordCount) break;
    rows.push_back(page.firstRecord + offset);
  }
  return rows;
}

QStringList LongRecordPartList(qint64 fileSize, const LongRecordLayout& layout) {
  QStringList items;
  const int records = WholeRecordsOfSize(fileSize);
  if (records < 2) {
    // Below two records the length is given in seconds from the raw byte count, at 10 seconds a
    // record, so a trailing partial record still counts here.
    const qint64 seconds = std::max<qint64>(0, fileSize) * 10 / kEcgRecordSize;
    items << QStringLiteral("COMPLET ( only %1 SEC )").arg(seconds);
  } else {
    items << QStringLiteral("COMPLET (%1 MIN )").arg(records / kRecordsPerMinute);
  }
  const int pages = LongRecordPageCount(records, layout);
  for (int k = 1; k <= pages; ++k) {
    items << QStringLiteral("%1 - %2 MIN").arg((k - 1) * layout.minutesPerPage).arg(k * layout.minutesPerPage);
  }
  return items;
}

}  // namespace vantrel
