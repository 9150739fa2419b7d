/*
 * Text pieces are converted to the file's encoding and gathered in one memory buffer, which goes
 * to the temporary file whenever it reaches kBuffer bytes. Rows pass through WriteRows to Cell,
 * which cuts each cell into pieces that escape or blank its special characters. The open file_
 * marks an unfinished writer: failure, commit and destruction use it to decide what is left to
 * close and remove. Commit must be the last call, since a later flush finds no file and throws.
 */
#include "text_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "error.h"
#include "text.h"

namespace {

constexpr size_t kBuffer = 1 << 18;

// ISO-8859-1 bytes as UTF-8: each byte from 0x80 up becomes two.
void AppendUtf8(std::string& out, std::string_view latin1) {
  // Unsigned, so that a byte from 0x80 up does not compare as negative. For example 0xF1 becomes
  // 0xC3 0xB1.
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

}  // namespace

TextFileWriter::TextFileWriter(const wxString& path, TextEncoding encoding)
    : path_(path), encoding_(encoding) {
  const std::string target(path.fn_str());
  static unsigned counter = 0;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The process id separates running programs and the counter the writers within one. O_EXCL
    // refuses a name already there, and only that refusal is retried with the next number.
    tempName_ = target + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
    fd = open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0 || !(file_ = fdopen(fd, "wb"))) {
    // The destructor does not run when the constructor throws, so the descriptor and its file are
    // cleaned up here.
    if (fd >= 0) {
      close(fd);
      std::remove(tempName_.c_str());
    }
    throw AppError(wxString::Format(L"No se pudo crear el archivo %s", path));
  }
  // The room past kBuffer lets a last piece of up to 4096 encoded bytes cross the limit without
  // reallocating.
  buffer_.reserve(kBuffer + 4096);
}

TextFileWriter::~TextFileWriter() {
  if (file_) {
    std::fclose(file_);
    std::remove(tempName_.c_str());
  }
}

void TextFileWriter::Fail() {
  if (file_) {
    std::fclose(file_);
    // Cleared so that the destructor does not close the file a second time.
    file_ = nullptr;
    std::remove(tempName_.c_str());
  }
  throw AppError(wxString::Format(L"No se pudo escribir el archivo %s", path_));
}

void TextFileWriter::Flush() {
  if (!file_) Fail();
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    Fail();
  buffer_.clear();
}

void TextFileWriter::Raw(const char* bytes, size_t n) {
  buffer_.append(bytes, n);
  if (buffer_.size() >= kBuffer) Flush();
}

void TextFileWriter::Put(std::string_view latin1) {
  if (encoding_ == TextEncoding::Utf8)
    AppendUtf8(buffer_, latin1);
  else
    buffer_.append(latin1.data(), latin1.size());
  if (buffer_.size() >= kBuffer) Flush();
}

void TextFileWriter::Put(const wxString& text) {
  if (encoding_ == TextEncoding::Utf8) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    Raw(utf8.data(), utf8.length());
  } else {
    const std::string bytes = ToLatin1Lossy(text);
    Raw(bytes.data(), bytes.size());
  }
}

void TextFileWriter::Commit() {
  Flush();
  const bool flushed = std::fflush(file_) == 0;
  // Closed even when the flush failed; both results count, as either step can report a write
  // error.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed ||
      std::rename(tempName_.c_str(), std::string(path_.fn_str()).c_str()) != 0) {
    std::remove(tempName_.c_str());
    throw AppError(wxString::Format(L"No se pudo escribir el archivo %s", path_));
  }
}

namespace {

// The pieces a cell goes out as (see TextFileWriter::Cell), in the bytes
// it came in: the separator, quotes and line breaks are the same single
// bytes in ISO-8859-1 and in UTF-8.
template <class Emit>
void CellPieces(std::string_view cell, char separator, bool quoted, Emit emit) {
  if (quoted) {
    const char especiales[] = {separator, '"', '\r', '\n'};
    // The length is given because the array has no terminating zero.
    if (cell.find_first_of(std::string_view(especiales, 4)) == std::string_view::npos) return emit(cell);
    emit("\"");
    size_t from = 0;
    for (size_t k = cell.find('"'); k != std::string_view::npos; k = cell.find('"', from)) {
      // Each piece ends with the quote it found, and a second one follows: a"b goes out as "a""b".
      emit(cell.substr(from, k + 1 - from));
      emit("\"");
      from = k + 1;
    }
    emit(cell.substr(from));
    return emit("\"");
  }
  if (separator != '|') return emit(cell);
  size_t from = 0;
  for (size_t k = 0; k < cell.size(); ++k) {
    const char c = cell[k];
    if (c != '|' && c != '\r' && c != '\n') continue;
    // Each character is replaced on its own, so a CR LF pair leaves two blanks.
    emit(cell.substr(from, k - from));
    emit(" ");
    from = k + 1;
  }
  emit(cell.substr(from));
}

}  // namespace

void TextFileWriter::Cell(std::string_view latin1, char separator, bool quoted) {
  CellPieces(latin1, separator, quoted, [this](std::string_view p) { Put(p); });
}

void TextFileWriter::Cell(const wxString& text, char separator, bool quoted) {
  std::string bytes;
  if (encoding_ == TextEncoding::Utf8) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    bytes.assign(utf8.data(), utf8.length());
  } else {
    bytes = ToLatin1Lossy(text);
  }
  // These bytes are already in the file's encoding, so they go to Raw; Put would encode them to
  // UTF-8 twice.
  CellPieces(bytes, separator, quoted, [this](std::string_view p) { Raw(p.data(), p.size()); });
}

void WriteRows(TextFileWriter& out, const std::vector<wxArrayString>& rows, char separator,
               const wxString& prefix, bool quoted) {
  for (const wxArrayString& row : rows) {
    // The prefix is written as it is, without the quoting or blanking of cells, and even before a
    // row with no cells.
    if (!prefix.empty()) out.Put(prefix);
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) out.Put(separator);
      out.Cell(row[c], separator, quoted);
    }
    out.EndLine();
  }
}
