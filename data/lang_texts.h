#pragma once

namespace zelvik {

class TDM;

// Message texts by owner and key, in the user's language, created at first use.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class LanguageTexts {
 protected:
  explicit LanguageTexts(TDM& dm) : m_dm(dm) {}
  ~LanguageTexts() = default;

  TDM& m_dm;
};

}  // namespace zelvik
