/*
 * Collects the viewer's captions and hints, keyed by control name, into a WindowTextsBuilder for
 * one language and build, and hands the set back with Take; the screen size is taken but not used.
 */
#include "display/view_texts.h"
#include "core/program_profile.h"

namespace vantrel {

WindowLocalisation ViewFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                 const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  if (!ProfileOf(build).viewerHasOwnMenu) {
    // The sixth, seventh and tenth top-level items of the viewer's menu.
    t.Caption("Ref2", t.Stored(14));
    t.Caption("Print1", t.Stored(18));
    t.Caption("Quit1", t.Stored(3));
  }
  t.Caption("VorigeCheckBox", t.Stored(235));
  t.Hint("VorigeCheckBox", t.Plain(235));
  t.Caption("CheckBox2", t.Stored(31));
  t.Hint("CheckBox2", t.Plain(31));
  t.Caption("FilterCheckBox", t.Stored(29));
  t.Hint("FilterCheckBox", t.Plain(29));
  // SpeedButton14 and Button1 both get hint text 3, the number whose stored form Quit1 gets as its
  // caption.
  t.Hint("SpeedButton14", t.Plain(3));
  t.Hint("Button1", t.Plain(3));
  t.Hint("SpeedButton19", t.Plain(31));
  t.Hint("SpeedButton20", t.Plain(32));
  t.Hint("SpeedButton21", t.Plain(33));
  t.Hint("SpeedButton1", t.Plain(235));
  return t.Take();
}

}  // namespace vantrel
