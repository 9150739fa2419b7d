// The one writer of the program's text files ("|"-separated and comma
// exports, layout files, files composed by the database): lines end in CR
// LF, the text goes out in the encoding the caller names, and the file is
// built under a temporary name beside its own and renamed over it only when
// every byte has been written. A failed write leaves the old file as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

enum class TextEncoding { Latin1, Utf8 };

class TextFileWriter {
 public:
  // Starts the file; throws AppError when the folder refuses it.
  TextFileWriter(const wxString& path, TextEncoding encoding);
  // A writer never committed removes its temporary file.
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Pieces of the current line, as ISO-8859-1 bytes or as a window text.
  void Put(std::string_view latin1);
  void Put(char c) { Put(std::string_view(&c, 1)); }
  void Put(const wxString& text);
  // One cell of a row, as ISO-8859-1 bytes or as a window text: with
  // `quoted`, a cell holding the separator, a double quote, CR or LF goes
  // out between double quotes with its quotes doubled (RFC 4180); else, in
  // a "|" file, a "|" or a line break inside it goes out as a blank, so
  // that every line is one row with exactly its columns; any other file
  // gets the cell as it is.
  void Cell(std::string_view latin1, char separator, bool quoted);
  void Cell(const wxString& text, char separator, bool quoted);
  // Ends the line with CR LF.
  void EndLine() { Raw("\r\n", 2); }
  // A whole line.
  void Line(const wxString& text) {
    Put(text);
    EndLine();
  }

  // Writes what is left, closes the file and renames it over the target.
  // Throws AppError (the target untouched) when any step fails.
  void Commit();

  const wxString& Path() const { return path_; }

 private:
  wxString path_;
  std::string tempName_;
  TextEncoding encoding_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  void Raw(const char* bytes, size_t n);
  void Flush();
  [[noreturn]] void Fail();
};

// The lines of rows kept as texts (after the caller's header line): every
// row's texts joined by `separator`, nothing quoted; in "|" files a "|" or a
// line break inside a text goes out as a blank, so every line is one row.
// `prefix` goes before every line. With `quoted`, a text holding the
// separator, a double quote, CR or LF goes out between double quotes with
// its quotes doubled (RFC 4180), so a "," file keeps every row's fields.
void WriteRows(TextFileWriter& out, const std::vector<wxArrayString>& rows, char separator,
               const wxString& prefix = wxString(), bool quoted = false);
