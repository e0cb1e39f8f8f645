#include "data/lang_texts.h"

#include "data/tdm.h"

namespace zelvik {

namespace {
const QString kHungarian = QStringLiteral("0000040E");

// An empty string when the settings row is closed, empty or lacks the column, so callers fall back
// to Hungarian.
QString setupText(TDM& dm, const QString& column) {
  Dataset* setup = dm.setupSQL();
  if (!setup->isOpen() || setup->isEmpty() || !setup->hasField(column)) return {};
  return setup->field(column).asString();
}
}  // namespace

void LanguageTexts::createLanguageQuery() {
  m_query = new Dataset(&m_dm, &m_dm.ZConnection(), QStringLiteral("Lang_textZQuery"));
  m_query->setSql({QStringLiteral("select *"), QStringLiteral("  from lang_text"),
                   QStringLiteral("  where Lang_FormName = :FormName"), QStringLiteral("    and Lang_Object = :Object"),
                   QStringLiteral("    and Lang_Object_Type = :Type")});
  m_query->setParam(QStringLiteral("FormName"), QString());
  m_query->setParam(QStringLiteral("Object"), QString());
  m_query->setParam(QStringLiteral("Type"), QString());
}

QString LanguageTexts::currentLanguage() const {
  const QString lang = setupText(m_dm, QStringLiteral("lang"));
  // The setup language counts only when multilangmode is exactly 1; any other mode, or an empty
  // language, gives the Hungarian code.
  if (!lang.isEmpty() && m_dm.setupInt(QStringLiteral("multilangmode")) == 1) return lang;
  return kHungarian;
}

QString LanguageTexts::GetLangAll(const QString& owner, const QString& key, const QString& kind) {
  m_query->close();
  m_query->setParam(QStringLiteral("FormName"), owner);
  m_query->setParam(QStringLiteral("Object"), key);
  m_query->setParam(QStringLiteral("Type"), kind);
  m_query->open();
  // A language with no column in lang_text gives an empty result rather than an error, and so does
  // a key with no row.
  const QString column = QStringLiteral("Lang_") + currentLanguage();
  if (m_query->isEmpty() || !m_query->hasField(column)) return {};
  m_query->first();
  return m_query->field(column).asString();
}

void LanguageTexts::GetLangText(const QString& owner, const QString& key, QString& text,
                                const QString& hungarianText) {
  if (hungarianText.isEmpty()) return;
  QString found = GetLangAll(owner, key, QStringLiteral("TEXT"));
  // A key without any row gets one; a row whose column for this language is still
  // empty waits for its translator and is not added again.
  if (found.isEmpty() && m_query->isEmpty()) {
    // The new row is written with the lowercase column names of lang_text; it is posted at once,
    // so the next call finds it.
    m_query->append();
    m_query->field(QStringLiteral("lang_0000040e")).setValue(hungarianText);
    m_query->field(QStringLiteral("lang_00000409")).setValue(QStringLiteral("???"));
    m_query->field(QStringLiteral("lang_00000407")).setValue(QStringLiteral("???"));
    m_query->field(QStringLiteral("lang_formname")).setValue(owner);
    m_query->field(QStringLiteral("lang_object_type")).setValue(QStringLiteral("TEXT"));
    m_query->field(QStringLiteral("lang_object")).setValue(key);
    m_query->post();
    const QString column = QStringLiteral("Lang_") + currentLanguage();
    found = m_query->hasField(column) ? m_query->field(column).asString() : QString();
  }
  if (found.isEmpty()) found = hungarianText;
  // This test reads the setup language directly rather than through currentLanguage.
  if (setupText(m_dm, QStringLiteral("lang")) == kHungarian || m_dm.setupInt(QStringLiteral("multilangmode")) == 0) {
    text = hungarianText;
    return;
  }
  text = found;
}

QString LanguageTexts::GetLangText(const QString& owner, const QString& key, const QString& hungarianText) {
  QString text;
  GetLangText(owner, key, text, hungarianText);
  return text;
}

}  // namespace zelvik
