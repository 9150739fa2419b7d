/*
 * Draws a laid-out document page by page through libharu and delivers the finished PDF as a string
 * or into a file. Build gives each page its own PageWriter but shares fonts and pictures across
 * the document, and ReadSaved then drains libharu's memory stream in pieces. libharu reports
 * failures through a callback that only records them in HaruDoc, so the code checks that record
 * after each page and after saving, and Fail turns it into an AppError. Freed stream blocks
 * outlive the document in a process-wide list. The current writer is a replaceable pointer, which
 * RenderPdf and WritePdfFile do not consult.
 */
#include "pdf/pdf_writer.h"

#include <hpdf.h>
#include <hpdf_conf.h>

#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "data/error.h"
#include "data/files.h"
#include "data/text.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_fonts.h"

namespace {

struct HaruError {
  HPDF_STATUS code = 0;
  HPDF_STATUS detail = 0;
};

// Keeps the first error only, so that errors following from it do not hide the cause. It returns
// normally, and libharu carries on until a caller looks at the record.
void OnHaruError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
  auto* e = static_cast<HaruError*>(data);
  if (!e->code) {
    e->code = code;
    e->detail = detail;
  }
}

// The memory libharu asks for, with the stream blocks it writes pages and
// the file in kept for the next document once freed. A report of 10,000
// rows fills some 900 blocks of 4 KB; handed back to the system with the
// document, every page of them cost a page fault when the next report
// touched it again, and those faults took as long as writing the pages
// (as the pages' own lists, see PagePool).
class HaruMemory {
 public:
  // The caller gets the address just past the header, and Free steps back by one header to find
  // the size. A recycled block still carries its size, and its old contents are not cleared, as
  // with malloc.
  static void* HPDF_STDCALL Alloc(HPDF_UINT size) {
    if (size == HPDF_STREAM_BUF_SIZ)
      if (Header* block = Kept().Take()) return block + 1;
    auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!block) return nullptr;
    block->size = size;
    return block + 1;
  }

  static void HPDF_STDCALL Free(void* memory) {
    if (!memory) return;
    Header* block = static_cast<Header*>(memory) - 1;
    // Only blocks of exactly the stream size are offered to the list, because Alloc hands them out
    // without looking at their size. Give returns false when the list is full, and the block then
    // goes back to the system.
    if (block->size != HPDF_STREAM_BUF_SIZ || !Kept().Give(block)) std::free(block);
  }

 private:
  // Keeps what follows aligned as malloc's own memory is.
  struct alignas(std::max_align_t) Header {
    HPDF_UINT size;
  };

  class Blocks {
   public:
    ~Blocks() {
      for (Header* block : free_) std::free(block);
    }
    Header* Take() {
      std::lock_guard<std::mutex> lock(mutex_);
      if (free_.empty()) return nullptr;
      Header* block = free_.back();
      free_.pop_back();
      return block;
    }
    bool Give(Header* block) {
      std::lock_guard<std::mutex> lock(mutex_);
      // With blocks of 4 KB the limit is 16 MB / 4 KB = 4096 blocks, headers not counted.
      if (free_.size() >= kKept) return false;
      free_.push_back(block);
      return true;
    }

   private:
    static constexpr size_t kKept = (16u << 20) / HPDF_STREAM_BUF_SIZ;  // 16 MB
    std::mutex mutex_;
    std::vector<Header*> free_;
  };

  static Blocks& Kept() {
    static Blocks blocks;
    return blocks;
  }
};

// Owns one libharu document. The error is declared before pdf so that it is initialised first:
// libharu gets its address while pdf is being made, and may already write to it then. That address
// also means the object must stay where it was built.
class HaruDoc {
 public:
  HaruDoc() : pdf(HPDF_NewEx(OnHaruError, HaruMemory::Alloc, HaruMemory::Free, 0, &error)) {}
  ~HaruDoc() {
    if (pdf) HPDF_Free(pdf);
  }
  HaruError error;
  HPDF_Doc pdf;
};

// Colours are packed as 0xRRGGBB: 0xFF8000 gives red 1.0, green 128/255 = 0.502 and blue 0.
float Red(std::uint32_t c) { return ((c >> 16) & 0xFF) / 255.0f; }
float Green(std::uint32_t c) { return ((c >> 8) & 0xFF) / 255.0f; }
float Blue(std::uint32_t c) { return (c & 0xFF) / 255.0f; }

// Draws one page: pictures, fills and lines first, in their order, then
// every text in one text object.
class PageWriter {
 public:
  PageWriter(HaruDoc& doc, const PdfDocument& source, HPDF_Font* fonts,
             std::map<std::string, HPDF_Image>& images)
      : doc_(doc), source_(source), fonts_(fonts), images_(images), k_(source.GetScaleFactor()) {}

  void Write(const PdfPage& page) {
    page_ = HPDF_AddPage(doc_.pdf);
    if (!page_) return;
    HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(page.width * k_));
    HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(page.height * k_));
    height_ = page.height * k_;
    laid_ = &page;
    bool anyText = false;
    for (const PdfOp& op : page.ops) {
      switch (op.kind) {
        case PdfOp::kLine:
          // Comes before the move, since a new colour or width strokes the lines gathered so far.
          // Lines that share both stay in one path and are stroked together.
          Stroke(op.colour, op.lineWidth);
          if (!inPath_) inPath_ = true;
          HPDF_Page_MoveTo(page_, X(op.x), Y(op.y));
          HPDF_Page_LineTo(page_, X(op.w), Y(op.h));
          break;
        case PdfOp::kRect:
          // Without this the rectangle would join the pending lines' path and be painted with
          // them.
          EndPath();
          if (op.flags & PdfOp::kFill) Fill(op.fillColour);
          if (op.flags & PdfOp::kStroke) Stroke(op.colour, op.lineWidth);
          // PDF places a rectangle by its lower left corner, hence y + h: with y = 10 and h = 20
          // the corner lies 30 units below the top of the page.
          HPDF_Page_Rectangle(page_, X(op.x), Y(op.y + op.h), L(op.w), L(op.h));
          if ((op.flags & PdfOp::kFill) && (op.flags & PdfOp::kStroke)) HPDF_Page_FillStroke(page_);
          else if (op.flags & PdfOp::kFill) HPDF_Page_Fill(page_);
          else HPDF_Page_Stroke(page_);
          break;
        case PdfOp::kImage:
          EndPath();
          if (HPDF_Image image = LoadImage(op))
            HPDF_Page_DrawImage(page_, image, X(op.x), Y(op.y + op.h), L(op.w), L(op.h));
          break;
        case PdfOp::kText:
          anyText = true;
          // Drawn in this first pass because a PDF text object may not contain painted shapes.
          if (op.flags & PdfOp::kUnderline) Underline(op);
          break;
      }
    }
    EndPath();
    if (!anyText) return;
    HPDF_Page_BeginText(page_);
    int font = -1;
    float size = 0;
    std::uint32_t colour = 0;
    // Earlier fills and underlines may have left another fill colour. Black here matches the
    // starting value of `colour`, so black text needs no colour command of its own.
    HPDF_Page_SetRGBFill(page_, 0, 0, 0);
    for (const PdfOp& op : page.ops) {
      if (op.kind != PdfOp::kText) continue;
      const char* text = page.TextZ(op);
      std::string_view bytes = page.Text(op);
      if (op.flags & PdfOp::kAlias) {
        // Kept in a member because both `text` and `bytes` point into it until the text is drawn.
        scratch_ = source_.ResolvedText(page, op);
        text = scratch_.c_str();
        bytes = scratch_;
      }
      if (bytes.empty()) continue;
      if (op.font != font || op.size != size) {
        font = op.font;
        size = op.size;
        HPDF_Page_SetFontAndSize(page_, Font(font), size);
      }
      if (op.colour != colour) {
        colour = op.colour;
        HPDF_Page_SetRGBFill(page_, Red(colour), Green(colour), Blue(colour));
      }
      HPDF_Page_TextOut(page_, X(source_.ResolvedX(op, bytes)), Y(op.y), text);
    }
    HPDF_Page_EndText(page_);
  }

 private:
  HPDF_REAL X(double x) const { return static_cast<HPDF_REAL>(x * k_); }
  // The document counts y down from the top, PDF up from the bottom. On a page 297 mm high, at
  // 2.8346 points per mm, y = 10 becomes 841.89 - 28.35 = 813.54.
  HPDF_REAL Y(double y) const { return static_cast<HPDF_REAL>(height_ - y * k_); }
  HPDF_REAL L(double v) const { return static_cast<HPDF_REAL>(v * k_); }

  HPDF_Font Font(int index) {
    if (!fonts_[index]) fonts_[index] = HPDF_GetFont(doc_.pdf, PdfFontName(index), "WinAnsiEncoding");
    return fonts_[index];
  }

  void EndPath() {
    if (inPath_) HPDF_Page_Stroke(page_);
    inPath_ = false;
  }

  void Stroke(std::uint32_t colour, float width) {
    // The pen starts as black with width -1, so the first call on a page sets the width even when
    // the colour is already right.
    if (colour == strokeColour_ && width == lineWidth_) return;
    EndPath();
    if (colour != strokeColour_) {
      HPDF_Page_SetRGBStroke(page_, Red(colour), Green(colour), Blue(colour));
      strokeColour_ = colour;
    }
    if (width != lineWidth_) {
      HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(width * k_));
      lineWidth_ = width;
    }
  }

  void Fill(std::uint32_t colour) {
    HPDF_Page_SetRGBFill(page_, Red(colour), Green(colour), Blue(colour));
  }

  void Underline(const PdfOp& op) {
    EndPath();
    std::string bytes = source_.ResolvedText(*laid_, op);
    double x = source_.ResolvedX(op, bytes);
    // Font widths are in thousandths of the font size: 5000 units at 10 points make 50 points,
    // which k_ then turns into document units.
    double width = PdfTextWidth(op.font, bytes) * op.size / 1000 / k_;
    double size = op.size / k_;
    Fill(op.colour);
    // The bar reaches from 0.10 to 0.15 of the font size below the baseline, so 1 to 1.5 points
    // for 10 point text.
    HPDF_Page_Rectangle(page_, X(x), Y(op.y + 0.15 * size), L(width), L(0.05 * size));
    HPDF_Page_Fill(page_);
  }

  HPDF_Image LoadImage(const PdfOp& op) {
    const std::string path(laid_->Text(op));
    auto found = images_.find(path);
    if (found != images_.end()) return found->second;
    HaruError before = doc_.error;
    HPDF_Image image = op.align == 1 ? HPDF_LoadPngImageFromFile(doc_.pdf, path.c_str())
                                     : HPDF_LoadJpegImageFromFile(doc_.pdf, path.c_str());
    if (!image) {
      // A picture libharu cannot read is left out; the rest of the page is drawn.
      HPDF_ResetError(doc_.pdf);
      // Puts back what was recorded before the attempt, so that Build does not fail for this
      // picture yet still sees an earlier error.
      doc_.error = before;
    }
    // A failed load is stored as null too, so an unreadable picture used on many pages is tried
    // once.
    images_[path] = image;
    return image;
  }

  HaruDoc& doc_;
  const PdfDocument& source_;
  HPDF_Font* fonts_;
  std::map<std::string, HPDF_Image>& images_;
  double k_;
  double height_ = 0;
  HPDF_Page page_ = nullptr;
  const PdfPage* laid_ = nullptr;
  bool inPath_ = false;
  std::uint32_t strokeColour_ = 0;
  float lineWidth_ = -1;
  std::string scratch_;
};

void SetInfo(HaruDoc& doc, HPDF_InfoType type, const wxString& value) {
  if (!value.empty()) HPDF_SetInfoAttr(doc.pdf, type, ToLatin1(value).c_str());
}

class HaruFileWriter : public PdfFileWriter {
 public:
  void Write(const PdfDocument& doc, const wxString& path) override { WritePdfFile(doc, path); }
};

HaruFileWriter gHaruWriter;
PdfFileWriter* gWriter = &gHaruWriter;

}  // namespace

PdfFileWriter& GetPdfFileWriter() { return *gWriter; }

// The writer is not owned: whoever sets one keeps it alive and passes null before destroying it,
// which brings back the libharu writer.
void SetPdfFileWriter(PdfFileWriter* writer) { gWriter = writer ? writer : &gHaruWriter; }

namespace {

[[noreturn]] void Fail(const HaruError& error) {
  throw AppError(wxString::Format(L"No se pudo generar el documento PDF (error %04X/%u de libharu).",
                                  static_cast<unsigned>(error.code),
                                  static_cast<unsigned>(error.detail)));
}

// Draws every page of `doc` into `haru`.
void Build(const PdfDocument& doc, HaruDoc& haru) {
  if (!haru.pdf) throw AppError("No se pudo preparar el documento PDF (falta memoria).");
  // Set before the first page, because libharu applies the mode to a page when it is added.
  HPDF_SetCompressionMode(haru.pdf, HPDF_COMP_ALL);
  SetInfo(haru, HPDF_INFO_AUTHOR, doc.GetAuthor());
  SetInfo(haru, HPDF_INFO_TITLE, doc.GetTitle());
  SetInfo(haru, HPDF_INFO_SUBJECT, doc.GetSubject());
  SetInfo(haru, HPDF_INFO_CREATOR, doc.GetCreator());
  SetInfo(haru, HPDF_INFO_KEYWORDS, doc.GetKeywords());
  HPDF_Font fonts[kPdfFontCount] = {};
  std::map<std::string, HPDF_Image> images;
  const int total = doc.PageCount();
  int written = 0;
  for (const PdfPage& page : doc.Pages()) {
    // A fresh writer per page, because PDF's colour and line width start over on each page and the
    // remembered pen must start over with them.
    PageWriter writer(haru, doc, fonts, images);
    writer.Write(page);
    if (haru.error.code) Fail(haru.error);
    if (doc.GetProgress()) doc.GetProgress()(++written, total);
  }
}

}  // namespace

namespace {

// Draws `doc` into `haru` and saves the file into libharu's memory.
void Save(const PdfDocument& doc, HaruDoc& haru) {
  Build(doc, haru);
  if (HPDF_SaveToStream(haru.pdf) != HPDF_OK || haru.error.code) Fail(haru.error);
}

// Hands the saved file to `take` in pieces (false from it stops there and
// returns false), so that the file is never copied whole.
template <class Take>
bool ReadSaved(HaruDoc& haru, Take take) {
  std::vector<HPDF_BYTE> piece(64 * 1024);
  HPDF_UINT32 read = 0;
  for (;;) {
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(piece.size());
    const HPDF_STATUS status = HPDF_ReadFromStream(haru.pdf, piece.data(), &size);
    read += size;
    // The last piece can arrive together with the end-of-stream status, so it is delivered before
    // the status is examined. A file of 150,000 bytes comes as 65,536, 65,536 and 18,928.
    if (size > 0 && !take(piece.data(), size)) return false;
    if (status == HPDF_STREAM_EOF) {
      HPDF_ResetError(haru.pdf);
      // Reaching the end is the normal way out, so nothing recorded for it may later pass for a
      // failure.
      haru.error = HaruError();
      break;
    }
    if (status != HPDF_OK || haru.error.code) Fail(haru.error);
  }
  if (read == 0) Fail(haru.error);
  return true;
}

}  // namespace

std::string RenderPdf(const PdfDocument& doc) {
  HaruDoc haru;
  Save(doc, haru);
  std::string bytes;
  bytes.reserve(HPDF_GetStreamSize(haru.pdf));
  ReadSaved(haru, [&](const HPDF_BYTE* piece, HPDF_UINT32 size) {
    bytes.append(reinterpret_cast<const char*>(piece), size);
    return true;
  });
  return bytes;
}

void WritePdfFile(const PdfDocument& doc, const wxString& path) {
  HaruDoc haru;
  // The document is finished before the target is touched, so a failure in libharu or in the
  // progress listener leaves an existing file as it was.
  Save(doc, haru);
  ReplaceFileWith(path, [&](std::FILE* file) {
    return ReadSaved(haru, [&](const HPDF_BYTE* piece, HPDF_UINT32 size) {
      // A short write, as on a full disk, stops the reading, and the false goes back to
      // ReplaceFileWith.
      return std::fwrite(piece, 1, size, file) == size;
    });
  });
}
