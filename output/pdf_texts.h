#pragma once
// The texts the program gives the PDF windows (see
// core/window_texts.h), and the items of their grid choice.

#include <QStringList>

#include "core/window_texts.h"

namespace vantrel {

// TPDFForm ("PDF"): captions from the string table, texts 75, 1, 31, 32, 133.
WindowLocalisation PdfFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

// TPDFForm1 ("PDF 2.5 sec"): its own Dutch and French captions; other
// languages keep the window's English ones.
WindowLocalisation PdfForm1Texts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

// TPrintPDFCondens and TPrintPDFAverage: the same Dutch and French captions
// on their own controls, and the Cancel button's text 155.
WindowLocalisation LongPdfFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

// The items of the "Grid" choice: Fine, Line, None.
QStringList PdfGridItems();
// TPDFForm1's, translated for Taal 1 and 4.
QStringList PdfForm1GridItems(int taal);

}  // namespace vantrel
