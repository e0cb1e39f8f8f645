#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStyle>

class QAction;
class QDialog;
class QGridLayout;
class QLabel;
class QObject;
class QToolBar;
class QWidget;

namespace zelvik {

class Dataset;

// Pieces the project's list windows build alike.

// A read-only query of the window by its design name and text.
Dataset* makeReadOnlyQuery(QObject* owner, const QString& name, const QStringList& lines);
// A framed box that shows a value ("Partner:", "Helyszín:" ...).
QLabel* valueLabel(QWidget* parent);
// Caption and value box pairs, one under the other.
QGridLayout* captionGrid(QWidget* parent, const QList<QPair<QString, QLabel*>>& rows);

// "Listázás", "Kilépés" (closes the window) and "Segítség" (F1) on a tool bar.
struct ListingActions {
  QToolBar* toolBar;
  QAction* Listazas;
  QAction* Kilepes;
  QAction* Segitseg;
};
ListingActions makeListingActions(QDialog* window);

}  // namespace zelvik
