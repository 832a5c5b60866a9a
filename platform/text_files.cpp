#include "platform/text_files.h"

#include <algorithm>
#include <cstring>

#include "platform/binary_file.h"
#include "platform/text_codec.h"

namespace vantrel {

namespace {

// Where the byte c next occurs in data from `from` on; size when it does not.
qsizetype NextByte(const char* data, qsizetype from, qsizetype size, char c) {
  const void* at = std::memchr(data + from, c, static_cast<size_t>(size - from));
  return at ? static_cast<const char*>(at) - data : size;
}

// Calls line(from, to) for each line of bytes, as SplitTextLines cuts them.
// The next CR and the next LF are each found with memchr and looked for
// again only once the lines have passed them, so every byte is looked at
// once whatever mix of line ends the file holds.
template <typename Line>
void ForEachTextLine(const QByteArray& bytes, EmptyLines empty, Line line) {
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype nextCr = -1;
  qsizetype nextLf = -1;
  qsizetype start = 0;
  while (start < size) {
    if (nextCr < start) nextCr = NextByte(data, start, size, '\r');
    if (nextLf < start) nextLf = NextByte(data, start, size, '\n');
    const qsizetype end = std::min(nextCr, nextLf);
    if (end == size) {
      line(start, size);  // a last line without a line break
      return;
    }
    if (end > start || empty == EmptyLines::Keep) line(start, end);
    start = end + 1;
    if (data[end] == '\r' && start < size && data[start] == '\n') ++start;
  }
}

}  // namespace

QStringList SplitTextLines(const QByteArray& bytes, EmptyLines empty) {
  // Counted first, so the list is allocated once at its size.
  qsizetype count = 0;
  ForEachTextLine(bytes, empty, [&](qsizetype, qsizetype) { ++count; });
  QStringList lines;
  lines.reserve(count);
  const char* data = bytes.constData();
  ForEachTextLine(bytes, empty, [&](qsizetype from, qsizetype to) {
    lines.append(FromWindows1252(data + from, static_cast<int>(to - from)));
  });
  return lines;
}

QByteArray JoinTextLines(const QStringList& lines) {
  // One buffer for the whole file: a character takes at most one byte.
  qsizetype most = 0;
  for (const QString& line : lines) most += line.size() + 2;
  QByteArray bytes(most, Qt::Uninitialized);
  char* out = bytes.data();
  for (const QString& line : lines) {
    out += ToWindows1252(QStringView(line), out);
    *out++ = '\r';
    *out++ = '\n';
  }
  bytes.truncate(out - bytes.constData());
  return bytes;
}

QStringList ReadTextLines(const QString& path, EmptyLines empty) {
  return SplitTextLines(ReadWholeFile(path, kTextFileSizeLimit), empty);
}

void WriteTextLines(const QString& path, const QStringList& lines, LinkAtPath link) {
  AtomicWriteFile(path, JoinTextLines(lines), link);
}

}  // namespace vantrel
