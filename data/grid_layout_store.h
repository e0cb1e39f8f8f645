#pragma once

namespace zelvik {

class TDM;

// The current user's stored grid column layouts (rows of _grids), searched in memory.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class GridLayoutStore {
 protected:
  explicit GridLayoutStore(TDM& dm) : m_dm(dm) {}
  ~GridLayoutStore() = default;

  TDM& m_dm;
};

}  // namespace zelvik
