/*
 * Sends the current ECG recording to the upload server. The login is read from an ini file, and
 * the patient entries come from the current header. The edited entries are written back into that
 * header and stored as a recording file in the work directory, which FtpClient then sends.
 * Progress is logged into a list of memo lines. UploadSession expects Connect before Upload; Stop
 * deletes every file Upload wrote and closes the client, and the destructor calls it.
 */
#include "setup/upload_commands.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "acquisition/recording_session.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/text_trim.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/recording_index.h"
#include "core/language.h"
#include "core/settings.h"

namespace vantrel {

FtpLogin ReadUploadLogin() {
  // Host, user and password are all read from the file that the host key names.
  const IniFile ini(QString::fromLatin1(kKeyUploadHost.file), IniFile::Reading::Once);
  FtpLogin login;
  login.host = ReadTextSetting(ini, kKeyUploadHost);
  login.user = ReadTextSetting(ini, kKeyUploadUser);
  login.password = ReadTextSetting(ini, kKeyUploadPassword);
  const QString file = ini.FileName();
  if (login.host.isEmpty()) {
    throw InOutError(QStringLiteral("No upload server: %1 of [%2] in \"%3\" is not set")
                         .arg(SettingName(kKeyUploadHost), QLatin1String(kKeyUploadHost.section), WindowsPathOf(file)));
  }
  constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                           QFileDevice::WriteOther;
  // The permission check is made only when a password is set; a file that group or others may read
  // or write is refused with an InOutError.
  if (!login.password.isEmpty() && (QFile::permissions(file) & kOthers)) {
    throw InOutError(QStringLiteral("\"%1\" holds the upload password and may be read or changed by others: "
                                    "make it readable by its owner only")
                         .arg(WindowsPathOf(file)));
  }
  return login;
}

UploadEntries UploadEntriesOf(const AppState& state) {
  const EcgHeaderData& h = state.EcgHeader;
  // Only the last name's first letter leaves the practice.
  return {FixedFieldToString(h.PatientName).left(1), FixedFieldToString(h.PatientFirstName),
          FixedFieldToString(h.PatientBirthDate), FixedFieldToString(h.PatientNumber),
          FixedFieldToString(h.HeaderLines[10])};
}

// Languages 1 and 2 share one set of texts, 4 has its own, and any other value falls back to the
// English texts.
UploadTexts UploadWindowTexts(int taal) {
  switch (taal) {
    case 1:
    case 2:
      return {"Verbinden", "Upload", "Stoppen",
              {"U kan een ECG trace naar ons sturen zodat we het aan onze Ecg bibliotheek kunnen toevoegen.",
               "Controleer links of de naam van de patient voldoende verwijderd is.",
               "Laat wel zijn geboortedatum of minstens zijn geboortejaar staan.",
               "Laat in het dossiernummer M(man) of V(vrouw) staan.",
               "U kan uw eigen naam al of niet verwijderen of een pseudoniem gebruiken.",
               "Klik dan pas linksboven op Verbinden en nadien op Upload."}};
    case 4:
      return {"Connecter", "Upload", "Quitter",
              {QStringLiteral("Envoyez-nous un ECG, pour ajouter aux tracés des pathologies."),
               "Eliminez le nom du patient.", QStringLiteral("Laissez le date ou année de naissance."),
               QStringLiteral("Laissez aussi H(homme) ou F(femme) dans le numéro du dossier."),
               QStringLiteral("Vous pouvez éliminer votre nom ou utiliser un pseudonyme."),
               "Cliquez alors Connecter er ensuite Upload."}};
  }
  return {"Connect", "Upload", "Quit",
          {"You can send us an ECG to add it to our Ecg collection.", "Eliminate the patient name.",
           "Leave his birtdate or birth year.", "Leave  in the number M(male) or F(female).",
           "It is possible to eliminate your own name.", "Click then on Connect and afterwards on Upload."}};
}

QStringList UploadLabelTexts(int taal) {
  QStringList labels;
  // Five string-table texts of the given language, in this fixed order.
  for (int n : {149, 150, 113, 112, 28}) labels << StringText(StringId(n, taal));
  return labels;
}

QString UploadThanks(int taal) {
  switch (taal) {
    case 1: return QStringLiteral("Hartelijk dank voor uw bijdrage !");
    case 2: return QStringLiteral("Vielen Dank !");
    case 4: return QStringLiteral("Merci beaucoup !");
  }
  return QStringLiteral("Thank you for uploading this file to our site !");
}

void MemoAddText(QStringList& lines, const QString& text) {
  // Starts a first line so that the first character has a line to go to.
  if (lines.isEmpty()) lines << QString();
  for (const QChar c : text) {
    // Carriage returns are dropped, so a CR LF pair gives a single line break.
    if (c == '\r') continue;
    if (c == '\n') {
      lines << QString();
    } else {
      // Any character outside printable ASCII is stored as '?'; for example, "é" becomes "?".
      lines.last() += (c >= ' ' && c <= '~') ? c : QChar('?');
    }
  }
}

void MemoAddLine(QStringList& lines, const QString& text) {
  MemoAddText(lines, text);
  // The trailing newline makes the next text start on a fresh line.
  MemoAddText(lines, QStringLiteral("\n"));
}

void MemoShowFceError(QStringList& lines, const FtpResult& result) {
  // A successful result adds nothing to the log.
  if (result.Ok()) return;
  MemoAddLine(lines, result.text);
  MemoAddLine(lines, QStringLiteral(" FCE error %1.").arg(result.code));
}

QString WriteUploadRecording(AppState& state, const UploadEntries& entries, const QDateTime& when) {
  const QString hostDir = EnterRecordingFolder(state, state.settings.WorkDir);
  // A blank or whitespace-only entry is stored as "-", while other entries are stored untrimmed;
  // the user entry is trimmed and may stay empty.
  const auto orDash = [](const QString& text) { return TrimText(text).isEmpty() ? QStringLiteral("-") : text; };
  EcgHeaderData& h = state.EcgHeader;
  StrToFixedField(orDash(entries.name), h.PatientName);
  StrToFixedField(orDash(entries.firstName), h.PatientFirstName);
  StrToFixedField(orDash(entries.birthDate), h.PatientBirthDate);
  StrToFixedField(orDash(entries.number), h.PatientNumber);
  StrToFixedField(TrimText(entries.user), h.HeaderLines[10]);

  EcgRecordData record;
  for (int ch = 0; ch < kRecordChannelCount; ++ch) {
    // Each record channel is filled from the lead buffer that kChannelLeads maps it to.
    record.Channels[ch] = RebasedChannel(state.LeadBuffers[kChannelLeads[ch]]);
  }
  std::copy(h.RefPoints.begin(), h.RefPoints.end(), record.RefPoints.begin());
  // The record's text is the header with the entries just stored, and state.EcgHeader keeps those
  // changes afterwards.
  record.Text = h;

  // The file appears whole: a reindex of another program never finds it
  // empty or in the making.
  NewRecordingFile made = StoreNewRecordingFile(hostDir, when, EncodeRecord(record));
  made.file.Close();
  // The full path is returned so that Upload can send the file and Stop can delete it.
  return hostDir + '/' + made.name;
}

UploadSession::UploadSession(AppState& state, std::unique_ptr<FtpClient> client)
    : state_(state), client_(std::move(client)) {}

UploadSession::~UploadSession() { Stop(); }

void UploadSession::Connect() {
  MemoAddText(log_, QStringLiteral("Connecting, please wait..."));
  FtpLogin login;
  try {
    login = ReadUploadLogin();
  } catch (const PlatformError& e) {
    MemoAddLine(log_, e.Message());
    return;
  }
  FtpResult result;
  {
    // The busy cursor is shown only while the blocking connect runs.
    BusyCursor busy;
    result = client_->Connect(login);
  }
  if (!result.Ok()) {
    MemoShowFceError(log_, result);
    return;
  }
  MemoAddLine(log_, QStringLiteral("Connected to ") + client_->ServerText());
  // A failure to change the server directory is logged, but the session still counts as connected.
  MemoShowFceError(log_, client_->SetServerDir(QString::fromLatin1(kUploadServerDir)));
  connected_ = true;
}

int UploadSession::Upload(const UploadEntries& entries, const QDateTime& when) {
  const QString path = WriteUploadRecording(state_, entries, when);
  // The path is remembered before any transfer, so Stop deletes the file even when the upload
  // fails.
  temporary_ << path;
  const QString dir = QFileInfo(path).absolutePath();
  const QString fileName = QFileInfo(path).fileName();
  if (!connected_) {
    MemoAddLine(log_, QStringLiteral("Not connected!"));
  } else {
    MemoAddLine(log_, QStringLiteral("Local directory is %1").arg(state_.settings.WorkDir));
  }
  int uploaded = 0;
  // The file name serves as the listing pattern; each match is put, and only successful puts are
  // counted.
  for (const QString& name : ListFiles(dir, fileName)) {
    MemoAddText(log_, QStringLiteral("Uploading file \"%1\" ").arg(fileName));
    const FtpResult result = client_->PutFile(dir + '/' + name);
    if (result.Ok()) {
      MemoAddLine(log_, QStringLiteral("OK"));
      ++uploaded;
    } else {
      MemoAddLine(log_, QString());
      MemoShowFceError(log_, result);
    }
  }
  MemoAddLine(log_, QStringLiteral("%1 files uploaded").arg(uploaded));
  return uploaded;
}

void UploadSession::Stop() {
  // A second call finds the list empty and only closes the client again.
  for (const QString& path : std::as_const(temporary_)) DeleteFile(path);
  temporary_.clear();
  // Without a client, only the files and the connected flag are reset.
  if (client_) client_->Close();
  connected_ = false;
}

}  // namespace vantrel
