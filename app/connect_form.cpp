/*
 * Builds the dialog that collects the database connection settings and checks them before it
 * closes. Each editable field is filtered so that Enter moves the focus onward, and three fields
 * get a button that fills in a preset value. The dialog closes only through its two actions: each
 * sets m_closingByAction around the close, closeEvent refuses any other close, and reject turns
 * Esc into Megszakit. Rogzit first requires every field to fit code page 1250. On show, the window
 * is dressed, its tool bars take the header's colour, and it is centred over its parent.
 */
#include "app/connect_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/dialogs.h"
#include "app/dressing.h"
#include "app/installation.h"
#include "data/text_file.h"

namespace zelvik {

namespace {
// Lays the field out stretched, with its default button beside it, in a row widget owned by
// parent.
QWidget* withDefault(QWidget* field, const QString& buttonName, const std::function<void()>& fill, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  auto* button = new QPushButton(QStringLiteral("Alapértelmezett"), row);
  button->setObjectName(buttonName);
  // No focus and no auto-default keep the button out of the focus chain and stop it from becoming
  // the dialog's default button.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, row, fill);
  layout->addWidget(button);
  return row;
}
// The first character of the text that code page 1250 cannot hold; empty when none.
QString firstCharacterOutside1250(const QString& text) {
  // Walks code points, so a character stored as a surrogate pair is tested whole rather than as
  // two halves.
  for (const char32_t c : text.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    if (!fitsCodePage1250(character)) return character;
  }
  return {};
}
}  // namespace

ConnectForm::ConnectForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ConnectForm"));
  setWindowTitle(QStringLiteral("Adatbázis kapcsolódás"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  auto* header = new QLabel(QStringLiteral("Adatbázis kapcsolódás"), this);
  header->setObjectName(QStringLiteral("PanelFej"));
  header->setAlignment(Qt::AlignCenter);
  header->setAutoFillBackground(true);
  header->setMinimumHeight(36);

  auto* errorText = new QPlainTextEdit(this);
  errorText->setObjectName(QStringLiteral("Memo_hiba"));
  errorText->setReadOnly(true);
  errorText->setFocusPolicy(Qt::NoFocus);
  // The text ends with the support phone number taken from Installation.
  errorText->setPlainText(
      QStringLiteral("Eredménytelen adatbázis kapcsolódás történt. Előfordulhat az adott IP címről nem \n"
                     "engedélyezett a hozzáférés. Esetleg a felhasználóinévhez kapcsolódó jelszó változott.\n\n"
                     "Ha a kapcsolódási hiba hosszabb ideig fennál,\n") +
      QStringLiteral("hívja az ügyfélszolgálatot: ") + Installation().supportPhone);
  errorText->setMaximumHeight(96);

  Edit_IP = new QLineEdit(this);
  Edit_IP->setObjectName(QStringLiteral("Edit_IP"));
  // The IP field is display-only: read-only, skipped by focus, greyed, and left out of the Enter
  // filter and the code page check.
  Edit_IP->setReadOnly(true);
  Edit_IP->setFocusPolicy(Qt::NoFocus);
  QPalette grey = Edit_IP->palette();
  grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  Edit_IP->setPalette(grey);
  Edit_host = new QLineEdit(this);
  Edit_host->setObjectName(QStringLiteral("Edit_host"));
  Edit_DataBase = new QLineEdit(this);
  Edit_DataBase->setObjectName(QStringLiteral("Edit_DataBase"));
  ComboBox_protocol = new QComboBox(this);
  ComboBox_protocol->setObjectName(QStringLiteral("ComboBox_protocol"));
  ComboBox_protocol->setEditable(true);
  // Editable, so a protocol not in the list can be typed; protocol() reads the edited text.
  ComboBox_protocol->addItems({QStringLiteral("postgresql"), QStringLiteral("postgresql-7"),
                               QStringLiteral("postgresql-8"), QStringLiteral("postgresql-9")});
  Edit_UserId = new QLineEdit(this);
  Edit_UserId->setObjectName(QStringLiteral("Edit_UserId"));
  Edit_Pass = new QLineEdit(this);
  Edit_Pass->setObjectName(QStringLiteral("Edit_Pass"));
  Edit_Pass->setEchoMode(QLineEdit::Password);
  Edit_port = new QLineEdit(this);
  Edit_port->setObjectName(QStringLiteral("Edit_port"));

  auto* errorLabel = new QLabel(QStringLiteral("Hiba leírása:"), this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("IP cím:"), Edit_IP);
  form->addRow(QStringLiteral("Kiszolgáló szerver neve:"),
               withDefault(
                   Edit_host, QStringLiteral("Button_host_default"),
                   [this] { Edit_host->setText(Installation().hostedServerName); }, this));
  form->addRow(QStringLiteral("Adatbázis neve:"), Edit_DataBase);
  form->addRow(QStringLiteral("Kommunikációs protokol:"),
               withDefault(
                   ComboBox_protocol, QStringLiteral("Button_protocol_default"),
                   [this] { setProtocol(QStringLiteral("postgresql-8")); }, this));
  form->addRow(QStringLiteral("PostGreSQL felhasználói név:"), Edit_UserId);
  form->addRow(QStringLiteral("jelszó:"), Edit_Pass);
  form->addRow(QStringLiteral("Port:"), withDefault(
                                            Edit_port, QStringLiteral("Button_port_default"),
                                            [this] { Edit_port->setText(QStringLiteral("5432")); }, this));

  // Added to the dialog's actions, so Alt+M and Alt+K work anywhere in it.
  Megszakit = makeWindowAction(this, QStringLiteral("Megszakit"), QStringLiteral("&Mégsem"));
  Rogzit = makeWindowAction(this, QStringLiteral("Rogzit"), QStringLiteral("&Kapcsolódás"));
  // The flag lets closeEvent and reject accept this close; it is cleared again once
  // QDialog::reject returns.
  connect(Megszakit, &QAction::triggered, this, [this] {
    m_closingByAction = true;
    QDialog::reject();
    m_closingByAction = false;
  });
  connect(Rogzit, &QAction::triggered, this, [this] {
    // An invalid field keeps the dialog open, with the focus on that field.
    if (!fieldsFitSettingsFile()) return;
    m_closingByAction = true;
    accept();
    m_closingByAction = false;
  });
  auto* actions = new QToolBar(this);
  actions->setObjectName(QStringLiteral("ActionToolBar1"));
  actions->setToolButtonStyle(Qt::ToolButtonTextOnly);
  actions->addAction(Megszakit);
  actions->addAction(Rogzit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(errorLabel);
  layout->addWidget(errorText);
  layout->addLayout(form);
  layout->addWidget(actions, 0, Qt::AlignRight);

  // Edit_IP is left out, as it never takes focus.
  for (QWidget* field : {static_cast<QWidget*>(Edit_host), static_cast<QWidget*>(Edit_DataBase),
                         static_cast<QWidget*>(ComboBox_protocol), static_cast<QWidget*>(Edit_UserId),
                         static_cast<QWidget*>(Edit_Pass), static_cast<QWidget*>(Edit_port)})
    field->installEventFilter(this);
  // At least 520 pixels wide, as tall as the layout asks, and not resizable.
  setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

// The values go into the settings file, which is code page 1250: a character outside it
// would be stored as "?", and a password so changed no longer connects.
bool ConnectForm::fieldsFitSettingsFile() {
  const std::pair<QWidget*, QString> fields[] = {{Edit_host, QStringLiteral("Kiszolgáló szerver neve")},
                                                 {Edit_DataBase, QStringLiteral("Adatbázis neve")},
                                                 {ComboBox_protocol, QStringLiteral("Kommunikációs protokol")},
                                                 {Edit_UserId, QStringLiteral("PostGreSQL felhasználói név")},
                                                 {Edit_Pass, QStringLiteral("jelszó")},
                                                 {Edit_port, QStringLiteral("Port")}};
  // Fields are checked in form order, and only the first offending one is reported: with a bad
  // host name and a bad password, only the host is named.
  for (const auto& [field, label] : fields) {
    // The combo box is read through protocol(), the other fields as line edits.
    const QString text = field == ComboBox_protocol ? protocol() : static_cast<QLineEdit*>(field)->text();
    const QString character = firstCharacterOutside1250(text);
    if (character.isEmpty()) continue;
    // A password is not shown, not even one character of it.
    const QString shown = field == Edit_Pass ? QString() : QStringLiteral(" (\u201E%1\u201D)").arg(character);
    Dialogs::instance().message(
        windowTitle(),
        QStringLiteral("A(z) \u201E%1\u201D mezőben olyan karakter van%2, amelyet a beállítások "
                       "fájlja (1250-es kódlap) nem tud tárolni.\rCsak közép-európai latin "
                       "betűket használjon!")
            .arg(label, shown),
        MsgIcon::Warning, MsgOk, MsgOk);
    field->setFocus();
    return false;
  }
  return true;
}

void ConnectForm::setProtocol(const QString& protocol) { ComboBox_protocol->setCurrentText(protocol); }

QString ConnectForm::protocol() const { return ComboBox_protocol->currentText(); }

bool ConnectForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter is consumed here, so it never reaches the dialog's default-button handling;
      // connecting needs the Kapcsolódás action.
      focusNextChild();
      return true;
    }
  }
  // Deferred so the selection comes after the line edit's own focus handling, which could
  // otherwise undo it; typing then replaces the whole password.
  if (watched == Edit_Pass && event->type() == QEvent::FocusIn) QTimer::singleShot(0, Edit_Pass, &QLineEdit::selectAll);
  return QDialog::eventFilter(watched, event);
}

void ConnectForm::showEvent(QShowEvent* event) {
  DressWindow(this);
  // The action bar belongs to the header's colour here, dressed or not: at the first
  // start no scheme is loaded yet and the dialog keeps its designed white.
  const QColor headerColor = findChild<QWidget*>(QStringLiteral("PanelFej"))->palette().color(QPalette::Window);
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, headerColor);
    palette.setColor(QPalette::Button, headerColor);
    bar->setPalette(palette);
  }
  QDialog::showEvent(event);
  // Without a parent, the dialog keeps its default position.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  // Focus starts on the host name each time the dialog opens.
  Edit_host->setFocus();
}

// The dialog closes only through its two actions.
void ConnectForm::closeEvent(QCloseEvent* event) {
  // Without the flag the close is refused, so the title-bar close button does nothing.
  if (!m_closingByAction) event->ignore();
}

// Esc is Mégsem's key.
void ConnectForm::reject() {
  // Esc goes through Megszakit, whose handler sets the flag and then reaches QDialog::reject
  // directly.
  if (m_closingByAction)
    QDialog::reject();
  else
    Megszakit->trigger();
}

}  // namespace zelvik
