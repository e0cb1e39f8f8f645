#pragma once

#include <QString>
#include <stdexcept>

#include "files/file_lista_query.h"

namespace zelvik {

class Session;

// A file that cannot be read or written, or an item that is gone: the Hungarian message
// for the user. Nothing was stored.
class FileStoreError : public std::runtime_error {
 public:
  explicit FileStoreError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
  QString message() const { return m_message; }

 private:
  QString m_message;
};

// The file store's work on the database. Contents travel in pieces, so a large file is
// never held whole in memory: a file goes up through a binary COPY into a temporary
// table, from which one INSERT or UPDATE takes it with its other columns in the same
// transaction; a stored file comes down in binary slices read in one snapshot.
namespace fajl {

// The largest file a bytea column takes, with room for the statement around it.
inline constexpr qint64 kMaxFileSize = qint64(1000) * 1024 * 1024;

// The item of that code; kod 0 and an empty name when there is not exactly one such row.
// Nothing is read for a code of 0 or less.
TFileEgyseg GetFileEgysegInfo(Session& session, int kod);
// The first root folder (the row with mappa_kod 0); 0 when none.
int rootFolder(Session& session);
// The items directly in a folder.
int directItemCount(Session& session, int folder);

// What a new file gets besides its content.
struct NewFile {
  int cel_mappa_kod = 0;
  Owner owner;
  QString leiras;
  QString tulajdonos_userid;
};
// Stores the file as a new row in the folder, with the folder's six rights, in one
// INSERT; returns its kod. Throws FileStoreError for an unreadable file or a missing
// folder (nothing stored), DbError for the database's refusal.
int storeFile(Session& session, const QString& path, const NewFile& file);

// Writes the stored content of the file to `target` (through a temporary file renamed
// over it, so a failed copy leaves an older file whole). Throws FileStoreError.
void writeContentTo(Session& session, int kod, const QString& target);

// Stores the file on disk as the item's new content, with its new size and the
// database's time as `modositva`, in one UPDATE. Throws FileStoreError when the file
// cannot be read or the item is gone.
void replaceContent(Session& session, int kod, const QString& path);

// Deletes the item; a folder goes with everything beneath it, sub-folders included,
// in one transaction. Returns the rows deleted.
long deleteItem(Session& session, int kod);

}  // namespace fajl
}  // namespace zelvik
