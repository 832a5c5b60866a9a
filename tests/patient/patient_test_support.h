#pragma once
// Shared pieces of the patient tests: a prefix with a work directory and a
// current directory, and field comparisons on the stored bytes.

#include <array>

#include <QByteArray>
#include <QDir>
#include <QString>

#include "platform/text_codec.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "core/fixed_fields.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {

// The bytes a field holds.
template <std::size_t N>
QByteArray Bytes(const std::array<char, N>& field) {
  return QByteArray(field.data(), int(N));
}

// What a text stored in an N-character field looks like when it fits.
inline QByteArray Padded(const QString& text, int width) {
  return ToWindows1252(text).leftJustified(width, ' ');
}

// The four fields as the main window's creation leaves them: "?" and blanks.
inline void SetQuestionMarks(AppState& state) {
  auto& h = state.EcgHeader;
  StrToFixedField(QStringLiteral("?"), h.PatientName);
  StrToFixedField(QStringLiteral("?"), h.PatientFirstName);
  StrToFixedField(QStringLiteral("?"), h.PatientBirthDate);
  StrToFixedField(QStringLiteral("?"), h.PatientNumber);
}

// A prefix whose work directory is C:\Vantrel32\Data and whose current
// directory is C:\Work. Members in this order: the prefix exists before the
// state's current directory is made.
struct PatientFixture {
  testing::TempPrefix prefix;
  AppState state;

  explicit PatientFixture(Build build = Build::Vantrel32) : state(build) {
    QDir().mkpath(WorkDirPath());
    QDir().mkpath(CurrentDirPath());
    state.settings.WorkDir = QStringLiteral("C:\\Vantrel32\\Data");
    state.currentDir.Set(QStringLiteral("C:\\Work"));
    SetQuestionMarks(state);
  }
  QString WorkDirPath() const { return prefix.Drive('c') + "/Vantrel32/Data"; }
  QString CurrentDirPath() const { return prefix.Drive('c') + "/Work"; }
  void WriteIdentXml(const QByteArray& bytes) const {
    prefix.WriteFile("c/Vantrel32/Data/ident.xml", bytes);
  }
};

}  // namespace vantrel
