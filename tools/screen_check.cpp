// screen_check: what an X screen shows, read from the server's own root
// window, for screenshots and for the check that the programs' windows paint.
//
//   screen_check grab <out.png>
//       saves the whole screen.
//   screen_check windows <pid> --painted <folder> [--opened <id>]... [--min-colours N] [--save <folder>]
//       checks every window of the process <pid> that is on the screen (framed
//       windows, dialogs, message boxes and pop-up menus): the part of it that
//       no other window covers must show what the window paints, as the
//       program renders it (the process runs with the module paint_probe,
//       PAINT_PROBE_DIR=<folder>, which this asks for the renderings), and a
//       window at least half in view must not be one flat colour (fewer than N
//       colours, default 8). A window named by --opened (one the program has
//       just opened) must also be on the screen with a part of it in view;
//       any other window may be wholly covered. Prints a line per window;
//       exits 1 when a window fails or none is found.
//   screen_check windows <pid> --list
//       prints only the windows of the process that are on the screen, a line
//       each from the bottom of the stack to its top, judging none.
//   Windows are named by their id (as xdotool and wmctrl -i take them) and
//   title.
//
// Why not the window's own image on the server (XGetImage of the window,
// `xwd -id`): it is no proof that the window painted. With a compositor it is
// the off-screen image that the compositor copies to the screen, without one
// it is read from the screen itself; for a window that never painted both
// hold what lay under it when it opened. The program's own rendering comes
// from no pixel of the screen.
//
// Why not xwd: for windows that use a colormap of their own (every Qt
// program's do), `xwd -root` builds its picture window by window, and under a
// reparenting window manager a window over another window of the same program
// comes out black, or as the pixels that were there before. The server's own
// image of the root window (what reaches the monitor, and what a compositor
// painted) shows the window as it is; that is what this tool reads.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSaveFile>
#include <QString>

// After Qt: the X headers define macros (Bool, Status, None) that Qt's
// headers must not see.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct ImageDeleter {
  void operator()(XImage* image) const {
    if (image) XDestroyImage(image);
  }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

int Usage() {
  std::fprintf(stderr,
               "usage: screen_check grab <out.png>\n"
               "       screen_check windows <pid> --painted <folder> [--opened <id>]... [--min-colours N]\n"
               "                            [--save <folder>]\n"
               "       screen_check windows <pid> --list\n");
  return 2;
}

// The errors of requests on windows that go away while we look are expected:
// such a window is left out.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Pixels of a 24- or 32-bit TrueColor image as 0xRRGGBB.
unsigned Rgb(const XImage* image, unsigned long pixel) {
  auto channel = [pixel](unsigned long mask) -> unsigned {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1UL)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255UL / max);
  };
  return (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
}

// The pixel at (x, y) as 0xRRGGBB; 32-bit images (every 24-bit TrueColor
// screen) are read directly, which is many times faster than XGetPixel.
unsigned PixelAt(XImage* image, int x, int y) {
  if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
    const auto* line = reinterpret_cast<const uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
    return Rgb(image, line[x]);
  }
  return Rgb(image, XGetPixel(image, x, y));
}

// Two pixels (0xRRGGBB) that a person cannot tell apart: no channel more than
// a few steps off, as a shade drawn by another path or in a slightly
// different state.
bool Alike(unsigned a, unsigned b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int delta = static_cast<int>((a >> shift) & 0xffU) - static_cast<int>((b >> shift) & 0xffU);
    if (delta > 16 || delta < -16) return false;
  }
  return true;
}

QImage ToQImage(XImage* image, const QRect& part) {
  QImage out(part.size(), QImage::Format_RGB32);
  for (int y = 0; y < part.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < part.width(); ++x) {
      line[x] = 0xff000000U | PixelAt(image, part.x() + x, part.y() + y);
    }
  }
  return out;
}

// One property of a window as the server holds it: its type (None when the
// window has no such property), format and items; `wanted` limits the type
// read (AnyPropertyType: any), `longs` how much of it.
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, int (*)(void*)> data{nullptr, XFree};
};

Property ReadProperty(Display* display, Window window, Atom property, Atom wanted, long longs) {
  Property p;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, longs, False, wanted, &p.type, &p.format, &p.count, &after,
                         &data) != Success) {
    return Property{};
  }
  p.data.reset(data);
  return p;
}

std::optional<unsigned long> CardinalProperty(Display* display, Window window, Atom property) {
  const Property p = ReadProperty(display, window, property, XA_CARDINAL, 1);
  if (!p.data || p.type != XA_CARDINAL || p.format != 32 || p.count != 1) return std::nullopt;
  return *reinterpret_cast<const unsigned long*>(p.data.get());
}

bool HasProperty(Display* display, Window window, Atom property) {
  return ReadProperty(display, window, property, AnyPropertyType, 0).type != None;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> list;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    list.assign(children, children + count);  // bottom to top
    XFree(children);
  }
  return list;
}

// The client window a top-level window of the root stands for: itself when it
// names its process (a pop-up, or a window without a manager's frame), else
// the window inside the manager's frame that the manager looks after.
Window ClientOf(Display* display, Window top, Atom wmState, Atom wmPid) {
  if (HasProperty(display, top, wmPid)) return top;
  std::vector<Window> pending = Children(display, top);
  while (!pending.empty()) {
    const Window w = pending.back();
    pending.pop_back();
    if (HasProperty(display, w, wmState)) return w;
    const std::vector<Window> more = Children(display, w);
    pending.insert(pending.end(), more.begin(), more.end());
  }
  return None;
}

// The window's title as the window manager shows it (UTF-8).
std::string Title(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Property p = ReadProperty(display, window, netWmName, utf8, 256);
  std::string title;
  if (p.data && p.type == utf8 && p.format == 8) title.assign(reinterpret_cast<const char*>(p.data.get()), p.count);
  return title;
}

QRect ScreenRect(Display* display, Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a)) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return QRect(x, y, a.width, a.height);
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes a{};
  return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable && a.c_class == InputOutput;
}

ImagePtr GrabRoot(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes a{};
  XGetWindowAttributes(display, root, &a);
  return ImagePtr(XGetImage(display, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap));
}

int Grab(Display* display, const char* out) {
  ImagePtr root = GrabRoot(display);
  if (!root) {
    std::fprintf(stderr, "screen_check: the screen could not be read\n");
    return 1;
  }
  if (!ToQImage(root.get(), QRect(0, 0, root->width, root->height)).save(QString::fromLocal8Bit(out), "PNG")) {
    std::fprintf(stderr, "screen_check: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

// What each window of the program paints, by window id: the program (with
// paint_probe watching <folder>) is asked for it by a token in
// <folder>/request and answers with the token and the ids it rendered. No
// answer within a few seconds: nullopt.
std::optional<std::map<unsigned long, QImage>> Renderings(const QString& folder) {
  const QByteArray token =
      QByteArray::number(static_cast<qlonglong>(std::chrono::steady_clock::now().time_since_epoch().count()));
  QSaveFile request(folder + QStringLiteral("/request"));
  if (!request.open(QIODevice::WriteOnly) || request.write(token) != token.size() || !request.commit()) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    QFile answer(folder + QStringLiteral("/answer"));
    if (answer.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> lines = answer.readAll().split('\n');
      if (lines.value(0) == token) {
        std::map<unsigned long, QImage> images;
        for (qsizetype i = 1; i < lines.size(); ++i) {
          if (lines[i].isEmpty()) continue;
          QImage image(folder + QLatin1Char('/') + QString::fromLatin1(lines[i]) + QStringLiteral(".png"));
          if (!image.isNull()) images[lines[i].toULong()] = image.convertToFormat(QImage::Format_RGB32);
        }
        return images;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

struct OnScreen {
  Window top;
  Window client;
  QRect clientRect;  // on the screen
  QRect topRect;     // the frame (or the window itself), which covers what lies below
};

int CheckWindows(Display* display, unsigned long pid, int minColours, const QString& paintedFolder,
                 const QString& saveFolder, const std::set<unsigned long>& opened, bool listOnly) {
  std::map<unsigned long, QImage> painted;
  if (!listOnly) {
    auto renderings = Renderings(paintedFolder);
    if (!renderings) {
      std::printf("FAIL process %lu did not render its windows (is paint_probe loaded, watching %s?)\n", pid,
                  qPrintable(paintedFolder));
      return 1;
    }
    painted = std::move(*renderings);
  }
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(display);
  const QRect screen = ScreenRect(display, root);

  // The program's renderings first, then the server's image, then the
  // windows: a window that changes in between shows as a mismatch, which is
  // what a person would have seen too.
  XGrabServer(display);
  ImagePtr rootImage = listOnly ? nullptr : GrabRoot(display);
  std::vector<OnScreen> stack;
  for (Window top : Children(display, root)) {
    if (!Viewable(display, top)) continue;
    OnScreen entry{top, ClientOf(display, top, wmState, wmPid), {}, ScreenRect(display, top)};
    if (entry.client != None && Viewable(display, entry.client)) {
      entry.clientRect = ScreenRect(display, entry.client);
    } else {
      entry.client = None;
    }
    stack.push_back(entry);
  }

  struct Result {
    Window window = None;
    std::string title;
    QRect rect;
    long visible = 0;
    int colours = 0;
    long differing = 0;
    bool opened = false;
    std::string comparison;
    bool pass = false;
  };
  std::vector<Result> results;
  for (size_t i = 0; i < stack.size(); ++i) {
    const OnScreen& w = stack[i];
    if (w.client == None) continue;
    const auto owner = CardinalProperty(display, w.client, wmPid);
    if (!owner || *owner != pid) continue;
    // Qt's own helper windows (1 × 1, 3 × 3) are no windows a person sees.
    if (w.clientRect.width() < 16 || w.clientRect.height() < 16) continue;
    if (listOnly) {
      Result listed;
      listed.window = w.client;
      listed.title = Title(display, w.client);
      results.push_back(listed);
      continue;
    }
    QRegion visible = QRegion(w.clientRect.intersected(screen));
    for (size_t j = i + 1; j < stack.size(); ++j) visible -= stack[j].topRect;
    Result r;
    r.window = w.client;
    r.title = Title(display, w.client);
    r.rect = w.clientRect;
    r.opened = opened.count(w.client) != 0;
    const auto rendering = painted.find(w.client);
    const QImage* own = rendering != painted.end() && rendering->second.size() == w.clientRect.size()
                            ? &rendering->second
                            : nullptr;
    std::set<unsigned> colours;
    for (const QRect& part : visible) {
      for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
          const unsigned onScreen = PixelAt(rootImage.get(), x, y);
          ++r.visible;
          // Counting stops far above what tells a window from a flat area.
          if (colours.size() < 1000) colours.insert(onScreen);
          if (own) {
            const QRgb paintedPixel = own->pixel(x - w.clientRect.x(), y - w.clientRect.y());
            if (!Alike(paintedPixel, onScreen)) ++r.differing;
          }
        }
      }
    }
    r.colours = static_cast<int>(colours.size());
    // Any part of a window a person sees must show what the window paints: a
    // hundredth of it may differ (a blinking caret, a button whose hover shade
    // the screen still shows, an icon placed a pixel apart: the screen and the
    // rendering are drawn at different moments on different surfaces), while a
    // window that never painted shows the controls of what lay under it, or
    // none, over much more of it. A window mostly in view must also show more
    // than a flat colour; a strip of one that others cover may well be one
    // colour. A window wholly covered or beyond the screen's edge shows
    // nothing to judge, which is no fault of a window opened before, but is
    // one of a window just opened: a person does not see it.
    const long area = static_cast<long>(w.clientRect.width()) * w.clientRect.height();
    const bool mostlyInView = r.visible * 2 >= area;
    r.pass = r.visible == 0 ? !r.opened
                            : own && (!mostlyInView || r.colours >= minColours) && r.differing * 100 <= r.visible;
    if (r.visible == 0) {
      r.comparison = r.opened ? "just opened, yet no part of it is in view" : "no part of it is in view";
    } else if (own) {
      r.comparison = std::to_string(r.differing) + " differ from what it paints";
    } else if (rendering == painted.end()) {
      r.comparison = "the program rendered no such window";
    } else {
      r.comparison = "it painted " + std::to_string(rendering->second.width()) + "x" +
                     std::to_string(rendering->second.height());
    }
    if (!saveFolder.isEmpty() && r.visible > 0) {
      QDir().mkpath(saveFolder);
      const QString name = QStringLiteral("%1/window_%2").arg(saveFolder).arg(w.client, 0, 16);
      ToQImage(rootImage.get(), w.clientRect.intersected(screen)).save(name + QStringLiteral("_screen.png"));
      if (rendering != painted.end()) rendering->second.save(name + QStringLiteral("_painted.png"));
    }
    results.push_back(r);
  }
  XUngrabServer(display);
  if (listOnly) {
    for (const Result& r : results) std::printf("%lu %s\n", r.window, r.title.c_str());
    return 0;
  }

  bool allPass = !results.empty();
  std::set<unsigned long> missing = opened;
  for (const Result& r : results) {
    std::printf("%s window %lu \"%s\" %dx%d+%d+%d: %ld pixels seen, %d colours, %s\n", r.pass ? "ok  " : "FAIL",
                r.window, r.title.c_str(), r.rect.width(), r.rect.height(), r.rect.x(), r.rect.y(), r.visible,
                r.colours, r.comparison.c_str());
    allPass = allPass && r.pass;
    missing.erase(r.window);
  }
  if (results.empty()) std::printf("FAIL no window of process %lu is on the screen\n", pid);
  for (unsigned long window : missing) {
    std::printf("FAIL window %lu: just opened, yet not on the screen\n", window);
    allPass = false;
  }
  return allPass ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screen_check: cannot open the display \"%s\"\n", XDisplayName(nullptr));
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  int status = 2;
  if (std::strcmp(argv[1], "grab") == 0 && argc == 3) {
    status = Grab(display, argv[2]);
  } else if (std::strcmp(argv[1], "windows") == 0) {
    const unsigned long pid = std::strtoul(argv[2], nullptr, 10);
    int minColours = 8;
    QString save;
    QString paintedFolder;
    std::set<unsigned long> opened;
    bool listOnly = false;
    bool ok = pid > 0;
    for (int i = 3; ok && i < argc; ++i) {
      if (std::strcmp(argv[i], "--min-colours") == 0 && i + 1 < argc) {
        minColours = std::atoi(argv[++i]);
      } else if (std::strcmp(argv[i], "--list") == 0) {
        listOnly = true;
      } else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) {
        save = QString::fromLocal8Bit(argv[++i]);
      } else if (std::strcmp(argv[i], "--painted") == 0 && i + 1 < argc) {
        paintedFolder = QString::fromLocal8Bit(argv[++i]);
      } else if (std::strcmp(argv[i], "--opened") == 0 && i + 1 < argc) {
        const unsigned long window = std::strtoul(argv[++i], nullptr, 0);
        ok = window != 0;
        opened.insert(window);
      } else {
        ok = false;
      }
    }
    ok = ok && (listOnly || !paintedFolder.isEmpty());
    status = ok ? CheckWindows(display, pid, minColours, paintedFolder, save, opened, listOnly) : Usage();
  } else {
    status = Usage();
  }
  XCloseDisplay(display);
  return status;
}
