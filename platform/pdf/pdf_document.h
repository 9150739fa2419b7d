// The PDF kit: a small document class with the drawing calls the reports
// use (cells, lines, pictures, page header and footer hooks, the "{nb}"
// page-count alias and the markup writer), measured in millimetres from the
// top-left corner of the page.
//
// Pages are first laid out as a list of drawing operations and written
// through libharu only when the document is saved, so the page-count alias
// can be replaced with the final count, and so tests can read back what was
// drawn (pages, texts, lines) without looking at the file.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Cell borders (bit flags).
enum : int {
  PdfBorderNone = 0,
  PdfBorderLeft = 1,
  PdfBorderTop = 2,
  PdfBorderRight = 4,
  PdfBorderBottom = 8,
  PdfBorderFrame = 15
};

// Text alignment inside a cell (0 left, 1 centred, 2 right).
enum : int { PdfAlignLeft = 0, PdfAlignCenter = 1, PdfAlignRight = 2, PdfAlignJustify = 3 };

// Where a cell leaves the cursor: to its right, at the start of the next
// line, or below it.
enum : int { PdfLnRight = 0, PdfLnNextLine = 1, PdfLnBelow = 2 };

// One drawing operation of a laid-out page. Coordinates in the document's
// unit from the top-left corner.
struct PdfOp {
  enum Kind : std::uint8_t { kText, kLine, kRect, kImage };
  Kind kind = kText;
  std::uint8_t font = 0;       // text: one of the standard text fonts (see pdf_fonts.h)
  std::uint8_t align = 0;      // text: x is the left end, the centre or the right end;
                               // image: 1 PNG, 2 JPEG
  std::uint8_t flags = 0;      // kUnderline, kFill, kStroke, kAlias
  float size = 0;              // text: points
  std::uint32_t colour = 0;    // text and line colour, rect stroke colour, 0xRRGGBB
  std::uint32_t fillColour = 0;
  float lineWidth = 0;         // lines and rect outlines, in the document's unit
  // text: its WinAnsi bytes; image: its file path (file-system bytes); kept
  // in the page's `texts` (PdfPage::Text).
  std::uint32_t textAt = 0, textSize = 0;
  double x = 0, y = 0;         // text: anchor x and baseline y; line: start; rect, image: top-left
  double w = 0, h = 0;         // line: end point; rect, image: size

  // kAlias: a text holding the page-count alias, resolved when written.
  enum : std::uint8_t { kUnderline = 1, kFill = 2, kStroke = 4, kAlias = 8 };
};

struct PdfPage {
  double width = 0, height = 0;  // document unit
  std::vector<PdfOp> ops;
  // The bytes of the texts and picture paths of `ops`, one after another,
  // each followed by a zero byte. A long report lays out some hundred
  // thousand texts: one block of them a page, and operations of a fixed
  // size, cost a fraction of a string of its own for each.
  std::string texts;
  std::string_view Text(const PdfOp& op) const { return std::string_view(texts).substr(op.textAt, op.textSize); }
  // The same text as a zero-terminated string, for libharu.
  const char* TextZ(const PdfOp& op) const { return texts.c_str() + op.textAt; }
};

// A text as it will appear in the file: alias replaced, x at its left end.
struct PdfText {
  wxString text;
  double x = 0, y = 0;  // left end and baseline, document unit
  double width = 0;
  wxString font;        // "Helvetica-Bold", ...
  double size = 0;      // points
};

struct PdfLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class PdfDocument;

// Turns a finished document into a file. The program writes through libharu;
// tests may put a recorder in its place (see pdf_recorder.h).
class PdfFileWriter {
 public:
  virtual ~PdfFileWriter() = default;
  // Throws AppError when the file cannot be written.
  virtual void Write(const PdfDocument& doc, const wxString& path) = 0;
};

PdfFileWriter& GetPdfFileWriter();
void SetPdfFileWriter(PdfFileWriter* writer);  // nullptr restores libharu's

class PdfDocument {
 public:
  // unit: "mm", "cm", "in" or "pt"; paper: wxPAPER_LETTER or wxPAPER_A4
  // (any other size is taken as A4).
  explicit PdfDocument(int orientation = wxPORTRAIT, const wxString& unit = "mm",
                       wxPaperSize paper = wxPAPER_A4);
  virtual ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Document properties.
  void SetAuthor(const wxString& text) { author_ = text; }
  void SetTitle(const wxString& text) { title_ = text; }
  void SetSubject(const wxString& text) { subject_ = text; }
  void SetCreator(const wxString& text) { creator_ = text; }
  void SetKeywords(const wxString& text) { keywords_ = text; }
  const wxString& GetAuthor() const { return author_; }
  const wxString& GetTitle() const { return title_; }
  const wxString& GetSubject() const { return subject_; }
  const wxString& GetCreator() const { return creator_; }
  const wxString& GetKeywords() const { return keywords_; }

  // A paper of its own, in points, portrait (a page laid over a form of
  // another size); takes effect from the next page.
  void SetPaperSize(double widthPt, double heightPt);

  // Margins; a right margin of -1 is taken equal to the left one.
  void SetMargins(double left, double top, double right = -1);
  void SetLeftMargin(double margin);
  void SetTopMargin(double margin);
  void SetRightMargin(double margin);
  double GetLeftMargin() const { return lMargin_; }
  double GetTopMargin() const { return tMargin_; }
  double GetRightMargin() const { return rMargin_; }
  // Space between a cell's edge and its text.
  void SetCellMargin(double margin) { cMargin_ = margin; }
  double GetCellMargin() const { return cMargin_; }

  // With the automatic break on, a cell that would end below the page
  // height less `margin` starts a new page first.
  void SetAutoPageBreak(bool on, double margin = 0);
  bool GetAutoPageBreak() const { return autoPageBreak_; }
  double GetBreakMargin() const { return bMargin_; }
  double GetPageBreakTrigger() const { return pageHeight_ - bMargin_; }

  // Texts containing `alias` show the total number of pages instead.
  void AliasNbPages(const wxString& alias = "{nb}");

  // Told how far a long document has come: each page it starts while laid
  // out (`pages` so far, `total` 0), then each page written to its file
  // (`pages` of `total`). What the listener throws stops the work where it
  // is: no file is written, the old one stays. Empty: nobody is told.
  using Progress = std::function<void(int pages, int total)>;
  void SetProgress(Progress progress) { progress_ = std::move(progress); }
  const Progress& GetProgress() const { return progress_; }

  // Ends the current page (its footer), starts the next one and draws its
  // header; the font, colours and line width in effect before the call are
  // in effect after it. orientation -1 keeps the document's.
  void AddPage(int orientation = -1);
  int PageNo() const { return static_cast<int>(pages_.size()); }
  double GetPageWidth() const { return pageWidth_; }
  double GetPageHeight() const { return pageHeight_; }
  double GetScaleFactor() const { return k_; }  // points per document unit

  // Hooks drawn at the start and at the end of every page.
  virtual void Header() {}
  virtual void Footer() {}
  // Asked before an automatic page break; the default follows SetAutoPageBreak.
  virtual bool AcceptPageBreak() { return autoPageBreak_; }

  // family: "Arial"/"Helvetica", "Times", "Courier" (others are taken as
  // Helvetica); style: letters B (bold), I (italic), U (underline), in any
  // order; "" or "N" is regular; size in points, 0 keeps the current size.
  bool SetFont(const wxString& family, const wxString& style = wxEmptyString, double size = 0);
  void SetFontSize(double size);
  double GetFontSize() const { return fontSizePt_; }
  const wxString& GetFontFamily() const { return fontFamily_; }
  wxString GetFontStyle() const;
  double GetStringWidth(const wxString& text) const;
  // The kit's rule for a word wider than its room (a cell, a column, the
  // line between the margins): it is cut where it reaches the edge, never
  // carried on to the next line, and "…" stands for what is left out
  // (PdfCutToWidth). Returns `text` when it fits `width` in the current
  // font, otherwise its longest beginning that fits with "…" after it.
  wxString CutToWidth(const wxString& text, double width) const;

  void SetTextColour(unsigned char r, unsigned char g, unsigned char b);
  void SetDrawColour(unsigned char r, unsigned char g, unsigned char b);
  void SetFillColour(unsigned char r, unsigned char g, unsigned char b);
  void SetLineWidth(double width) { lineWidth_ = width; }
  double GetLineWidth() const { return lineWidth_; }

  double GetX() const { return x_; }
  double GetY() const { return y_; }
  void SetX(double x);  // negative: from the right edge
  // Moves to y (negative: from the bottom edge) and back to the left margin.
  void SetY(double y);
  void SetXY(double x, double y);

  // A cell at the cursor. w 0 reaches the right margin; h 0 draws no text
  // band; border: PdfBorder* flags; ln: PdfLn*; align: PdfAlign* (justify is
  // left in a single cell); fill: non-zero paints the fill colour.
  void Cell(double w, double h = 0, const wxString& text = wxEmptyString, int border = 0,
            int ln = 0, int align = PdfAlignLeft, int fill = 0);
  // Text wrapped to lines of width w (0: to the right margin), each line a
  // cell of height h; "\n" breaks a line. Lines break only at blanks: a word
  // wider than the line stands on a line of its own, cut at its edge
  // (CutToWidth: "…" in place of the rest). The cursor ends below, at the left margin.
  void MultiCell(double w, double h, const wxString& text, int border = 0,
                 int align = PdfAlignJustify, int fill = 0);
  // Text with its baseline at y, starting at x.
  void Text(double x, double y, const wxString& text);
  // The cursor to the left margin and h lower (-1: the last cell's height).
  void Ln(double h = -1);
  void Line(double x1, double y1, double x2, double y2);
  // style: "D" outline (default), "F" fill, "DF"/"FD" both.
  void Rect(double x, double y, double w, double h, const wxString& style = "D");
  // A PNG or JPEG picture (the kind is read from the file). A 0 width or
  // height follows from the other and the picture's proportions; both 0
  // take the picture's size at 72 pixels per inch; a negative x or y is the
  // cursor's, and then the cursor moves below the picture. Returns false,
  // drawing nothing, when the file is missing or not such a picture.
  bool Image(const wxString& file, double x = -1, double y = -1, double w = 0, double h = 0,
             const wxString& type = wxEmptyString);
  // The size in pixels of a PNG or JPEG file; false when it is neither.
  static bool ImageSize(const wxString& file, int& width, int& height);

  // The height of the lines the markup writer flows text in; 0 derives it
  // from the font.
  void SetLineHeight(double height) { lineHeight_ = height; }
  double GetLineHeight() const { return lineHeight_; }
  // Height of the last cell or line drawn (what Ln(-1) moves by).
  double GetLastHeight() const { return lastHeight_; }
  void SetLastHeight(double h) { lastHeight_ = h; }

  // Lays out a text in the markup described in docs/markup.md from the
  // cursor, between the margins. Throws AppError, drawing nothing, when the
  // text cannot be read.
  void WriteXml(const wxString& markup);
  // Reads a markup text as WriteXml does, drawing nothing; throws AppError
  // when WriteXml would.
  static void CheckXml(const wxString& markup);

  // Ends the last page (adding one when there is none) with its footer.
  void Close();
  // Closes the document and writes it to `path` through the file writer in
  // use; the old file is replaced only when the new one is complete. Throws
  // AppError when it cannot.
  void SaveAsFile(const wxString& path);

  // Read-back of what has been laid out (pages count from 1).
  int PageCount() const { return PageNo(); }
  const PdfPage& Page(int page) const;
  std::vector<PdfText> PageTexts(int page) const;
  std::vector<wxString> PageStrings(int page) const;
  std::vector<PdfLine> PageLines(int page) const;
  // The operations of every page as laid out (alias not yet replaced).
  const std::vector<PdfPage>& Pages() const { return pages_; }
  const std::string& Alias() const { return alias_; }
  // The text of an operation of `page` as the file shows it.
  std::string ResolvedText(const PdfPage& page, const PdfOp& op) const;
  // Left end of a text operation once its text is resolved.
  double ResolvedX(const PdfOp& op, std::string_view bytes) const;
  bool IsClosed() const { return closed_; }

 protected:
  bool InHeader() const { return inHeader_; }
  bool InFooter() const { return inFooter_; }

 private:
  struct State {
    wxString family;
    int font = 0;
    bool underline = false;
    double sizePt = 0;
    std::uint32_t text = 0, draw = 0, fill = 0;
    double lineWidth = 0;
  };
  State SaveState() const;
  void RestoreState(const State& s);
  void BeginPage(int orientation);
  // A text operation of the current page in the current font and colour:
  // WinAnsi bytes, or a window text written into them.
  void PlaceBytes(double x, double baseline, std::uint8_t align, std::string_view bytes);
  void PlaceText(double x, double baseline, std::uint8_t align, const wxString& text);
  PdfOp& NewText(double x, double baseline, std::uint8_t align);
  void MarkAlias(const PdfPage& page, PdfOp& op) const;
  void AddLine(double x1, double y1, double x2, double y2);
  void NeedPage();
  void CheckBreak(double h);
  void EmitJustified(double x, double baseline, double width, const std::string& line);

  friend class MarkupRenderer;

  double k_ = 72.0 / 25.4;
  int defOrientation_ = wxPORTRAIT;
  double fwPt_ = 0, fhPt_ = 0;  // paper in points, portrait
  double pageWidth_ = 0, pageHeight_ = 0;
  int curOrientation_ = wxPORTRAIT;
  double lMargin_ = 0, tMargin_ = 0, rMargin_ = 0, bMargin_ = 0, cMargin_ = 0;
  bool autoPageBreak_ = true;
  double x_ = 0, y_ = 0, lastHeight_ = 0, lineHeight_ = 0;
  wxString fontFamily_ = "Helvetica";
  int font_ = 0;  // index into the standard fonts
  bool underline_ = false;
  double fontSizePt_ = 12;
  std::uint32_t textColour_ = 0, drawColour_ = 0, fillColour_ = 0;
  double lineWidth_ = 0;
  bool inHeader_ = false, inFooter_ = false, closed_ = false;
  std::string alias_;
  std::vector<PdfPage> pages_;
  wxString author_, title_, subject_, creator_, keywords_;
  Progress progress_;

  struct ImageInfo {
    std::string path;
    int kind = 0;  // 0 unreadable, 1 PNG, 2 JPEG
    int width = 0, height = 0;
  };
  std::vector<ImageInfo> images_;
  const ImageInfo& ImageFor(const std::string& path);
};
