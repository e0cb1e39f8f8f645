/*
 * Shows and edits one stored item's properties: its name, description, owner, six rights and its
 * partner and project links. The item row comes from fajl_tar through a Dataset, and FieldBinder
 * ties it to the edit boxes and check boxes. The extension, date and size labels and the link
 * boxes are filled by hand. Each show reloads the staff list and the item. It then enables widgets
 * by folder or file, by whether the partner window is visible and by whether the current user owns
 * the item. Link changes go into the dataset through setLinks. Rögzítés posts any edit, and done
 * cancels it on every other close.
 */
#include "files/file_tulajdonsagok_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "app/selection.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/display_format.h"
#include "data/tdm.h"
#include "files/file_lista_query.h"

namespace zelvik {

namespace {

// Sets the object name and hands the widget back, so a widget can be created, named and stored in
// one expression.
template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// An invalid date, such as one from an empty field, gives an empty text rather than a formatted
// one.
QString dateText(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd.")) : QString();
}

// Same rule for timestamps: a value that does not convert to a valid date-time shows as empty.
QString dateTimeText(const QVariant& value) {
  const QDateTime time = value.toDateTime();
  return time.isValid() ? time.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
}

// The texts of an item's links: the partner's name, the event-log entry's remark and
// the project's description with its dates (the last two only under a partner).
QString partnerText(int partner) { return partner != 0 ? TDM::instance().GetPartnerInfo(partner).nev : QString(); }

// A project is shown only with a partner, so partner 0 or projekt 0 gives an empty text. Otherwise
// the text is the description followed by both dates in parentheses, and an invalid date leaves
// its side empty.
QString projektText(int partner, int projekt) {
  if (partner == 0 || projekt == 0) return {};
  const ProjektInfo info = TDM::instance().GetProjektInfo(projekt);
  return info.leiras + QStringLiteral(" (") + dateText(info.datum1) + QStringLiteral(" - ") + dateText(info.datum2) +
         QStringLiteral(")");
}

}  // namespace

FileTarTulajdonsagokForm::FileTarTulajdonsagokForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("file_Tar_tulajdonsagokForm"));
  setWindowTitle(QStringLiteral("Tulajdonságok"));
  // Both datasets use the application's one connection.
  Session* session = &TDM::instance().ZConnection();
  // The item query takes its single parameter, :kod, in FormShow; the dataset is parented to the
  // dialog.
  m_item = new Dataset(this, session, QStringLiteral("fajl_tarZQuery"));
  m_item->setSql({QStringLiteral("SELECT nev, kiterjesztes, betoltve, modositva, kod, mappa, mappa_kod,"),
                  QStringLiteral("             tulajdonos, file_size_byte, leiras,"),
                  QStringLiteral("             m_userid, m_date, m_time, c_userid, c_date, c_time,"),
                  QStringLiteral("             jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,"),
                  QStringLiteral("             jogosultsag_tulaj_olvasas,jogosultsag_tulaj_modositas, "
                                 "jogosultsag_tulaj_torles,"),
                  QStringLiteral("             tulajdonos_userid, partner_kod, fesem_kod, projekt_kod"),
                  QStringLiteral("   FROM fajl_tar"), QStringLiteral("   WHERE kod = :kod")});
  // Posts write back to fajl_tar, the table the query reads.
  m_item->setUpdateTable(QStringLiteral("fajl_tar"));
  m_munkatars = new Dataset(this, session, QStringLiteral("munkatarsZQuery"));
  // Only staff in use, ordered by the second column, nev, so the owner list reads alphabetically.
  m_munkatars->setSql({QStringLiteral("SELECT kod, nev, userid"),
                       QStringLiteral("   FROM munkatars WHERE hasznalatban = 1"), QStringLiteral("   ORDER BY 2")});
  // The binder must exist before buildFields, which binds the widgets through it.
  m_binder = new FieldBinder(m_item, this);
  // Only the owner's boxes are enabled, so a change that reaches the gate may be made.
  m_binder->setEditGate([this] {
    if (!m_item->isEditing()) m_item->edit();
    return true;
  });
  buildFields();

  Rogzites =
      makeWindowAction(this, QStringLiteral("Rogzites"), QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton);
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  connect(Rogzites, &QAction::triggered, this, [this] { guarded([this] { RogzitesExecute(); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  ActionToolBar1 = named(new QToolBar(this), "ActionToolBar1");
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar1->addAction(Rogzites);
  ActionToolBar1->addSeparator();
  ActionToolBar1->addAction(Kilepes);
  // layout() here is the vertical layout that buildFields set on the dialog, so the toolbar lands
  // below its stretch; before buildFields it would be null.
  layout()->addWidget(ActionToolBar1);
  resize(560, 560);
}

FileTarTulajdonsagokForm::~FileTarTulajdonsagokForm() = default;

void FileTarTulajdonsagokForm::buildFields() {
  PanelFej = named(new QLabel(QStringLiteral("Tulajdonságok"), this), "PanelFej");
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(32);
  // Group boxes and check boxes are made by the same create-then-name pattern.
  const auto group = [this](const char* name, const QString& title) { return named(new QGroupBox(title, this), name); };
  const auto check = [this](const char* name, const QString& text) { return named(new QCheckBox(text, this), name); };

  QGroupBox* nev = group("GroupBox_nev", QStringLiteral(" Fájl neve "));
  DBEdit_nev = named(new QLineEdit(this), "DBEdit_nev");
  // The name box takes at most 100 characters; the description box below takes at most 500.
  DBEdit_nev->setMaxLength(100);
  DBText_kiterjesztes = named(new QLabel(this), "DBText_kiterjesztes");
  auto* nevRow = new QHBoxLayout(nev);
  nevRow->addWidget(DBEdit_nev, 1);
  nevRow->addWidget(DBText_kiterjesztes);

  QGroupBox* datumok = group("GroupBox_datumok", QStringLiteral(" Dátumok "));
  DBText_betoltve = named(new QLabel(this), "DBText_betoltve");
  DBText_modositva = named(new QLabel(this), "DBText_modositva");
  auto* datumForm = new QFormLayout(datumok);
  datumForm->addRow(QStringLiteral("Létrejött:"), DBText_betoltve);
  datumForm->addRow(QStringLiteral("Módosítva:"), DBText_modositva);

  GroupBox_meret = group("GroupBox_meret", QStringLiteral(" Méret "));
  DBText_file_size_byte = named(new QLabel(this), "DBText_file_size_byte");
  DBText_file_size_kbyte = named(new QLabel(this), "DBText_file_size_kbyte");
  auto* meretRow = new QHBoxLayout(GroupBox_meret);
  meretRow->addWidget(DBText_file_size_byte);
  meretRow->addWidget(DBText_file_size_kbyte);

  QGroupBox* tulaj = group("GroupBox_tulajdonos", QStringLiteral(" Tulajdonos "));
  // Its entries are filled in FormShow, with the staff member's name as the text and the userid as
  // the item data; tulajdonos_userid is bound to it below.
  DBLookupComboBox_tulajdonos_userid = named(new QComboBox(this), "DBLookupComboBox_tulajdonos_userid");
  (new QHBoxLayout(tulaj))->addWidget(DBLookupComboBox_tulajdonos_userid);

  QGroupBox* tulajJog = group("GroupBox_tulaj_jog", QStringLiteral(" Tulajdonos jogosultságai "));
  DBCheckBox_tulaj_modositas = check("DBCheckBox_tulaj_modositas", QStringLiteral("Módosítási jog"));
  DBCheckBox_tulaj_olvasas = check("DBCheckBox_tulaj_olvasas", QStringLiteral("Olvasási jog"));
  DBCheckBox_tulaj_torles = check("DBCheckBox_tulaj_torles", QStringLiteral("Törlési jog"));
  auto* tulajRow = new QHBoxLayout(tulajJog);
  for (QCheckBox* box : {DBCheckBox_tulaj_modositas, DBCheckBox_tulaj_olvasas, DBCheckBox_tulaj_torles})
    tulajRow->addWidget(box);

  QGroupBox* masJog = group("GroupBox_mas_jog", QStringLiteral(" Más felhasználók jogosultságai "));
  DBCheckBox_modositas = check("DBCheckBox_modositas", QStringLiteral("Módosítási jog"));
  DBCheckBox_olvasas = check("DBCheckBox_olvasas", QStringLiteral("Olvasási jog"));
  DBCheckBox_torles = check("DBCheckBox_torles", QStringLiteral("Törlési jog"));
  auto* masRow = new QHBoxLayout(masJog);
  for (QCheckBox* box : {DBCheckBox_modositas, DBCheckBox_olvasas, DBCheckBox_torles}) masRow->addWidget(box);

  QGroupBox* linkek = group("GroupBox_kapcsolodas", QStringLiteral(" Kapcsolódási pontok "));
  DBEdit_partner_kod_text = named(new QLineEdit(this), "DBEdit_partner_kod_text");
  DBEdit_projekt_kod_text = named(new QLineEdit(this), "DBEdit_projekt_kod_text");
  SpeedButton_partner = named(new QToolButton(this), "SpeedButton_partner");
  SpeedButton_partner->setToolTip(QStringLiteral("Partner törzs"));
  SpeedButton_projekt = named(new QToolButton(this), "SpeedButton_projekt");
  SpeedButton_projekt->setToolTip(QStringLiteral("Projekt törzs"));
  auto* linkGrid = new QGridLayout(linkek);
  linkGrid->addWidget(new QLabel(QStringLiteral("Partner:"), this), 0, 0);
  linkGrid->addWidget(DBEdit_partner_kod_text, 0, 1);
  linkGrid->addWidget(SpeedButton_partner, 0, 2);
  linkGrid->addWidget(new QLabel(QStringLiteral("Projekt:"), this), 1, 0);
  linkGrid->addWidget(DBEdit_projekt_kod_text, 1, 1);
  linkGrid->addWidget(SpeedButton_projekt, 1, 2);
  for (QLineEdit* box : {DBEdit_partner_kod_text, DBEdit_projekt_kod_text}) {
    // The link boxes show names; only the pickers and the Delete key change them.
    box->setReadOnly(true);
    // The dialog's eventFilter turns F2 and Delete in these boxes into pick and clear.
    box->installEventFilter(this);
  }
  for (QToolButton* button : {SpeedButton_partner, SpeedButton_projekt}) {
    button->setText(QStringLiteral("..."));
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  }
  // Clicks run inside guarded, like every other action of the dialog.
  connect(SpeedButton_partner, &QToolButton::clicked, this, [this] { guarded([this] { pickPartner(); }); });
  connect(SpeedButton_projekt, &QToolButton::clicked, this, [this] { guarded([this] { pickProject(); }); });

  QGroupBox* leiras = group("GroupBox_leiras", QStringLiteral(" Leírás "));
  DBEdit_leiras = named(new QLineEdit(this), "DBEdit_leiras");
  DBEdit_leiras->setMaxLength(500);
  (new QHBoxLayout(leiras))->addWidget(DBEdit_leiras);

  // Only these fields are bound. The extension, dates and sizes are labels, and the link names are
  // read-only boxes, which FormShow and showLinks fill.
  m_binder->bindText(DBEdit_nev, QStringLiteral("nev"));
  m_binder->bindText(DBEdit_leiras, QStringLiteral("leiras"));
  m_binder->bindChoice(DBLookupComboBox_tulajdonos_userid, QStringLiteral("tulajdonos_userid"));
  m_binder->bindCheck(DBCheckBox_tulaj_modositas, QStringLiteral("jogosultsag_tulaj_modositas"));
  m_binder->bindCheck(DBCheckBox_tulaj_olvasas, QStringLiteral("jogosultsag_tulaj_olvasas"));
  m_binder->bindCheck(DBCheckBox_tulaj_torles, QStringLiteral("jogosultsag_tulaj_torles"));
  m_binder->bindCheck(DBCheckBox_modositas, QStringLiteral("jogosultsag_modositas"));
  m_binder->bindCheck(DBCheckBox_olvasas, QStringLiteral("jogosultsag_olvasas"));
  m_binder->bindCheck(DBCheckBox_torles, QStringLiteral("jogosultsag_torles"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PanelFej);
  // Name, owner, both rights groups, links and description span both columns; the dates and the
  // size share row 1.
  auto* body = new QGridLayout;
  body->setContentsMargins(8, 8, 8, 8);
  body->addWidget(nev, 0, 0, 1, 2);
  body->addWidget(datumok, 1, 0);
  body->addWidget(GroupBox_meret, 1, 1);
  body->addWidget(tulaj, 2, 0, 1, 2);
  body->addWidget(tulajJog, 3, 0, 1, 2);
  body->addWidget(masJog, 4, 0, 1, 2);
  body->addWidget(linkek, 5, 0, 1, 2);
  body->addWidget(leiras, 6, 0, 1, 2);
  layout->addLayout(body);
  // The stretch keeps the groups at the top when the dialog is taller than they need.
  layout->addStretch(1);
}

void FileTarTulajdonsagokForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// The staff list is loaded before the item and before the binder's reload, so the owner combo
// already has its entries when the stored userid is shown.
void FileTarTulajdonsagokForm::FormShow() {
  DressWindow(this);
  m_munkatars->close();
  m_munkatars->open();
  DBLookupComboBox_tulajdonos_userid->clear();
  for (m_munkatars->first(); !m_munkatars->eof(); m_munkatars->next())
    DBLookupComboBox_tulajdonos_userid->addItem(m_munkatars->field(QStringLiteral("nev")).asString(),
                                                m_munkatars->field(QStringLiteral("userid")).asString());
  // Close, set the new parameter, open: each show reads the row afresh for the current kod.
  m_item->close();
  m_item->setParam(QStringLiteral("kod"), kod);
  m_item->open();
  m_binder->reload();

  // mappa 1 marks a folder; any other value is treated as a file.
  const bool folder = m_item->field(QStringLiteral("mappa")).asInteger() == 1;
  PanelFej->setText(folder ? QStringLiteral("Tulajdonságok (Mappa)") : QStringLiteral("Tulajdonságok (Fájl)"));
  setWindowTitle(PanelFej->text());
  // A folder shows no size, so its size group is hidden.
  GroupBox_meret->setVisible(!folder);
  // The partner link can change only on a file, and only while the partner window is not visible;
  // the project box and button are not touched here.
  const bool partnerFree = !folder && !partnerWindowShown();
  DBEdit_partner_kod_text->setEnabled(partnerFree);
  SpeedButton_partner->setEnabled(partnerFree);
  // The owner and the owner's own rights are not changed here.
  for (QWidget* fixed : std::initializer_list<QWidget*>{DBLookupComboBox_tulajdonos_userid, DBCheckBox_tulaj_modositas,
                                                        DBCheckBox_tulaj_olvasas, DBCheckBox_tulaj_torles})
    fixed->setEnabled(false);
  // Ownership compares the item's tulajdonos_userid with the current user's UserId. Only the owner
  // may change the others' rights, the name and the description.
  const bool owner = m_item->field(QStringLiteral("tulajdonos_userid")).asString() == CurrentUser().UserId;
  for (QWidget* own : std::initializer_list<QWidget*>{DBCheckBox_modositas, DBCheckBox_olvasas, DBCheckBox_torles,
                                                      DBEdit_nev, DBEdit_leiras})
    own->setEnabled(owner);

  DBText_kiterjesztes->setText(m_item->field(QStringLiteral("kiterjesztes")).asString());
  DBText_betoltve->setText(dateTimeText(m_item->field(QStringLiteral("betoltve")).value()));
  DBText_modositva->setText(dateTimeText(m_item->field(QStringLiteral("modositva")).value()));
  // The byte count and fajl::kbytes of the same count are shown side by side, each with its own
  // number format.
  const qlonglong bytes = m_item->field(QStringLiteral("file_size_byte")).asLargeInt();
  DBText_file_size_byte->setText(format::number(Decimal(bytes), QStringLiteral("###,###,###,##0 Byte")));
  DBText_file_size_kbyte->setText(
      format::number(Decimal(fajl::kbytes(bytes)), QStringLiteral("###,###,###,##0 KByte")));
  showLinks();
}

// Visible, not merely created: a hidden partner window leaves the partner link free.
bool FileTarTulajdonsagokForm::partnerWindowShown() const {
  const QWidget* partners = WindowRegistry::instance().find(QStringLiteral("PartnerForm"));
  return partners && partners->isVisible();
}

// Reads the links from the dataset, so it also shows values that are not yet posted.
void FileTarTulajdonsagokForm::showLinks() {
  const int partner = m_item->field(QStringLiteral("partner_kod")).asInteger();
  DBEdit_partner_kod_text->setText(partnerText(partner));
  DBEdit_projekt_kod_text->setText(projektText(partner, m_item->field(QStringLiteral("projekt_kod")).asInteger()));
}

// Writes all three links at once, entering edit mode itself because these fields are not bound
// through the binder's gate, then redisplays them.
void FileTarTulajdonsagokForm::setLinks(int partner, int fesem, int projekt) {
  if (!m_item->isEditing()) m_item->edit();
  m_item->field(QStringLiteral("partner_kod")).setValue(partner);
  m_item->field(QStringLiteral("fesem_kod")).setValue(fesem);
  m_item->field(QStringLiteral("projekt_kod")).setValue(projekt);
  showLinks();
}

void FileTarTulajdonsagokForm::pickPartner() {
  // F2 in the partner box also comes here, so the button's enabled state, set in FormShow, decides
  // for both routes.
  if (!SpeedButton_partner->isEnabled()) return;
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("PartnerForm"));
  // Without a partner selection window nothing happens.
  if (!window) return;
  SelectionRequest request;
  request.kezdo_kod = m_item->field(QStringLiteral("partner_kod")).asInteger();
  const SelectionResult chosen = window->select(request);
  // A new partner clears fesem and projekt, which belonged with the old one.
  if (chosen.chosen) setLinks(chosen.valasztott_kod, 0, 0);
}

void FileTarTulajdonsagokForm::pickProject() {
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("ProjektekForm"));
  if (!window) return;
  SelectionRequest request;
  request.kezdo_kod = m_item->field(QStringLiteral("projekt_kod")).asInteger();
  // The current partner goes with the request as elore_partner_kod; a chosen project keeps the
  // partner and fesem as they are.
  request.elore_partner_kod = m_item->field(QStringLiteral("partner_kod")).asInteger();
  const SelectionResult chosen = window->select(request);
  if (chosen.chosen)
    setLinks(m_item->field(QStringLiteral("partner_kod")).asInteger(),
             m_item->field(QStringLiteral("fesem_kod")).asInteger(), chosen.valasztott_kod);
}

void FileTarTulajdonsagokForm::clearPartner() {
  // Delete on a disabled partner box changes nothing; otherwise partner, fesem and projekt all go
  // to 0.
  if (DBEdit_partner_kod_text->isEnabled()) setLinks(0, 0, 0);
}

void FileTarTulajdonsagokForm::clearProject() {
  // Only the project is cleared; partner and fesem are written back unchanged.
  setLinks(m_item->field(QStringLiteral("partner_kod")).asInteger(),
           m_item->field(QStringLiteral("fesem_kod")).asInteger(), 0);
}

// For the two link boxes, F2 opens the picker and Delete clears, and the key is consumed so it
// goes no further. Other keys and widgets fall through to QDialog.
bool FileTarTulajdonsagokForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool partner = watched == DBEdit_partner_kod_text;
    if ((partner || watched == DBEdit_projekt_kod_text) && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
      guarded([&] {
        if (key == Qt::Key_F2)
          partner ? pickPartner() : pickProject();
        else
          partner ? clearPartner() : clearProject();
      });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileTarTulajdonsagokForm::RogzitesExecute() {
  // flush pushes any widget value not yet written into the dataset first. post runs only when
  // something put the item into edit mode.
  m_binder->flush();
  if (m_item->isEditing()) m_item->post();
  accept();
}

void FileTarTulajdonsagokForm::done(int result) {
  // Every close other than Rögzítés drops unposted changes, link changes included. Both datasets
  // are then closed, so the next show starts from the database.
  if (result != QDialog::Accepted && m_item->isEditing()) m_item->cancel();
  m_item->close();
  m_munkatars->close();
  QDialog::done(result);
}

}  // namespace zelvik
