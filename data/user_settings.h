#pragma once

namespace zelvik {

class TDM;

// The user's settings row, the installation's settings row, record stamps and the event log.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class UserSettings {
 protected:
  explicit UserSettings(TDM& dm) : m_dm(dm) {}
  ~UserSettings() = default;

  TDM& m_dm;
};

}  // namespace zelvik
