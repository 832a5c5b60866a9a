#pragma once
// The texts the print windows show while their page job runs (see
// core/window_texts.h): the busy text on Panel1. The windows apply them when
// the job starts; until then Panel1 names the printer.

#include "core/window_texts.h"

namespace vantrel {

// TPrintForm, TPrintForm12 and TPrAvEcgForm: "Busy..wait!" in every language.
WindowLocalisation PrintFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});
// TPrintAverage and TPrintCondens: the print button text 30 ("Printer"),
// the cancel button text 155 ("&Cancel"), both as stored.
WindowLocalisation LongPrintFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});
// TSelectionForm: the cancel button text 253, the printer button text 30
// (none in a program whose chooser has no printer button).
WindowLocalisation SelectionFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});
// TPrintForm6: text 143 of the language ("Some patiency please"); in the
// parallel-port program "Busy..wait!".
WindowLocalisation PrintForm6Texts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
