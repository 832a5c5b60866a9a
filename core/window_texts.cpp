/*
 * Builds the text lookups that window text tables read from (one program's own table, or the
 * running table through StringText) and the builder's two ways of reading a text.
 */
#include "core/window_texts.h"

#include "core/language.h"
#include "core/settings.h"

namespace vantrel {

TextLookup ProgramTextLookup(Build build) {
  // The lambda keeps only a pointer to the table, so the table StringTableOf returns must outlive
  // the lookup; an id missing from it yields an empty QString.
  const std::map<int, QString>* table = &StringTableOf(build);
  return [table](int id) {
    const auto it = table->find(id);
    return it == table->end() ? QString() : it->second;
  };
}

TextLookup RunningTextLookup() {
  return [](int id) { return StringText(id); };
}

WindowLocalisation RunningTexts(const AppState& state, WindowTextsFunction texts, int screenW, int screenH) {
  return texts(state.settings.Taal, screenW, screenH, state.build, RunningTextLookup());
}

WindowTextsBuilder::WindowTextsBuilder(int taal, Build build, const TextLookup& lookup)
    : taal_(taal), lookup_(lookup ? lookup : ProgramTextLookup(build)) {}

QString WindowTextsBuilder::Stored(int n) const { return lookup_(StringId(n, taal_)); }

QString WindowTextsBuilder::Plain(int n) const { return WithoutFirstAmpersand(Stored(n)); }

}  // namespace vantrel
