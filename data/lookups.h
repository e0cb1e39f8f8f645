#pragma once

namespace zelvik {

class TDM;

// Lookups of names and records by code: cached small tables and direct queries.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class LookupServices {
 protected:
  explicit LookupServices(TDM& dm) : m_dm(dm) {}
  ~LookupServices() = default;

  TDM& m_dm;
};

}  // namespace zelvik
