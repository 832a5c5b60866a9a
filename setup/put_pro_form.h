#pragma once
// TPUTPRO: sends the current record to the maker's FTP server for its
// library of example ECGs. The user blanks out the patient's identity,
// connects, uploads; the window thanks the user only when a file arrived.
// The work is in setup/upload_commands.h; the temporary recording is removed
// however the window closes.

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/form.h"
#include "platform/ftp_client.h"
#include "core/app_state.h"
#include "setup/upload_commands.h"

namespace vantrel {

class TPUTPRO : public TForm {
  Q_OBJECT
 public:
  // `client` null: the libcurl client, its log in the work directory.
  explicit TPUTPRO(AppState& state, std::unique_ptr<FtpClient> client = nullptr, QWidget* parent = nullptr);
  ~TPUTPRO() override;

  void ConnectClick();
  void UploadClick();
  void StopClick();

  QLineEdit* Edit1;  // last name (its first letter)
  QLineEdit* Edit2;  // first name
  QLineEdit* Edit3;  // birth date
  QLineEdit* Edit4;  // number
  QLineEdit* Edit5;  // the user (header line 11)
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QPlainTextEdit* eMessage;
  QPushButton* Connect;
  QPushButton* Upload;
  QPushButton* Stop;

  UploadSession& Session() { return *session_; }

 protected:
  void FormActivate() override;
  void FormClose(CloseAction& action) override;

 private:
  void ShowLog();

  AppState& state_;
  std::unique_ptr<UploadSession> session_;
  bool activated_ = false;
};

// The main window's upload command: the window shown modally and freed.
void ShowUploadWindow(AppState& state);

}  // namespace vantrel
