#pragma once

#include <QString>

namespace zelvik {

class Dataset;
class TDM;

// Message texts by owner (a window name, or "All") and key, in the user's language.
// The first use of a key stores its Hungarian text, ready for translators. A part of
// the data module: TDM inherits it, so callers reach its methods on TDM.
class LanguageTexts {
 public:
  // The text of the key in the current language column; empty when there is no row.
  QString GetLangAll(const QString& owner, const QString& key, const QString& kind);
  // The text to show. An empty Hungarian text leaves `text` as it was.
  void GetLangText(const QString& owner, const QString& key, QString& text, const QString& hungarianText);
  QString GetLangText(const QString& owner, const QString& key, const QString& hungarianText);

  Dataset* Lang_textZQuery() const { return m_query; }
  // "0000040E" unless the user's settings switch translation on for another language.
  QString currentLanguage() const;

 protected:
  explicit LanguageTexts(TDM& dm) : m_dm(dm) {}
  ~LanguageTexts() = default;
  void createLanguageQuery();

 private:
  TDM& m_dm;
  Dataset* m_query = nullptr;
};

}  // namespace zelvik
