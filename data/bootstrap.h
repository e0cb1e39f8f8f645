#pragma once

namespace zelvik {

class TDM;

// Bringing the database up to what the program needs: update scripts, fixed statements, home currency.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class SchemaBootstrap {
 protected:
  explicit SchemaBootstrap(TDM& dm) : m_dm(dm) {}
  ~SchemaBootstrap() = default;

  TDM& m_dm;
};

}  // namespace zelvik
