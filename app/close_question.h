#pragma once

#include <QString>

#include "data/dialogs.h"
#include "data/tdm.h"

namespace zelvik {

// What a window closed with a change still pending does with it.
enum class PendingClose { Save, Discard, Stay };

// The question every window asks before it closes with a pending change, under the
// caption of the master-data windows' question: Yes saves the change, No discards it,
// Cancel keeps the window open.
inline PendingClose AskPendingClose() {
  const QString fallback = QStringLiteral("Folyamatban lévő tranzakció");
  const QString caption =
      TDM::exists()
          ? TDM::instance().GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?_cim"), fallback)
          : fallback;
  const QString question =
      QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\rMenti a változásokat?");
  switch (Dialogs::instance().message(caption, question, MsgIcon::Question, MsgYes | MsgNo | MsgCancel, MsgYes)) {
    case MsgYes:
      return PendingClose::Save;
    case MsgNo:
      return PendingClose::Discard;
    default:
      return PendingClose::Stay;
  }
}

}  // namespace zelvik
