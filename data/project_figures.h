#pragma once

namespace zelvik {

class TDM;

// A project's turnover and financial figures, and the date range it spans.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class ProjectFigures {
 protected:
  explicit ProjectFigures(TDM& dm) : m_dm(dm) {}
  ~ProjectFigures() = default;

  TDM& m_dm;
};

}  // namespace zelvik
