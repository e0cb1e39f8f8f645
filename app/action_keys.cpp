#include "app/action_keys.h"

#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace zelvik {

namespace {

// The mnemonic key this unit added, so that a changed caption replaces it.
constexpr char kMnemonicProperty[] = "mnemonicKey";

void keepInStep(QAction* action) {
  const QKeySequence previous = action->property(kMnemonicProperty).value<QKeySequence>();
  const QKeySequence key = MnemonicKey(action->text());
  QList<QKeySequence> keys = action->shortcuts();
  if (previous != key) keys.removeAll(previous);
  if (!key.isEmpty() && !keys.contains(key)) keys << key;
  action->setProperty(kMnemonicProperty, QVariant::fromValue(key));
  if (keys != action->shortcuts()) action->setShortcuts(keys);
  // A menu underlines the letter already; only a key of the action's own is worth
  // writing beside the caption.
  action->setShortcutVisibleInContextMenu(keys.size() > (key.isEmpty() ? 0 : 1));
}

// The caption a tool bar button shows when nobody gave the action a text of its own for
// buttons: Qt's own rule, the marks and any "..." dropped.
QString buttonCaption(QString caption) {
  caption.remove(QStringLiteral("..."));
  for (int i = 0; i < caption.size(); ++i)
    if (caption.at(i) == QLatin1Char('&')) caption.remove(i, 1);
  return caption.trimmed();
}

class ProgramStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ToolButtonLabel) {
      const auto* button = qobject_cast<const QToolButton*>(widget);
      const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
      const QAction* action = button ? button->defaultAction() : nullptr;
      if (tool && action && !MnemonicKey(action->text()).isEmpty() && tool->text == action->iconText() &&
          action->iconText() == buttonCaption(action->text())) {
        QStyleOptionToolButton marked(*tool);
        marked.text = action->text().remove(QStringLiteral("...")).trimmed();
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

QKeySequence MnemonicKey(const QString& caption) { return QKeySequence::mnemonic(caption); }

void KeepMnemonicShortcut(QAction* action) {
  keepInStep(action);
  QObject::connect(action, &QAction::changed, action, [action] { keepInStep(action); });
}

void UseProgramStyle() {
  if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;
  QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace zelvik
