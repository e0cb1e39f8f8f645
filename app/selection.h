#pragma once

#include <QString>
#include <QVariantMap>

namespace zelvik {

// What a caller asks of a window opened to pick one row (a partner, a project, an
// employee, a status ...).
struct SelectionRequest {
  int kezdo_kod = 0;           // the row to start on
  int elore_partner_kod = 0;   // a partner to narrow the list to, where the window has one
  QVariantMap presets;         // window-specific presets (partner type, state ...)
};

struct SelectionResult {
  bool chosen = false;  // false when the user left without choosing
  int valasztott_kod = 0;
  QString valasztott_nev;
};

// A window that can be opened in selection mode. Windows find one another through the
// window registry and this interface, never through each other's headers.
class SelectionWindow {
 public:
  virtual ~SelectionWindow() = default;
  // Shows the window modally in selection mode and returns the user's choice.
  virtual SelectionResult select(const SelectionRequest& request) = 0;
};

// A window that shows one record modally when asked (the project data sheet, say).
class RecordWindow {
 public:
  virtual ~RecordWindow() = default;
  virtual void showRecord(int kod) = 0;
};

}  // namespace zelvik
