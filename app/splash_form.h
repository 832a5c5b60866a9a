#pragma once
// TForm9: the borderless start picture shown while the program starts
// without arguments. Its timer switches itself off after one period (300 ms,
// 900 ms in Vantrel16); the start waits for that, pumping messages so the
// picture paints.

#include <memory>

#include <QImage>

#include "platform/form.h"
#include "platform/timer.h"
#include "core/app_state.h"

namespace vantrel {

class TForm9 : public TForm {
  Q_OBJECT

 public:
  explicit TForm9(Build build, QWidget* parent = nullptr);

  Timer* Timer1 = nullptr;
  void Timer1Timer();
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

// The start picture: ECG paper, a trace and the program's name.
QImage MakeSplashPicture(const QString& programName, int width, int height);

// How long the splash stays, in milliseconds.
int SplashInterval(Build build);

// Shows the splash window and processes messages until its timer has fired
// once. The caller hides and frees it once the main window is up.
std::unique_ptr<TForm9> ShowSplash(Build build);

}  // namespace vantrel
