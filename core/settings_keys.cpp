/*
 * Turns key rows into file access. SettingName builds the name stored in the file. The readers
 * pass that name, the row's section and a default to IniFile, and clamp integers to the row's
 * range. The writers collect SettingValues into one WriteStrings call on a single file and
 * section.
 */
#include "core/settings_keys.h"

#include <stdexcept>

#include "platform/ini_file.h"

namespace vantrel {

QString SettingName(const SettingKey& key, Spelling spelling) {
  // The other spelling is used only when it is asked for and the row has one. kKeyViewplus with
  // Spelling::Other gives "ViewPlus"; a row without one gives its name.
  QString name = QLatin1String(spelling == Spelling::Other && key.otherSpelling ? key.otherSpelling : key.name);
  // HintThresholdKey(3, 7) gives "ST_pos7". An index of 0 appends nothing.
  if (key.index > 0) name += QString::number(key.index);
  return name;
}

int ReadIntegerSetting(const IniFile& ini, const SettingKey& key, int defaultValue) {
  // The clamp runs after the default is chosen, so a passed default is clamped too. A Taal of
  // 2000000 in the file reads as 1000000.
  return key.range.Clamp(ini.ReadInteger(QLatin1String(key.section), SettingName(key), defaultValue));
}

int ReadIntegerSetting(const IniFile& ini, const SettingKey& key) { return ReadIntegerSetting(ini, key, key.number); }

QString ReadTextSetting(const IniFile& ini, const SettingKey& key, const QString& defaultValue) {
  return ini.ReadString(QLatin1String(key.section), SettingName(key), defaultValue);
}

QString ReadTextSetting(const IniFile& ini, const SettingKey& key) {
  return ReadTextSetting(ini, key, QLatin1String(key.text));
}

int ReadIntegerSetting(const SettingKey& key) { return ReadIntegerSetting(IniFile(QLatin1String(key.file)), key); }

QString ReadTextSetting(const SettingKey& key) { return ReadTextSetting(IniFile(QLatin1String(key.file)), key); }

SettingValue::SettingValue(const SettingKey& k, int value, Spelling spelling)
    : key(k), name(SettingName(k, spelling)), text(QString::number(value)) {}

SettingValue::SettingValue(const SettingKey& k, const QString& value, Spelling spelling)
    : key(k), name(SettingName(k, spelling)), text(value) {}

void WriteSettings(const SettingValues& values) {
  // Returns before front() is reached on an empty list.
  if (values.isEmpty()) return;
  const SettingKey& first = values.front().key;
  QList<std::pair<QString, QString>> pairs;
  pairs.reserve(values.size());
  for (const SettingValue& value : values) {
    // Every value is checked before anything is written, so a mixed list throws with the file
    // untouched.
    if (qstrcmp(value.key.file, first.file) != 0 || qstrcmp(value.key.section, first.section) != 0) {
      throw std::logic_error("WriteSettings: keys of more than one file or section");
    }
    pairs.append({value.name, value.text});
  }
  IniFile(QLatin1String(first.file)).WriteStrings(QLatin1String(first.section), pairs);
}

void WriteSetting(const SettingKey& key, int value, Spelling spelling) {
  WriteSettings({SettingValue(key, value, spelling)});
}

void WriteSetting(const SettingKey& key, const QString& value, Spelling spelling) {
  WriteSettings({SettingValue(key, value, spelling)});
}

}  // namespace vantrel
