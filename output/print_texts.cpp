/*
 * Builds the text tables that the print windows and the layout chooser apply. Each function fills
 * a WindowTextsBuilder for the language and build, sets captions by control name, and returns the
 * result with Take. The screen size parameters are accepted but not used. Captions are either
 * fixed strings or numbered texts, read through Stored or Plain.
 */
#include "output/print_texts.h"
#include "core/program_profile.h"

namespace vantrel {

WindowLocalisation PrintFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Panel1", QStringLiteral("Busy..wait!"));
  return t.Take();
}

WindowLocalisation PrintForm6Texts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  // Text 143 of the parallel-port program's table says something else.
  t.Caption("Panel1", ProfileOf(build).printing.page5LabelsOnTraceRows ? QStringLiteral("Busy..wait!") : t.Plain(143));
  return t.Take();
}

WindowLocalisation LongPrintFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                      const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("PrintSpeedButton", t.Stored(30));
  t.Caption("CancelBitBtn", t.Stored(155));
  return t.Take();
}

WindowLocalisation SelectionFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                      const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("BitBtn1", t.Stored(253));
  // Without chooserPicksPrinter the table has no PrinterButton entry, and the chooser window then
  // creates no such button.
  if (ProfileOf(build).printing.chooserPicksPrinter) t.Caption("PrinterButton", t.Stored(30));
  return t.Take();
}

}  // namespace vantrel
