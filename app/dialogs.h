#pragma once

#include "data/dialogs.h"

namespace zelvik {

// The real boxes of Qt, with Hungarian button texts.
class QtDialogs : public Dialogs {
 public:
  MsgButton message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                    MsgButton defaultButton) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString existingFolder(const QString& caption, const QString& folder) override;
};

}  // namespace zelvik
