#pragma once
// The program's one date and time format, "dd/mm/yyyy" and "hh:mm:ss": every
// date the program turns into text (index lines, header line 10, reports)
// uses it, whatever the desktop's locale says.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vantrel {

inline constexpr const char* kShortDateFormat = "dd/MM/yyyy";
inline constexpr const char* kLongTimeFormat = "hh:mm:ss";

inline QString DateText(const QDate& date) { return date.toString(QLatin1String(kShortDateFormat)); }
inline QString TimeText(const QTime& time) { return time.toString(QLatin1String(kLongTimeFormat)); }

}  // namespace vantrel
