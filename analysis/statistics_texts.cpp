#include "analysis/statistics_texts.h"

namespace vantrel {

namespace {

// Dutch, German, English, French, as the Statistics menu says them.
const char* const kCaptions[4] = {"Statistiek", "Statistik", "Statistics", "Statistique"};
const char* const kStop[4] = {"Stop", "Ende", "Stop", "Fin"};

}  // namespace

WindowLocalisation StatisticsFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                       const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  if (taal >= 1 && taal <= 4) {
    t.WindowCaption(QString::fromUtf8(kCaptions[taal - 1]));
    t.Caption("StopButton", QString::fromUtf8(kStop[taal - 1]));
  }
  return t.Take();
}

}  // namespace vantrel
