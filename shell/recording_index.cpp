/*
 * Builds, splits and sorts the star-separated lines of the recording index. ComposeIndexLine joins
 * the four patient fields, the directory, the file name and the date and time from HeaderLines[9].
 * SplitIndexLine takes a line apart again.
 */
#include "shell/recording_index.h"

#include <algorithm>

#include "platform/text_codec.h"

namespace vantrel {
namespace {

template <size_t N>
QString FieldPrefix(const CharField<N>& field, int count) {
  // The count is clamped to the field's size. A star inside a name becomes a blank, so it cannot
  // split the line.
  const int n = std::min<int>(count, static_cast<int>(N));
  QString text = FromWindows1252(field.data(), n).trimmed();
  text.replace(QLatin1Char('*'), QLatin1Char(' '));
  return text.trimmed();
}

}  // namespace

QStringList SplitIndexLine(const QString& line) {
  QStringList fields;
  QString rest = line;
  for (int i = 0; i < kIndexFieldCount - 1; ++i) {
    const int star = rest.indexOf(QLatin1Char('*'));
    // A missing star gives an empty field without ending the loop. The result therefore always
    // holds kIndexFieldCount entries, and the last entry is all that is left of the line.
    if (star < 0) {
      fields.append(QString());
      continue;
    }
    fields.append(rest.left(star).trimmed());
    rest.remove(0, star + 1);
  }
  fields.append(rest.trimmed());
  return fields;
}

QString ComposeIndexLine(const EcgTextBlock& text, const QString& dir, const QString& fileName) {
  const QString dateTime = FromWindows1252(text.HeaderLines[9].data(), kHeaderLineWidth).trimmed();
  return FieldPrefix(text.PatientName, 20) + '*' + FieldPrefix(text.PatientFirstName, 15) + '*' +
         FieldPrefix(text.PatientBirthDate, 10) + '*' + FieldPrefix(text.PatientNumber, 20) + '*' + dir +
         '*' + fileName + '*' + dateTime;
}

void SortIndexList(QStringList& lines) {
  // The sort ignores case and is stable, so lines that differ only in case keep their order.
  std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
}

QString DateTimeText(const QDateTime& when) {
  return when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

}  // namespace vantrel
