// render_view: draws the viewer's layouts of a recording file into PNG files.
//
//   render_view [options] <recording.ecg> <output-folder>
//     --size WxH      picture size (default 1920x1080)
//     --page P        page of the file to show (4 per record; default 0)
//     --modes a,b,..  ViewMode values (default 20,21,23,2)
//     --compare       draw the same recording as the comparison trace
//     --window        show the viewer window and take its picture from the
//                     screen (run under Xvfb), instead of drawing directly
//     --print a,b,..  instead of the viewer, the printed layouts (27, 5, 10,
//                     avg) on an A4 page of 100 dots a centimetre; the
//                     report is the recording folder's Protocol.txt
//     --program P     Vantrel32 (default), Vantrel32N or Vantrel16
//
// Writes <output-folder>/view_<mode>.png for each mode, or
// print_<layout>_<page>.png for each printed page.

#include <cstdio>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include "display/view_commands.h"
#include "display/view_drawing.h"
#include "display/view_form.h"
#include "output/print_average_page.h"
#include "output/print_page10.h"
#include "output/print_page27.h"
#include "output/print_page5.h"
#include "platform/errors.h"
#include "platform/printers.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "core/language.h"
#include "core/recording_loader.h"
#include "platform/qt_services.h"

using namespace vantrel;

namespace {

// Exit status 2 marks a bad command line; the other failures below return 1.
int Usage() {
  std::fprintf(stderr,
               "usage: render_view [--size WxH] [--page P] [--modes 20,21,2] [--compare] [--window]\n"
               "                   [--print 27,5,10,avg] [--program Vantrel16]\n"
               "                   <recording.ecg> <output-folder>\n");
  return 2;
}

// A colour printer whose pages are pictures: A4 at 100 dots a centimetre.
class ImagePrinter : public PrinterService {
 public:
  QStringList PrinterNames() const override { return {QStringLiteral("PNG")}; }
  QString DefaultPrinterName() const override { return QStringLiteral("PNG"); }
  // Portrait A4 is 21 × 29.7 cm, so at 100 dots a centimetre it is 2100 × 2970 dots; landscape
  // swaps the two.
  int PageWidth() const override { return Orientation() == PrinterOrientation::Landscape ? 2970 : 2100; }
  int PageHeight() const override { return Orientation() == PrinterOrientation::Landscape ? 2100 : 2970; }
  ::vantrel::Canvas& Canvas() override { return canvas_; }
  int ColorCount() const override { return kTrueColorCount; }
  // Hands over the pages kept so far and leaves the list empty, so the pages of the next layout
  // are numbered from 1 again.
  std::vector<QImage> TakePages() { return std::exchange(pages_, {}); }

 protected:
  // The canvas is built at 16 × 16 and gets the page size only here, so a document must begin
  // before anything is drawn.
  void DoBeginDoc() override { canvas_.Resize(PageWidth(), PageHeight()); }
  // The finished page is kept as a picture before the canvas is resized for the next one; DoEndDoc
  // keeps the last, so a document with two new pages yields three pictures.
  void DoNewPage() override {
    pages_.push_back(canvas_.Image());
    canvas_.Resize(PageWidth(), PageHeight());
  }
  void DoEndDoc() override { pages_.push_back(canvas_.Image()); }
  // Pages already kept stay in the list and go out with the next TakePages.
  void DoAbort() override {}

 private:
  ImageCanvas canvas_{16, 16};
  std::vector<QImage> pages_;
};

// Prints each layout on the picture printer and writes its pages.
int RenderPrints(AppState& state, const QStringList& layouts, const QDir& out) {
  ImagePrinter printer;
  // The picture printer is installed for the whole run of layouts and set back to null before
  // returning 0, since the object ends with this function.
  SetPrinterService(&printer);
  const int offset = state.PageOffset;
  for (const QString& layout : layouts) {
    // Every layout starts from the offset set in main (page 5 gives 1 × 750 = 750), whatever the
    // previous layout left in PageOffset.
    state.PageOffset = offset;
    try {
      if (layout == "27") {
        PrintEcgPage27(state, printer, {});
      } else if (layout == "5") {
        PrintEcgPage5(state, printer, {});
      } else if (layout == "10") {
        PrintEcgPages10(state, printer, {});
      } else if (layout == "avg") {
        PrintAverageEcgPage(state, printer, {});
      } else {
        std::fprintf(stderr, "render_view: no printed layout %s\n", qPrintable(layout));
        return 2;
      }
    } catch (const PlatformError& e) {
      std::fprintf(stderr, "render_view: %s: %s\n", qPrintable(layout), qPrintable(e.Message()));
      return 1;
    }
    const std::vector<QImage> pages = printer.TakePages();
    for (size_t p = 0; p < pages.size(); ++p) {
      // A layout that prints two pages, such as 10, gives print_10_1.png and print_10_2.png.
      const QString name = out.filePath(QString("print_%1_%2.png").arg(layout).arg(p + 1));
      if (!pages[p].save(name)) {
        std::fprintf(stderr, "render_view: cannot write %s\n", qPrintable(name));
        return 1;
      }
      std::printf("%s\n", qPrintable(name));
    }
  }
  SetPrinterService(nullptr);
  return 0;
}

// Each round handles pending events for at most 20 ms and then sleeps 20 ms, so Pump(10) gives the
// window about 200 to 400 ms to map and paint.
void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtPlatformServices();
  QStringList args = app.arguments().mid(1);
  int width = 1920, height = 1080, page = 0;
  bool window = false, compare = false;
  QList<int> modes = {20, 21, 23, 2};
  QStringList prints;
  Build build = Build::Vantrel32;
  QStringList positional;
  // An option that takes a value matches only when a value follows it; a lone trailing --size
  // falls to the startsWith check and gives the usage.
  for (int i = 0; i < args.size(); ++i) {
    const QString a = args[i];
    if (a == "--size" && i + 1 < args.size()) {
      const QStringList wh = args[++i].split('x');
      if (wh.size() != 2) return Usage();
      // toInt gives 0 for text that is not a number, which the check of at least 16 below rejects;
      // "800x600" gives 800 and 600.
      width = wh[0].toInt();
      height = wh[1].toInt();
    } else if (a == "--page" && i + 1 < args.size()) {
      page = args[++i].toInt();
    } else if (a == "--modes" && i + 1 < args.size()) {
      modes.clear();
      // Each comma-separated item becomes one mode; an item that is not a number becomes mode 0.
      for (const QString& m : args[++i].split(',')) modes << m.toInt();
    } else if (a == "--print" && i + 1 < args.size()) {
      prints = args[++i].split(',');
    } else if (a == "--program" && i + 1 < args.size()) {
      const QString name = args[++i];
      if (name == "Vantrel16") {
        build = Build::Vantrel16;
      } else if (name == "Vantrel32N") {
        build = Build::Vantrel32N;
      } else if (name != "Vantrel32") {
        return Usage();
      }
    } else if (a == "--window") {
      window = true;
    } else if (a == "--compare") {
      compare = true;
    } else if (a.startsWith("--")) {
      return Usage();
    } else {
      positional << a;
    }
  }
  if (positional.size() != 2 || width < 16 || height < 16) return Usage();
  const QFileInfo file(positional[0]);
  if (!file.isFile()) {
    std::fprintf(stderr, "render_view: no such file: %s\n", qPrintable(positional[0]));
    return 1;
  }
  // A folder that cannot be made shows up later as a "cannot write" error for the first picture.
  QDir().mkpath(positional[1]);
  const QDir out(positional[1]);

  AppState state(build);
  SelectStringTable(build);
  state.currentDir.Set(file.absolutePath());
  state.CurrentEcgFile = file.fileName();
  state.PageCount = PageCountOfSize(file.size());
  // A size that fits no recording gives no pages.
  if (state.PageCount == 0) {
    std::fprintf(stderr, "render_view: not a recording: %s\n", qPrintable(positional[0]));
    return 1;
  }
  // Out-of-range pages are moved to the first or last page; with 4 pages a record, page 6 gives
  // record 1 and offset 2 × 750 = 1500.
  page = std::clamp(page, 0, state.PageCount - 1);
  state.RecordIndex = page / 4;
  state.PageOffset = (page % 4) * 750;
  LoadEcgRecord(state);
  // The comparison trace is a copy of the loaded leads, so it matches the recording exactly.
  if (compare) state.CompareLeadBuffers = state.LeadBuffers;

  if (!prints.isEmpty()) return RenderPrints(state, prints, out);

  ViewerServices services;
  // The viewer reloads records through this service, here the same loader used above.
  services.loadRecord = [](AppState& s) { return LoadEcgRecord(s); };

  if (!window) {
    ImageCanvas canvas(width, height);
    // One canvas serves every mode; the record is loaded again for each mode before it is drawn.
    for (int mode : modes) {
      state.ViewMode = mode;
      ViewOptions options;
      options.compare = compare;
      options.viewMagnitude = state.settings.Magnitude;
      LoadViewerRecord(state, services);
      DrawView(canvas, state, options);
      const QString name = out.filePath(QString("view_%1.png").arg(mode));
      if (!canvas.Image().save(name)) {
        std::fprintf(stderr, "render_view: cannot write %s\n", qPrintable(name));
        return 1;
      }
      std::printf("%s\n", qPrintable(name));
    }
    return 0;
  }

  // The form opens on the overview; each mode is then chosen through the layout menu, as a user
  // would choose it.
  state.ViewMode = kViewOverview;
  auto form = CreateForm<TViewForm>(state);
  form->Services() = services;
  form->SetBounds(0, 0, width, height);
  LocaliseViewForm(*form, state);
  // The comparison check box follows --compare, so the window shows the same traces as the direct
  // drawing.
  form->VorigeCheckBox()->SetChecked(compare);
  form->Show();
  Pump(10);
  for (int mode : modes) {
    form->LayoutMenuClick(mode);
    Pump(5);
    QScreen* screen = QGuiApplication::primaryScreen();
    // The grab starts at the screen's top-left corner, where the form was placed, and is as large
    // as the form; when there is no screen picture or the platform is not X (xcb), the form's own
    // rendering is used instead.
    QPixmap shot = screen ? screen->grabWindow(0, 0, 0, width, height) : QPixmap();
    if (shot.isNull() || QGuiApplication::platformName() != "xcb") shot = form->grab();
    const QString name = out.filePath(QString("view_%1.png").arg(mode));
    if (!shot.save(name)) {
      std::fprintf(stderr, "render_view: cannot write %s\n", qPrintable(name));
      return 1;
    }
    std::printf("%s\n", qPrintable(name));
  }
  form->Hide();
  return 0;
}
