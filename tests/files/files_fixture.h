/*
 * Supports file-store tests with a fixture that connects the data module to the test's own
 * database, signs in as admin and seeds two partners, three projects and two employees. It then
 * reads the code of the store row whose mappa_kod is 0 into root, for tests to use as a parent.
 * addItem inserts store rows and returns their new kod. writeFile puts a file in the test's
 * temporary folder and returns its path. stored reads a row's bytes back for comparison with what
 * was written.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include "data/current_user.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"

namespace zelvik::test {

// A database of its own with the root folder the update scripts create, two partners
// and their projects, signed in as "admin"; files are written to a folder of the test.
struct FilesFixture : ::testing::Test {
  FilesFixture() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // The signed-in id matches the userid given to the first employee seeded below.
    CurrentUser().UserId = QStringLiteral("admin");
    db.exec(QStringLiteral(
        "INSERT INTO partner (kod, nev) VALUES (1, 'Kovács Kft.'), (2, 'Szabó Bt.');"
        "INSERT INTO projektek (kod, partner_kod, leiras, datum1, datum2) VALUES"
        "  (10, 1, 'Irodaház', '2026-01-05', '2026-06-30'), (11, 1, 'Csarnok', '2026-02-01', '2026-09-30'),"
        "  (20, 2, 'Apartman', '2026-03-01', '2026-12-31');"
        "INSERT INTO munkatars (nev, userid, hasznalatban) VALUES ('Admin Anna', 'admin', 1),"
        "  ('Másik Márk', 'masik', 1);"));
    root = db.scalar(QStringLiteral("SELECT kod FROM fajl_tar WHERE mappa_kod = 0")).toInt();
  }

  // A row of the store; `rights` are the six rights columns, others' first.
  int addItem(int mappa, int mappaKod, const QString& nev, const QString& kit, int partner, int projekt,
              const QString& owner = QStringLiteral("admin"), const QString& rights = QStringLiteral("1,1,1,1,1,1"),
              const QByteArray& content = {}) {
    // The content travels as hex through decode(..., 'hex'), so any byte value survives the SQL
    // text; for example the bytes "AB" go as '4142' with file_size_byte 2. `rights` fills %8 raw
    // and must expand to the six rights values; RETURNING kod hands back the new row's code.
    return db
        .scalar(QStringLiteral("INSERT INTO fajl_tar (mappa, mappa_kod, nev, kiterjesztes, betoltve, partner_kod, "
                               "projekt_kod, tulajdonos_userid, jogosultsag_olvasas, jogosultsag_modositas, "
                               "jogosultsag_torles, jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, "
                               "jogosultsag_tulaj_torles, file_size_byte, fajl) VALUES (%1, %2, %3, %4, "
                               "'2026-05-04 10:00', %5, %6, %7, %8, %9, decode('%10', 'hex')) RETURNING kod")
                    .arg(mappa)
                    .arg(mappaKod)
                    .arg(sql::quote(nev), sql::quote(kit))
                    .arg(partner)
                    .arg(projekt)
                    .arg(sql::quote(owner), rights)
                    .arg(content.size())
                    .arg(QString::fromLatin1(content.toHex())))
        .toInt();
  }

  // A failed open is recorded by EXPECT_TRUE, but the path is still returned; WriteOnly replaces
  // any file of the same name.
  QString writeFile(const QString& name, const QByteArray& content) {
    const QString path = own.path() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  // Reads the blob as hex text and decodes it, so the bytes come back exactly as stored for
  // comparison with the written content.
  QByteArray stored(int kod) {
    return QByteArray::fromHex(
        db.scalar(QStringLiteral("SELECT encode(fajl, 'hex') FROM fajl_tar WHERE kod = ") + QString::number(kod))
            .toLatin1());
  }

  // The fixed seed 42 gives the same bytes on every run; only size / 4 whole 32-bit words are
  // filled, so a size of 10 sets the first 8 bytes.
  static QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
  }

  // db is declared before dm, so the database exists before the constructor body connects dm to
  // it.
  TestDatabase db;
  TDM dm;
  OwnTempFolder own;
  int root = 0;
};

}  // namespace zelvik::test
