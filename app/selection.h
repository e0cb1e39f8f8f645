#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace zelvik {

// What a caller asks of a window opened to pick one row (a partner, a project, an
// employee, a status ...).
struct SelectionRequest {
  int kezdo_kod = 0;           // the row to start on
  int elore_partner_kod = 0;   // a partner to narrow the list to, where the window has one
  QVariantMap presets;         // window-specific presets (partner type, state ...)
};

// Picking a customer in the partner window: its partner-type and in-use choices start on
// their first entries, "Vevő" and "Aktív".
inline SelectionRequest CustomerPickRequest(int kezdo_kod) {
  SelectionRequest request;
  request.kezdo_kod = kezdo_kod;
  request.presets.insert(QStringLiteral("partner_tipus"), 0);
  request.presets.insert(QStringLiteral("hasznalatban"), 0);
  return request;
}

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

// What a caller asks of a list window opened for browsing (the project registry from
// the calendar): the row to start on (none: where it was) and a partner to narrow the
// list to (0: none).
struct BrowseRequest {
  std::optional<int> kezdo_kod;
  int elore_partner_kod = 0;
};

// A list window that can be opened for browsing with presets.
class BrowseWindow {
 public:
  virtual ~BrowseWindow() = default;
  // Shows the window modally outside selection mode.
  virtual void browse(const BrowseRequest& request) = 0;
};

// A window that shows one record modally when asked (the project data sheet, say).
class RecordWindow {
 public:
  virtual ~RecordWindow() = default;
  virtual void showRecord(int kod) = 0;
};

}  // namespace zelvik
