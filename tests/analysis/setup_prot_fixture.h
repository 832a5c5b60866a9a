#pragma once
// What the protocol editor's tests share: a practice's protocol file with a
// comment line, remarks in the formula, a key no reader knows and blank
// lines, all of which every save must keep.

#include <QByteArray>

namespace vantrel::testing {

inline const QByteArray kPracticeProtocol =
    "; Conclusion protocol of the practice\r\n"
    "[Tachycardia]\r\n"
    "E1=100\r\n"
    "\r\n"
    "[Left ventricular hypertrophy]\r\n"
    "; Sokolow-Lyon\r\n"
    "L0=(R10>270) // LVH\r\n"
    "L1=OR(S7+R11>350)\r\n"
    "Author=JB\r\n"
    "\r\n"
    "[Prolonged QT]\r\n"
    "E9=450\r\n"
    "E17=600\r\n";

}  // namespace vantrel::testing
