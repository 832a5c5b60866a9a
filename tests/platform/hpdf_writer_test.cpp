// The libharu writer, checked on real files with pdfinfo, pdftotext and qpdf:
// page size, compression, Windows-1252 text, links, encryption, line widths
// out of range, and that no failure or abort leaves a partial file or harms an
// earlier one.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/font_style.h"
#include "platform/hpdf_writer.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using testing::PdfInfo;
using testing::PdfInfoField;
using testing::PdfToText;
using testing::QpdfCheck;

class HpdfWriterTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // A small page with a line, a filled rectangle, a dash and text.
  void DrawSample(PdfWriter& writer, const QString& text) {
    // 6720 by 4800 is the page size the first test expects pdfinfo to report as "6720 x 4800 pts",
    // so the writer's units reach the file as points with no scaling.
    writer.SetPageWidth(6720);
    writer.SetPageHeight(4800);
    // Colour channels run from 0 to 1, so 125/255 gives a mid green of about 0.49.
    writer.SetStrokeColor(PdfColor{0, 125.0 / 255, 0});
    writer.SetLineWidth(1);
    // The pattern is a 1-unit dash then a 23-unit gap, starting at phase 0; the empty span two
    // steps later turns dashing off again.
    const int dash[] = {1, 23};
    writer.SetDash(dash, 0);
    writer.MoveTo(0, 240);
    writer.LineTo(6720, 240);
    writer.Stroke();
    writer.SetDash({}, 0);
    writer.SetFillColor(kPdfWhite);
    writer.Rectangle(0, 3360, 6720, 4800);
    writer.FillStroke();
    writer.SetFillAndStrokeColor(kPdfBlack);
    writer.SetFont(QStringLiteral("Arial"), kFontItalic, 90);
    writer.TextOut(100, 3466, text);
  }

  // Hidden files are listed too, so a leftover temporary file would fail the comparisons that
  // expect only "ecg.pdf"; NoDotAndDotDot keeps "." and ".." out of the list.
  QStringList FolderEntries() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // The drive-letter test builds its paths under prefix_.Path().
  testing::TempPrefix prefix_;
  QTemporaryDir dir_;
};

TEST_F(HpdfWriterTest, WritesAValidCompressedPageWithWindows1252TextAndALinkedWebAddress) {
  HpdfWriter writer;
  const QString path = PathOf(QStringLiteral("page.pdf"));
  // The password slot is std::nullopt, and the first test expects pdfinfo to report "Encrypted:
  // no" for it.
  writer.BeginDocument({path, QStringLiteral("Print"), true, std::nullopt, true});
  DrawSample(writer, QStringLiteral("QRS 45° * Température élevée"));
  writer.SetFont(QStringLiteral("Arial"), kFontItalic, 55);
  writer.TextOut(4480, 4666, QStringLiteral("INFO  www.vantrel.example"));
  EXPECT_EQ(writer.PageWidth(), 6720);
  EXPECT_EQ(writer.PageHeight(), 4800);
  writer.EndDocument();
  EXPECT_FALSE(writer.DocumentOpen());

  // started is false when qpdf could not be launched at all; the ASSERT then stops the test with a
  // hint instead of reporting a broken file.
  const testing::ToolRun check = QpdfCheck(path);
  ASSERT_TRUE(check.started) << "qpdf missing: run scripts/install-deps.sh";
  EXPECT_TRUE(check.Ok()) << check.out.toStdString() << check.err.toStdString();
  const testing::ToolRun info = PdfInfo(path);
  ASSERT_TRUE(info.Ok()) << info.err.toStdString();
  EXPECT_EQ(PdfInfoField(info, QStringLiteral("Pages")), QStringLiteral("1"));
  EXPECT_EQ(PdfInfoField(info, QStringLiteral("Page size")), QStringLiteral("6720 x 4800 pts"));
  EXPECT_EQ(PdfInfoField(info, QStringLiteral("Title")), QStringLiteral("Print"));
  EXPECT_EQ(PdfInfoField(info, QStringLiteral("Encrypted")), QStringLiteral("no"));
  const testing::ToolRun text = PdfToText(path);
  ASSERT_TRUE(text.Ok());
  EXPECT_TRUE(text.out.contains(QStringLiteral("QRS 45° * Température élevée"))) << text.out.toStdString();
  // The pattern allows one or more spaces, so the check passes whether pdftotext keeps or merges
  // the two spaces after INFO.
  EXPECT_TRUE(text.out.contains(QRegularExpression(QStringLiteral("INFO +www\\.vantrel\\.example")))) << text.out.toStdString();

  const QByteArray bytes = ReadWholeFile(path);
  // /FlateDecode shows that at least one stream in the file is compressed.
  EXPECT_TRUE(bytes.contains("/FlateDecode"));
  // A link annotation to the address (libharu writes "/" as \057).
  EXPECT_TRUE(bytes.contains("/S /URI")) << "no link";
  EXPECT_TRUE(bytes.contains("/URI (http:\\057\\057www.vantrel.example)"));
}

TEST_F(HpdfWriterTest, TextStandsWithItsTopLeftCornerAtThePointGiven) {
  // The page is drawn top-down; the bounding box pdftotext reports is
  // bottom-up-free (y downwards), so the text's top lies near y.
  HpdfWriter writer;
  const QString path = PathOf(QStringLiteral("text.pdf"));
  writer.BeginDocument({path, QString(), false, std::nullopt, false});
  writer.SetPageWidth(1000);
  writer.SetPageHeight(1000);
  writer.SetFont(QStringLiteral("Arial"), kFontRegular, 100);
  writer.TextOut(100, 200, QStringLiteral("Top"));
  writer.EndDocument();
  const testing::ToolRun box =
      testing::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  ASSERT_TRUE(box.Ok());
  // Only the first word's box is matched, which here is the single word "Top".
  const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
  const QRegularExpressionMatch m = word.match(box.out);
  ASSERT_TRUE(m.hasMatch()) << box.out.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), 100, 1);
  // The box's top is the font's ascent above the baseline, or a little more.
  EXPECT_NEAR(m.captured(2).toDouble(), 200, 25);
}

TEST_F(HpdfWriterTest, PasswordProtectedFileOpensOnlyWithItsPassword) {
  HpdfWriter writer;
  const QString path = PathOf(QStringLiteral("secret.pdf"));
  // The é checks that a password with a character outside ASCII still opens the file.
  const QString password = QStringLiteral("s3cret é");
  writer.BeginDocument({path, QStringLiteral("Print"), true, password, true});
  DrawSample(writer, QStringLiteral("Protected 37°"));
  writer.EndDocument();

  // The file fails to open with no password, so it has a password needed to open it and not only
  // one limiting permissions.
  EXPECT_FALSE(PdfInfo(path).Ok()) << "opened without its password";
  EXPECT_FALSE(PdfInfo(path, QStringLiteral("wrong")).Ok());
  const testing::ToolRun info = PdfInfo(path, password);
  ASSERT_TRUE(info.Ok()) << info.err.toStdString();
  EXPECT_TRUE(PdfInfoField(info, QStringLiteral("Encrypted")).contains(QStringLiteral("AES-256")))
      << PdfInfoField(info, QStringLiteral("Encrypted")).toStdString();
  EXPECT_TRUE(QpdfCheck(path, password).Ok());
  EXPECT_TRUE(PdfToText(path, password).out.contains(QStringLiteral("Protected 37°")));
  // Reading the raw bytes without the password proves the page text is stored encrypted.
  EXPECT_FALSE(ReadWholeFile(path).contains("Protected"));
}

TEST_F(HpdfWriterTest, EmptyPasswordIsRefused) {
  HpdfWriter writer;
  // An empty QString is a present but empty password, unlike std::nullopt, which means no
  // encryption; it must throw rather than yield a file that opens with no password.
  EXPECT_THROW(writer.BeginDocument({PathOf(QStringLiteral("x.pdf")), QString(), true, QString(), true}),
               PlatformError);
  EXPECT_FALSE(writer.DocumentOpen());
}

TEST_F(HpdfWriterTest, LineWidthsOutOfRangeStillGiveAValidFile) {
  HpdfWriter writer;
  const QString path = PathOf(QStringLiteral("widths.pdf"));
  writer.BeginDocument({path, QString(), false, std::nullopt, false});
  int y = 10;
  // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int, so negating
  // that literal would give a wider type.
  for (int width : {0, -3, 50, 2147483647, -2147483647 - 1}) {
    writer.SetLineWidth(width);
    writer.MoveTo(10, y);
    writer.LineTo(500, y);
    writer.Stroke();
    y += 20;
  }
  writer.EndDocument();
  EXPECT_TRUE(QpdfCheck(path).Ok());
  const QByteArray bytes = ReadWholeFile(path);
  // The checks show only that -3 never appears as a width operator, and that some width in the
  // list comes out as 10000 and one as 0.
  EXPECT_FALSE(bytes.contains("-3 w"));
  EXPECT_TRUE(bytes.contains("10000 w"));
  // The operator may start a line or follow another token, so either separator before "0 w" is
  // accepted.
  EXPECT_TRUE(bytes.contains("\n0 w") || bytes.contains(" 0 w"));
}

TEST_F(HpdfWriterTest, DashesThePdfCannotHoldAreRefused) {
  HpdfWriter writer;
  writer.BeginDocument({PathOf(QStringLiteral("d.pdf")), QString(), false, std::nullopt, false});
  const int zero[] = {0, 5};
  const int tooLong[] = {101, 5};
  const int nine[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Each of these three patterns is refused: one with a zero-length element, one with an element
  // of 101, and one with nine elements.
  EXPECT_THROW(writer.SetDash(zero, 0), PlatformError);
  EXPECT_THROW(writer.SetDash(tooLong, 0), PlatformError);
  EXPECT_THROW(writer.SetDash(nine, 0), PlatformError);
  // The document is still open after the refusals, so it is aborted to leave no file.
  writer.AbortDocument();
}

TEST_F(HpdfWriterTest, PageSizeCannotChangeOnceDrawnOn) {
  HpdfWriter writer;
  writer.BeginDocument({PathOf(QStringLiteral("s.pdf")), QString(), false, std::nullopt, false});
  writer.SetPageWidth(6720);
  writer.MoveTo(1, 1);
  // The width could still be set because nothing was drawn yet; after MoveTo, changing the height
  // throws.
  EXPECT_THROW(writer.SetPageHeight(4800), PlatformError);
  writer.AbortDocument();
  // A new page may be sized again.
  writer.BeginDocument({PathOf(QStringLiteral("s.pdf")), QString(), false, std::nullopt, false});
  writer.MoveTo(1, 1);
  writer.Stroke();
  // A new page starts with nothing drawn on it, so its size may be set again; pdfinfo then counts
  // two pages.
  writer.NewPage();
  writer.SetPageHeight(4800);
  EXPECT_EQ(writer.PageHeight(), 4800);
  writer.EndDocument();
  const testing::ToolRun info = PdfInfo(PathOf(QStringLiteral("s.pdf")));
  EXPECT_EQ(PdfInfoField(info, QStringLiteral("Pages")), QStringLiteral("2"));
}

TEST_F(HpdfWriterTest, AbortAndFailuresNeverLeaveAPartialFileNorHarmAnEarlierOne) {
  const QString path = PathOf(QStringLiteral("ecg.pdf"));
  HpdfWriter writer;
  writer.BeginDocument({path, QStringLiteral("Print"), true, std::nullopt, true});
  DrawSample(writer, QStringLiteral("first"));
  writer.EndDocument();
  const QByteArray first = ReadWholeFile(path);

  // Aborted half-way: the earlier file is whole, nothing else is left.
  writer.BeginDocument({path, QStringLiteral("Print"), true, std::nullopt, true});
  DrawSample(writer, QStringLiteral("second"));
  writer.AbortDocument();
  // After the abort, the earlier file at the same path is unchanged byte for byte.
  EXPECT_EQ(ReadWholeFile(path), first);
  // Also, no temporary file from the aborted document is left in the folder.
  EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("ecg.pdf")});

  // A failure while drawing, then the caller aborts.
  writer.BeginDocument({path, QStringLiteral("Print"), true, std::nullopt, true});
  const int bad[] = {0};
  // The refused dash leaves the document open; only the explicit abort ends it.
  EXPECT_THROW(writer.SetDash(bad, 0), PlatformError);
  writer.AbortDocument();
  EXPECT_EQ(ReadWholeFile(path), first);

  // A folder that does not exist fails at the start, before any drawing.
  EXPECT_THROW(writer.BeginDocument({PathOf(QStringLiteral("no/such/ecg.pdf")), QString(), true, std::nullopt, true}),
               InOutError);
  EXPECT_FALSE(writer.DocumentOpen());

  // A file that cannot be replaced (its folder read-only) fails at the end
  // and leaves the earlier file as it was.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  writer.BeginDocument({path, QStringLiteral("Print"), true, std::nullopt, true});
  DrawSample(writer, QStringLiteral("third"));
  // A process running as root can write despite the permissions, in which case the failure cannot
  // be provoked and the document is just aborted.
  const bool writable = QFileInfo(dir_.path()).isWritable();  // root may write anyway
  if (!writable) {
    EXPECT_THROW(writer.EndDocument(), InOutError);
    EXPECT_FALSE(writer.DocumentOpen());
  } else {
    writer.AbortDocument();
  }
  // Write permission is restored so the file can be reread and QTemporaryDir can remove the folder
  // afterwards.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(ReadWholeFile(path), first);
  EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("ecg.pdf")});
}

TEST_F(HpdfWriterTest, AMissingFolderUnderThePrefixIsNamedByItsDrive) {
  HpdfWriter writer;
  try {
    writer.BeginDocument({prefix_.Path() + "/d/none/ecg.pdf", QString(), true, std::nullopt, true});
    ADD_FAILURE() << "begun";
  } catch (const InOutError& e) {
    // The message names the path in its drive form: "d" under the prefix becomes "D:" with
    // backslashes, in double quotes.
    EXPECT_TRUE(e.Message().contains("\"D:\\none\\ecg.pdf\"")) << e.Message().toStdString();
  }
  EXPECT_FALSE(writer.DocumentOpen());
}

TEST_F(HpdfWriterTest, CallsWithoutADocumentThrow) {
  HpdfWriter writer;
  EXPECT_THROW(writer.MoveTo(0, 0), PlatformError);
  EXPECT_THROW(writer.EndDocument(), PlatformError);
  // Unlike MoveTo and EndDocument, AbortDocument with no open document does not throw.
  writer.AbortDocument();  // harmless
}

}  // namespace
}  // namespace vantrel
