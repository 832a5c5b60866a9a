/*
 * Builds the protocol window's localised captions, hints and field texts from string-table entries
 * and returns them as one WindowLocalisation. The screen size plays no part in the texts.
 */
#include "analysis/protocol_texts.h"

namespace vantrel {

WindowLocalisation ProtocolFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                     const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Label2", t.Stored(70));
  t.Caption("OKBitBtn", t.Stored(154));
  t.Caption("CancelBitBtn", t.Stored(155));
  t.Caption("HelpBitBtn", t.Stored(73));
  t.Hint("Edit2", t.Stored(70));
  t.Hint("Edit3", t.Stored(71));
  t.Hint("Edit4", t.Stored(72));
  t.Hint("Edit11", t.Stored(149));
  t.Hint("Edit13", t.Stored(150));
  t.Hint("Edit15", t.Stored(212));
  t.Hint("Edit17", t.Stored(112));
  // Edit13 holds the doctor: its first-name hint is replaced.
  t.Text("Edit13", t.Stored(28));
  t.Hint("Edit13", t.Plain(28));
  t.Caption("Label14", t.Stored(28));
  t.Hint("Label14", t.Plain(28));
  return t.Take();
}

}  // namespace vantrel
