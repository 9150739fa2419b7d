// Files kept in the database as large objects (a member's photo, scanned
// documents, the supplier PDF and XML of a journal line). The owner's row
// holds the object's id (0: none); stored functions record it (the store
// call), return it (the fetch call, row 0 column 0) and clear it (the
// remove call). A fetched file goes to a fixed name in the working folder:
// kFotoLocal, kDocumentoLocal, kPdfLocal or kXmlLocal.
//
// Every step runs inside the transaction layer (BeginTransaction /
// CommitTransaction), joining a transaction already open:
//  - store: the new object (flargeobjectnuevo, then written from the file),
//    the new reference and the unlink of the object it replaced commit
//    together; a failed write is an error;
//  - remove: the reference is cleared and the object unlinked together;
//  - fetch: the local file of that name is deleted first, so an earlier
//    file never survives a fetch that finds nothing; the bytes come through
//    flargeobjectlee (the server checks that the user holds a module of a
//    window that shows that kind of file) and are written to a temporary
//    file, renamed when complete.
// On an error a transaction opened here is rolled back before the throw; a
// joined one is left to the caller's rollback.
#pragma once

#include <functional>
#include <wx/string.h>

#include "data/db.h"

extern const char* const kFotoLocal;       // "foto.jpg"
extern const char* const kDocumentoLocal;  // "doc.pdf"
extern const char* const kPdfLocal;        // "pdf.pdf"
extern const char* const kXmlLocal;        // "xml.xml"

// The store call for the id of the object just imported.
using StoreCallFor = std::function<SqlCall(unsigned oid)>;

// Stores the local file `path` in a new object and records it with the
// store call; the object the fetch call returned before is unlinked (by the
// server, flargeobjectborra, once no row refers to it). Then the stored file
// is fetched to `localName`. Returns the new object's id.
unsigned StoreLargeObject(const wxString& path, const StoreCallFor& storeCall,
                          const SqlCall& fetchCall, const wxString& localName);

// Asks for the object's id with the fetch call and writes the object to
// `localName` in the working folder. Returns the id, 0 when there is none
// (and then no file of that name is left).
unsigned FetchLargeObject(const SqlCall& fetchCall, const wxString& localName);

// Writes the object `oid` to `localName` in the working folder (0: only
// removes the local file). A refusal or a missing object throws AppError
// and leaves no file of that name.
void ExportLargeObject(unsigned oid, const wxString& localName);

// Clears the owner's reference with the remove call and unlinks the object
// the fetch call names, in one transaction; deletes the local file.
void RemoveLargeObject(const SqlCall& fetchCall, const SqlCall& removeCall, const wxString& localName);

// Unlinks an object by its id alone, clearing first, in the same
// transaction, every journal line's reference to it.
void UnlinkLargeObject(unsigned oid);

// The object id in row 0, column 0 of gResultado (0 when empty or null).
unsigned CellOid(int row = 0, int col = 0, const PGresult* result = gResultado);
