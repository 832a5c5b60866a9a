/*
 * Builds the start window with its size and timer interval taken from the build's profile, draws
 * the ECG-paper picture once when the window is made, and paints that stored picture over the
 * whole window. ShowSplash shows the window, forces a first paint, then waits in the event loop
 * until the timer's first tick switches the timer off, and returns the window still shown.
 */
#include "app/splash_form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "platform/screen.h"
#include "core/program_profile.h"

namespace vantrel {

int SplashInterval(Build build) { return ProfileOf(build).splashIntervalMs; }

// Everything is drawn in pixels of the given size, and nothing scales with width or height except
// the grid, the trace's baseline and the border.
QImage MakeSplashPicture(const QString& programName, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(255, 246, 246));
  QPainter p(&image);
  // Paper: fine lines every millimetre-sized step, heavy ones every five.
  constexpr int kStep = 8;
  for (int x = 0; x < width; x += kStep) {
    // Every fifth line is heavy: with the step of 8, x = 0, 40, 80 get the dark colour and 8, 16,
    // 24, 32 the light one.
    p.setPen(QPen(x % (5 * kStep) == 0 ? QColor(240, 150, 150) : QColor(250, 210, 210), 1));
    p.drawLine(x, 0, x, height);
  }
  for (int y = 0; y < height; y += kStep) {
    p.setPen(QPen(y % (5 * kStep) == 0 ? QColor(240, 150, 150) : QColor(250, 210, 210), 1));
    p.drawLine(0, y, width, y);
  }
  // A few beats: flat line, P wave, QRS spike, T wave.
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath trace;
  // Baseline at two thirds of the height, for example 200 for a 300-pixel picture; the waves use
  // negative offsets because y grows downwards.
  const int base = height * 2 / 3;
  trace.moveTo(0, base);
  // One beat every 136 pixels; the loop starts a beat while its start is left of the right edge,
  // so the last beat can run past it and is cut off by the image.
  for (int beat = 0; beat * 136 < width; ++beat) {
    const int x0 = beat * 136 + 20;
    trace.lineTo(x0, base);
    trace.quadTo(x0 + 10, base - 12, x0 + 20, base);
    trace.lineTo(x0 + 30, base);
    trace.lineTo(x0 + 34, base + 10);
    trace.lineTo(x0 + 40, base - 80);
    trace.lineTo(x0 + 46, base + 22);
    trace.lineTo(x0 + 50, base);
    trace.lineTo(x0 + 64, base);
    trace.quadTo(x0 + 80, base - 26, x0 + 96, base);
    trace.lineTo(x0 + 136, base);
  }
  p.setPen(QPen(QColor(20, 20, 20), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(trace);
  // The name.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(40);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 60, 140));
  p.drawText(QRect(0, 20, width, 60), Qt::AlignHCenter | Qt::AlignVCenter, programName);
  font.setPixelSize(14);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(0, 70, width, 24), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("12-lead electrocardiograph"));
  p.setPen(QPen(QColor(0, 60, 140), 2));
  // Inset by one pixel so the 2-pixel pen stays inside the picture.
  p.drawRect(1, 1, width - 2, height - 2);
  return image;
}

TForm9::TForm9(Build build, QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TForm9"));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  // The picture is made at the window's size, so it fills the window as the
  // program's layout has it.
  const int width = ProfileOf(build).splashWidth;
  const int height = ProfileOf(build).splashHeight;
  // Centres the window on the screen.
  SetBounds((ScreenWidth() - width) / 2, (ScreenHeight() - height) / 2, width, height);
  picture_ = MakeSplashPicture(BuildName(build), width, height);
  Timer1 = new Timer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->SetInterval(SplashInterval(build));
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer1->SetEnabled(true);
}

// Switching the timer off on its first tick makes it fire only once, and this is what ends
// ShowSplash's wait.
void TForm9::Timer1Timer() { Timer1->SetEnabled(false); }

void TForm9::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter p(this);
  p.drawImage(rect(), picture_);
}

std::unique_ptr<TForm9> ShowSplash(Build build) {
  auto splash = CreateForm<TForm9>(build);
  splash->Show();
  // Paints at once so the picture is up before the wait; the wait then blocks until events arrive
  // instead of spinning.
  splash->repaint();
  while (splash->Timer1->Enabled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The caller owns the still-shown window.
  return splash;
}

}  // namespace vantrel
