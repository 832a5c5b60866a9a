/*
 * Answers which COM ports and USB serial adapters the machine has by reading sysfs and /dev, and
 * gives unlinked adapters COM numbers through dosdevices links. DevicePresent follows a path to
 * its character device and asks its tty class entry for a UART type, and PortPresent applies that
 * to ComDevicePath(n). UsbAdapters walks the tty class for entries whose device lies under a USB
 * interface and pairs each with a by-id name. SerialPorts hands out an installed probe or one
 * static sysfs probe, and LinkUsbAdapters works with whichever probe it is given.
 */
#include "platform/serial_probe.h"

#include <sys/stat.h>

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths.h"
#include "platform/serial_port.h"

namespace vantrel {
namespace {

// stat follows links, so a link to a character device counts too; a path that cannot be stat'ed is
// not one.
bool IsCharacterDevice(const QString& path) {
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  return ::stat(p.constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QString FirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readLine()).trimmed();
}

// Where a link (or a chain of them) ends; empty when it leads nowhere.
QString Target(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

SysfsSerialPortProbe::SysfsSerialPortProbe(QString sysClassTty, QString devDir)
    : sysClassTty_(std::move(sysClassTty)), devDir_(std::move(devDir)) {}

bool SysfsSerialPortProbe::DevicePresent(const QString& hostPath) const {
  if (!IsCharacterDevice(hostPath)) return false;
  // The kernel name comes from the link's final target, so a dosdevices link to /dev/ttyS0 is
  // looked up as ttyS0.
  const QString name = QFileInfo(Target(hostPath)).fileName();
  const QString entry = sysClassTty_ + QLatin1Char('/') + name;
  // With no sysfs entry to ask (empty name or nothing under the tty class), the character device
  // alone is taken as proof.
  if (name.isEmpty() || !QFileInfo::exists(entry)) return true;
  const QString type = entry + QStringLiteral("/type");
  // Serial-core ports report their UART; 0 means the driver found none.
  return !QFileInfo::exists(type) || FirstLine(type) != QLatin1String("0");
}

// COM numbers start at 1; 0 or a negative number is never present.
bool SysfsSerialPortProbe::PortPresent(int n) const { return n >= 1 && DevicePresent(ComDevicePath(n)); }

std::vector<SerialAdapter> SysfsSerialPortProbe::UsbAdapters() const {
  std::vector<SerialAdapter> adapters;
  const QStringList names = QDir(sysClassTty_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
  const QString byId = devDir_ + QStringLiteral("/serial/by-id");
  // QDir::System lets device nodes and links to them through, which QDir::Files alone leaves out.
  const QStringList stableNames = QDir(byId).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    // The device of a USB serial port hangs below a USB interface.
    const QString device = Target(sysClassTty_ + QLatin1Char('/') + name + QStringLiteral("/device"));
    // An entry with no device link resolves to empty and is skipped, as is one whose device path
    // has no USB segment.
    if (device.isEmpty() || !device.contains(QLatin1String("/usb"))) continue;
    SerialAdapter adapter;
    adapter.name = name;
    adapter.devicePath = devDir_ + QLatin1Char('/') + name;
    // Stays the /dev path unless a by-id entry below resolves to the same node.
    adapter.stablePath = adapter.devicePath;
    const QString node = Target(adapter.devicePath);
    for (const QString& stable : stableNames) {
      const QString path = byId + QLatin1Char('/') + stable;
      // Both sides are canonical paths, so a by-id link matches however many links lie in between;
      // an unresolvable node matches nothing.
      if (!node.isEmpty() && Target(path) == node) {
        adapter.stablePath = path;
        break;
      }
    }
    adapters.push_back(adapter);
  }
  // Numeric mode puts ttyUSB2 before ttyUSB10, which a plain string compare would reverse.
  QCollator collator;
  collator.setNumericMode(true);
  std::sort(adapters.begin(), adapters.end(),
            [&](const SerialAdapter& a, const SerialAdapter& b) { return collator.compare(a.name, b.name) < 0; });
  return adapters;
}

bool ScriptedSerialPortProbe::PortPresent(int n) const {
  return std::find(presentPorts.begin(), presentPorts.end(), n) != presentPorts.end();
}

namespace {

SerialPortProbe*& InstalledProbe() {
  static SerialPortProbe* probe = nullptr;
  return probe;
}

}  // namespace

SerialPortProbe& SerialPorts() {
  static SysfsSerialPortProbe sysfs;
  // The sysfs probe is built on the first call even when a probe is installed, and it is used
  // again once nullptr is installed.
  return InstalledProbe() != nullptr ? *InstalledProbe() : sysfs;
}

void SetSerialPortProbe(SerialPortProbe* probe) { InstalledProbe() = probe; }

std::vector<ComPortLink> LinkUsbAdapters(const SerialPortProbe& probe, int lastPort) {
  // Every dosdevices link counts, also one above lastPort: an adapter that
  // has a number already keeps it.
  const QString folder = Prefix() + QStringLiteral("/dosdevices");
  QStringList linkedTargets;
  const QFileInfoList links = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& link : links) {
    if (!link.fileName().startsWith(QLatin1String("com"), Qt::CaseInsensitive)) continue;
    // Each com link adds both where it finally leads and its immediate target, so an adapter
    // counts as linked whether the link names its by-id path, its /dev path or the node.
    linkedTargets << Target(link.absoluteFilePath()) << link.symLinkTarget();
  }
  // A number is taken by any link of that name, even a dangling one (exists() false but
  // isSymLink() true), or by a port the probe reports.
  auto taken = [&](int n) {
    const QFileInfo link(ComLinkPath(n));
    return link.exists() || link.isSymLink() || probe.PortPresent(n);
  };
  std::vector<ComPortLink> made;
  int next = 1;
  // Numbers go out in the probe's adapter order: with only COM1 taken and lastPort 4, ttyACM0 gets
  // 2 and ttyUSB0 gets 3.
  for (const SerialAdapter& adapter : probe.UsbAdapters()) {
    const QString node = Target(adapter.devicePath);
    const bool linked = linkedTargets.contains(adapter.stablePath) || linkedTargets.contains(adapter.devicePath) ||
                        (!node.isEmpty() && linkedTargets.contains(node));
    if (linked) continue;
    while (next <= lastPort && taken(next)) ++next;
    if (next > lastPort) break;
    // A failure skips only this adapter; next is not advanced, so the following adapter tries the
    // same number.
    if (EnsureFolder(folder).isEmpty() || !QFile::link(adapter.stablePath, ComLinkPath(next))) continue;
    made.push_back({next, adapter});
    ++next;
  }
  return made;
}

}  // namespace vantrel
