/*
 * Lays pages out in memory as lists of operations, breaking pages and wrapping text on the way,
 * and hands the finished document to a file writer. Drawing calls first see that a page is open,
 * then append a PdfOp to the last page; texts and picture paths go into that page's byte block.
 * Cursor, margins, font and colours are shared state that each call reads, while AddPage and Close
 * keep the caller's style intact around the header and footer hooks. Aligned positions and the
 * page count are worked out on reading back, so the count is final only after Close. Page buffers
 * pass from one document to the next through a locked pool.
 */
#include "pdf/pdf_document.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "data/error.h"
#include "pdf/pdf_fonts.h"

namespace {

// Packs the channels as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
std::uint32_t Rgb(unsigned char r, unsigned char g, unsigned char b) {
  return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// Width and height in pixels of a PNG or JPEG file; kind 1 PNG, 2 JPEG,
// 0 when the file is missing or is neither.
void ReadImageHeader(const std::string& path, int& kind, int& width, int& height) {
  kind = width = height = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  unsigned char head[24] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  auto be16 = [](const unsigned char* p) { return (p[0] << 8) | p[1]; };
  auto be32 = [](const unsigned char* p) {
    return int((unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3]);
  };
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature takes 8 bytes and the first chunk's length and name 8 more, so the width starts
  // at byte 16 and the height at byte 20. All 24 bytes must be there.
  if (n >= 24 && std::equal(kPng, kPng + 8, head) && std::equal(head + 12, head + 16, "IHDR")) {
    kind = 1;
    width = be32(head + 16);
    height = be32(head + 20);
  } else if (n >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
    // Walk the segments up to the first frame header.
    long pos = 2;
    unsigned char seg[9];
    // Each round reads a marker and its length. The walk stops at the end of the file or where a
    // byte other than 0xFF stands in a marker's place, and kind then stays 0.
    while (std::fseek(f, pos, SEEK_SET) == 0 && std::fread(seg, 1, 4, f) == 4 && seg[0] == 0xFF) {
      int marker = seg[1];
      int length = be16(seg + 2);
      // Frame headers lie between C0 and CF, but C4, C8 and CC in that range are not frames; C4,
      // for one, holds Huffman tables.
      bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC;
      if (frame) {
        if (std::fread(seg, 1, 5, f) == 5) {
          kind = 2;
          // One byte of sample precision comes first, then the height before the width, the
          // reverse of PNG.
          height = be16(seg + 1);
          width = be16(seg + 3);
        }
        break;
      }
      // The length counts its own two bytes but not the marker's two, so less than 2 is malformed.
      // A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
      if (length < 2) break;
      pos += 2 + length;
    }
  }
  std::fclose(f);
  // A zero size, or a PNG size too large for an int and so turned negative, counts as unreadable.
  // Image relies on this when it divides by the width or the height.
  if (width <= 0 || height <= 0) kind = 0;
}

// The operation lists and text blocks of pages of documents already
// destroyed, kept for the next ones: a report lays out megabytes of
// operations, and memory handed back to the system costs a page fault per
// page when the next report touches it again.
class PagePool {
 public:
  // Gives `page` lists with room for `ops` operations and `bytes` of texts.
  void Take(PdfPage& page, size_t ops, size_t bytes) {
    {
      // Only the exchange is locked; the reserves below, which may allocate, run outside the lock.
      std::lock_guard<std::mutex> lock(mutex_);
      if (!free_.empty()) {
        PdfPage& kept = free_.back();
        // Counted off before the moves, while the lists still own their memory.
        bytes_ -= Size(kept);
        page.ops = std::move(kept.ops);
        page.texts = std::move(kept.texts);
        free_.pop_back();
      }
    }
    page.ops.reserve(ops);
    page.texts.reserve(bytes);
  }

  void Give(PdfPage& page) {
    // Clearing drops the contents but keeps the capacity, which is what the pool stores and what
    // Size measures.
    page.ops.clear();
    page.texts.clear();
    const size_t size = Size(page);
    std::lock_guard<std::mutex> lock(mutex_);
    // A page that would take the pool past 32 MiB stays with its owner and is freed with it: with
    // 30 MiB held, one of 3 MiB is refused and one of 1 MiB taken.
    if (size == 0 || bytes_ + size > kLimit) return;
    bytes_ += size;
    free_.push_back(std::move(page));
  }

 private:
  static size_t Size(const PdfPage& page) { return page.ops.capacity() * sizeof(PdfOp) + page.texts.capacity(); }
  static constexpr size_t kLimit = 32u << 20;
  std::mutex mutex_;
  std::vector<PdfPage> free_;
  // The sum of Size over free_; both change together under the lock.
  size_t bytes_ = 0;
};

// Built on first use and shared by the documents of all threads, hence the lock inside.
PagePool& Pool() {
  static PagePool pool;
  return pool;
}

}  // namespace

// k_ is the number of points in one document unit. Positions and lengths are kept in that unit,
// paper and font sizes in points. An unknown unit is taken as millimetres.
PdfDocument::PdfDocument(int orientation, const wxString& unit, wxPaperSize paper) {
  wxString u = unit.Lower();
  if (u == "pt") k_ = 1;
  else if (u == "cm") k_ = 72 / 2.54;
  else if (u == "in") k_ = 72;
  else k_ = 72 / 25.4;
  if (paper == wxPAPER_LETTER) {
    fwPt_ = 612;
    fhPt_ = 792;
  } else {
    fwPt_ = 595.28;
    fhPt_ = 841.89;
  }
  // The paper stays stored as portrait and its sides are swapped for each landscape page: A4 in
  // millimetres then measures about 297 by 210.
  defOrientation_ = curOrientation_ = orientation == wxLANDSCAPE ? wxLANDSCAPE : wxPORTRAIT;
  pageWidth_ = (defOrientation_ == wxLANDSCAPE ? fhPt_ : fwPt_) / k_;
  pageHeight_ = (defOrientation_ == wxLANDSCAPE ? fwPt_ : fhPt_) / k_;
  // In points k_ is 1 and a millimetre is about 2.83 units, so the default margins have the same
  // real length whatever the unit.
  const double mm = 72 / 25.4 / k_;  // one millimetre in the document's unit
  double margin = 10 * mm;
  SetMargins(margin, margin);
  cMargin_ = 1 * mm;
  lineWidth_ = 0.2 * mm;
  SetAutoPageBreak(true, 2 * margin);
  fontSizePt_ = 10;
}

PdfDocument::~PdfDocument() {
  for (PdfPage& page : pages_) Pool().Give(page);
}

void PdfDocument::SetPaperSize(double widthPt, double heightPt) {
  fwPt_ = widthPt;
  fhPt_ = heightPt;
  // Once there is a page, its size and break trigger must stay as they were; BeginPage picks up
  // the new paper for the next one.
  if (pages_.empty()) {
    pageWidth_ = (curOrientation_ == wxLANDSCAPE ? fhPt_ : fwPt_) / k_;
    pageHeight_ = (curOrientation_ == wxLANDSCAPE ? fwPt_ : fhPt_) / k_;
  }
}

void PdfDocument::SetMargins(double left, double top, double right) {
  lMargin_ = left;
  tMargin_ = top;
  rMargin_ = right < 0 ? left : right;
}

void PdfDocument::SetLeftMargin(double margin) {
  lMargin_ = margin;
  // A cursor left of the new margin moves onto it; one further right stays.
  if (!pages_.empty() && x_ < margin) x_ = margin;
}

void PdfDocument::SetTopMargin(double margin) { tMargin_ = margin; }

void PdfDocument::SetRightMargin(double margin) { rMargin_ = margin; }

// The bottom margin is replaced even when the break is turned off: with the default argument it
// becomes 0 and the trigger moves to the page's bottom edge.
void PdfDocument::SetAutoPageBreak(bool on, double margin) {
  autoPageBreak_ = on;
  bMargin_ = margin;
}

void PdfDocument::AliasNbPages(const wxString& alias) {
  alias_ = ToWinAnsi(alias);
  // Texts laid out before the alias was named are marked now.
  for (PdfPage& page : pages_)
    for (PdfOp& op : page.ops)
      if (op.kind == PdfOp::kText) MarkAlias(page, op);
}

// Needs the operation's bytes and textSize already in place. It clears the flag as well as setting
// it, so naming another alias leaves no old marks behind.
void PdfDocument::MarkAlias(const PdfPage& page, PdfOp& op) const {
  if (!alias_.empty() && page.Text(op).find(alias_) != std::string_view::npos) op.flags |= PdfOp::kAlias;
  else op.flags &= static_cast<std::uint8_t>(~PdfOp::kAlias);
}

// Cursor and margins are left out on purpose of the hooks: where a header leaves the cursor is
// where the body starts.
PdfDocument::State PdfDocument::SaveState() const {
  State s;
  s.family = fontFamily_;
  s.font = font_;
  s.underline = underline_;
  s.sizePt = fontSizePt_;
  s.text = textColour_;
  s.draw = drawColour_;
  s.fill = fillColour_;
  s.lineWidth = lineWidth_;
  return s;
}

void PdfDocument::RestoreState(const State& s) {
  fontFamily_ = s.family;
  font_ = s.font;
  underline_ = s.underline;
  fontSizePt_ = s.sizePt;
  textColour_ = s.text;
  drawColour_ = s.draw;
  fillColour_ = s.fill;
  lineWidth_ = s.lineWidth;
}

void PdfDocument::BeginPage(int orientation) {
  int o = orientation == wxLANDSCAPE || orientation == wxPORTRAIT ? orientation : defOrientation_;
  curOrientation_ = o;
  pageWidth_ = (o == wxLANDSCAPE ? fhPt_ : fwPt_) / k_;
  pageHeight_ = (o == wxLANDSCAPE ? fwPt_ : fhPt_) / k_;
  PdfPage page;
  page.width = pageWidth_;
  page.height = pageHeight_;
  // Pages of one document tend to hold as much as the one before.
  if (pages_.empty()) Pool().Take(page, 64, 1024);
  else Pool().Take(page, pages_.back().ops.size() + 16, pages_.back().texts.size() + 256);
  pages_.push_back(std::move(page));
  x_ = lMargin_;
  y_ = tMargin_;
  // Called once the page is in the list, so the first call reports 1. What it throws leaves
  // through the drawing call that needed the page.
  if (progress_) progress_(PageNo(), 0);
}

void PdfDocument::AddPage(int orientation) {
  State before = SaveState();
  // Close has already drawn the last footer of a closed document, so reopening it must not draw
  // that footer again.
  if (!pages_.empty() && !closed_) {
    inFooter_ = true;
    Footer();
    inFooter_ = false;
    RestoreState(before);
  }
  // Cleared before the header runs; otherwise its first cell would find the document closed in
  // NeedPage and start yet another page.
  closed_ = false;
  BeginPage(orientation);
  inHeader_ = true;
  Header();
  inHeader_ = false;
  RestoreState(before);
}

// The drawing methods reach for pages_.back(), which needs a page to exist. Drawing after Close
// opens a new page instead of adding to the finished one.
void PdfDocument::NeedPage() {
  if (pages_.empty() || closed_) AddPage();
}

void PdfDocument::CheckBreak(double h) {
  // No break is made inside the hooks: a footer cell usually lies below the trigger and would
  // start a page whose own hooks did the same. On portrait A4 with the default margin the trigger
  // is 297 - 20 = 277 mm, so a cell 5 high breaks at y 273 but not at 270.
  if (y_ + h > GetPageBreakTrigger() && !inHeader_ && !inFooter_ && AcceptPageBreak()) {
    double x = x_;
    // The new page takes the orientation of the current one, not the document's default. The
    // column is put back afterwards, since BeginPage moves x to the left margin, while y stays
    // where the header ended.
    AddPage(curOrientation_);
    x_ = x;
  }
}

bool PdfDocument::SetFont(const wxString& family, const wxString& style, double size) {
  int bits = 0;
  bool underline = false;
  for (wxUniChar c : style) {
    if (c == 'B' || c == 'b') bits |= PdfStyleBold;
    else if (c == 'I' || c == 'i') bits |= PdfStyleItalic;
    else if (c == 'U' || c == 'u') underline = true;
  }
  fontFamily_ = family;
  // The family goes in steps of four, leaving the low bits to the style; GetFontStyle reads them
  // back. Styles not named in the call are switched off.
  font_ = PdfFamilyIndex(family) * 4 + bits;
  underline_ = underline;
  if (size > 0) fontSizePt_ = size;
  return true;
}

void PdfDocument::SetFontSize(double size) {
  if (size > 0) fontSizePt_ = size;
}

wxString PdfDocument::GetFontStyle() const {
  wxString s;
  if (font_ & PdfStyleBold) s += "B";
  if (font_ & PdfStyleItalic) s += "I";
  if (underline_) s += "U";
  return s;
}

double PdfDocument::GetStringWidth(const wxString& text) const {
  // Font widths are in thousandths of the font size: 5000 at 12 points is 60 points, about 21.2
  // mm.
  return PdfTextWidth(font_, text) * fontSizePt_ / 1000 / k_;
}

wxString PdfDocument::CutToWidth(const wxString& text, double width) const {
  const std::string bytes = ToWinAnsi(text);
  const std::string cut = PdfCutToWidth(font_, bytes, width, fontSizePt_ / 1000 / k_);
  // An uncut text is returned as given, so it does not pass through WinAnsi and back.
  return cut == bytes ? text : FromWinAnsi(cut);
}

void PdfDocument::SetTextColour(unsigned char r, unsigned char g, unsigned char b) {
  textColour_ = Rgb(r, g, b);
}

void PdfDocument::SetDrawColour(unsigned char r, unsigned char g, unsigned char b) {
  drawColour_ = Rgb(r, g, b);
}

void PdfDocument::SetFillColour(unsigned char r, unsigned char g, unsigned char b) {
  fillColour_ = Rgb(r, g, b);
}

void PdfDocument::SetX(double x) { x_ = x >= 0 ? x : pageWidth_ + x; }

void PdfDocument::SetY(double y) {
  x_ = lMargin_;
  y_ = y >= 0 ? y : pageHeight_ + y;
}

void PdfDocument::SetXY(double x, double y) {
  // SetY also moves x to the left margin, so SetX has to come second.
  SetY(y);
  SetX(x);
}

// textAt is the present end of the byte block, so the caller must append its bytes next and then
// set textSize. The reference holds only until another operation is added to the page.
PdfOp& PdfDocument::NewText(double x, double baseline, std::uint8_t align) {
  PdfPage& page = pages_.back();
  PdfOp& op = page.ops.emplace_back();
  op.kind = PdfOp::kText;
  op.font = static_cast<std::uint8_t>(font_);
  op.align = align;
  op.flags = underline_ ? PdfOp::kUnderline : 0;
  op.size = static_cast<float>(fontSizePt_);
  op.colour = textColour_;
  op.x = x;
  op.y = baseline;
  op.textAt = static_cast<std::uint32_t>(page.texts.size());
  return op;
}

void PdfDocument::PlaceBytes(double x, double baseline, std::uint8_t align, std::string_view bytes) {
  PdfOp& op = NewText(x, baseline, align);
  PdfPage& page = pages_.back();
  page.texts.append(bytes);
  op.textSize = static_cast<std::uint32_t>(bytes.size());
  page.texts.push_back('\0');
  MarkAlias(page, op);
}

void PdfDocument::PlaceText(double x, double baseline, std::uint8_t align, const wxString& text) {
  PdfOp& op = NewText(x, baseline, align);
  PdfPage& page = pages_.back();
  AppendWinAnsi(page.texts, text);
  // Taken from the block's growth, as the converted bytes need not match the length of the
  // wxString, and before the closing zero, which is not part of the text.
  op.textSize = static_cast<std::uint32_t>(page.texts.size() - op.textAt);
  page.texts.push_back('\0');
  MarkAlias(page, op);
}

void PdfDocument::AddLine(double x1, double y1, double x2, double y2) {
  PdfOp op;
  op.kind = PdfOp::kLine;
  op.colour = drawColour_;
  op.lineWidth = static_cast<float>(lineWidth_);
  op.x = x1;
  op.y = y1;
  op.w = x2;
  op.h = y2;
  pages_.back().ops.push_back(std::move(op));
}

void PdfDocument::Cell(double w, double h, const wxString& text, int border, int ln, int align,
                       int fill) {
  NeedPage();
  // Comes before anything is drawn, so the box, the borders and the text land on the same page.
  CheckBreak(h);
  if (w == 0) w = pageWidth_ - rMargin_ - x_;
  // The box goes in before the text, which is thus drawn over the fill. A full frame becomes one
  // rectangle; other borders become single lines.
  if (fill || border == PdfBorderFrame) {
    PdfOp op;
    op.kind = PdfOp::kRect;
    op.flags = static_cast<std::uint8_t>((fill ? PdfOp::kFill : 0) |
                                         (border == PdfBorderFrame ? PdfOp::kStroke : 0));
    op.colour = drawColour_;
    op.fillColour = fillColour_;
    op.lineWidth = static_cast<float>(lineWidth_);
    op.x = x_;
    op.y = y_;
    op.w = w;
    op.h = h;
    pages_.back().ops.push_back(std::move(op));
  }
  if (border != PdfBorderFrame) {
    if (border & PdfBorderLeft) AddLine(x_, y_, x_, y_ + h);
    if (border & PdfBorderTop) AddLine(x_, y_, x_ + w, y_);
    if (border & PdfBorderRight) AddLine(x_ + w, y_, x_ + w, y_ + h);
    if (border & PdfBorderBottom) AddLine(x_, y_ + h, x_ + w, y_ + h);
  }
  if (!text.empty()) {
    // The baseline lies 0.3 of the font size below the cell's middle: 5 mm high at 10 points gives
    // y + 2.5 + 1.06 = y + 3.56.
    double baseline = y_ + 0.5 * h + 0.3 * fontSizePt_ / k_;
    // The anchor is the right end or the centre rather than the left end, because the width may
    // change when the page count replaces the alias; ResolvedX finds the left end later.
    if (align == PdfAlignRight) PlaceText(x_ + w - cMargin_, baseline, PdfAlignRight, text);
    else if (align == PdfAlignCenter) PlaceText(x_ + w / 2, baseline, PdfAlignCenter, text);
    else PlaceText(x_ + cMargin_, baseline, PdfAlignLeft, text);
  }
  lastHeight_ = h;
  // PdfLnBelow moves down but keeps x at the cell's left edge, which MultiCell relies on to stack
  // its lines.
  if (ln > 0) {
    y_ += h;
    if (ln == PdfLnNextLine) x_ = lMargin_;
  } else {
    x_ += w;
  }
}

// Places each word as a text of its own and shares the room left equally between them; the blanks
// of the line are not drawn. Words 20, 30 and 20 wide in a width of 100 leave 30, so the two gaps
// are 15 each. A single word stays at the left.
void PdfDocument::EmitJustified(double x, double baseline, double width, const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  double scale = fontSizePt_ / 1000 / k_;
  double used = 0;
  for (const auto& w : words) used += PdfTextWidth(font_, w) * scale;
  double gap = words.size() > 1 ? (width - used) / double(words.size() - 1) : 0;
  double px = x;
  for (auto& w : words) {
    double ww = PdfTextWidth(font_, w) * scale;
    PlaceBytes(px, baseline, PdfAlignLeft, w);
    px += ww + gap;
  }
}

void PdfDocument::MultiCell(double w, double h, const wxString& text, int border, int align,
                            int fill) {
  NeedPage();
  if (w == 0) w = pageWidth_ - rMargin_ - x_;
  // Cell sets its text one cell margin in from the edge, so the lines are wrapped to what remains
  // between both margins.
  double wmax = w - 2 * cMargin_;
  double scale = fontSizePt_ / 1000 / k_;
  // ToWinAnsi turns line ends into blanks, so split on them first.
  std::vector<std::string> paragraphs;
  {
    wxString t = text;
    // Dropped so that "\r\n" counts as one line end.
    t.Replace("\r", "");
    size_t start = 0;
    // Blank lines at the end of the text are removed after the loop, but one paragraph is kept, so
    // an empty text still draws one cell.
    while (true) {
      size_t nl = t.find('\n', start);
      paragraphs.push_back(ToWinAnsi(t.substr(start, nl == wxString::npos ? wxString::npos : nl - start)));
      if (nl == wxString::npos) break;
      start = nl + 1;
    }
    while (paragraphs.size() > 1 && paragraphs.back().empty()) paragraphs.pop_back();
  }
  struct Line {
    std::string text;
    bool last;  // last line of its paragraph (never justified)
  };
  std::vector<Line> lines;
  for (const auto& p : paragraphs) {
    size_t i = 0;
    while (i < p.size() && p[i] == ' ') ++i;
    std::string current;
    double currentW = 0;
    while (i < p.size()) {
      size_t j = i;
      while (j < p.size() && p[j] != ' ') ++j;
      std::string word = p.substr(i, j - i);
      double ww = PdfTextWidth(font_, word) * scale;
      double space = current.empty() ? 0 : PdfCharWidth(font_, ' ') * scale;
      // With wmax 50, a line of 30, a blank of 2 and a word of 20 make 52, so the line is closed
      // and the word opens the next one with no blank before it.
      if (!current.empty() && currentW + space + ww > wmax) {
        lines.push_back({current, false});
        current.clear();
        currentW = 0;
        space = 0;
      }
      // A word wider than the line is cut where it reaches the edge: the
      // rest of it is not carried on to the next line.
      if (ww > wmax) {
        word = PdfCutToWidth(font_, word, wmax, scale);
        // Measured again after the cut, since currentW must match what current really holds.
        ww = PdfTextWidth(font_, word) * scale;
      }
      // One blank is put back however many stood there, so runs of blanks shrink to one.
      if (!current.empty()) current += ' ';
      current += word;
      currentW += space + ww;
      i = j;
      while (i < p.size() && p[i] == ' ') ++i;
    }
    // An empty paragraph arrives here with nothing in current and gives a blank line.
    lines.push_back({current, true});
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    // Only the first line gets the top border and only the last the bottom one. A full frame over
    // three lines gives 7, 5 and 13; over a single line it stays 15.
    int b = border & (PdfBorderLeft | PdfBorderRight);
    if (n == 0) b |= border & PdfBorderTop;
    if (n + 1 == lines.size()) b |= border & PdfBorderBottom;
    if (align == PdfAlignJustify && !lines[n].last) {
      CheckBreak(h);
      double x0 = x_;
      // An empty cell draws the fill and borders and moves the cursor down. The words then go over
      // it, with y_ - h as the top of the line, which also holds when the cell started a new page.
      Cell(w, h, wxEmptyString, b, PdfLnBelow, PdfAlignLeft, fill);
      EmitJustified(x0 + cMargin_, y_ - h + 0.5 * h + 0.3 * fontSizePt_ / k_, wmax, lines[n].text);
    } else {
      int a = align == PdfAlignJustify ? PdfAlignLeft : align;
      Cell(w, h, FromWinAnsi(lines[n].text), b, PdfLnBelow, a, fill);
    }
  }
  x_ = lMargin_;
}

// Takes no notice of the page break and leaves the cursor where it was, unless a page has to be
// opened first.
void PdfDocument::Text(double x, double y, const wxString& text) {
  NeedPage();
  PlaceText(x, y, PdfAlignLeft, text);
}

void PdfDocument::Ln(double h) {
  x_ = lMargin_;
  y_ += h < 0 ? lastHeight_ : h;
}

void PdfDocument::Line(double x1, double y1, double x2, double y2) {
  NeedPage();
  AddLine(x1, y1, x2, y2);
}

void PdfDocument::Rect(double x, double y, double w, double h, const wxString& style) {
  NeedPage();
  wxString s = style.Upper();
  PdfOp op;
  op.kind = PdfOp::kRect;
  bool fill = s.Contains("F");
  // A style without F is outlined even when it is empty or unknown, so the rectangle is not lost.
  bool draw = s.Contains("D") || !fill;
  op.flags = static_cast<std::uint8_t>((fill ? PdfOp::kFill : 0) | (draw ? PdfOp::kStroke : 0));
  op.colour = drawColour_;
  op.fillColour = fillColour_;
  op.lineWidth = static_cast<float>(lineWidth_);
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  pages_.back().ops.push_back(std::move(op));
}

// Each path is read once per document and the answer kept, a failure included. The reference
// points into images_ and may dangle after the next new picture is added.
const PdfDocument::ImageInfo& PdfDocument::ImageFor(const std::string& path) {
  for (const auto& i : images_)
    if (i.path == path) return i;
  ImageInfo info;
  info.path = path;
  ReadImageHeader(path, info.kind, info.width, info.height);
  images_.push_back(info);
  return images_.back();
}

bool PdfDocument::ImageSize(const wxString& file, int& width, int& height) {
  int kind = 0;
  ReadImageHeader(std::string(file.fn_str()), kind, width, height);
  return kind != 0;
}

bool PdfDocument::Image(const wxString& file, double x, double y, double w, double h,
                        const wxString& type) {
  std::string path(file.fn_str());
  // A copy, not a reference into images_, so it stays valid whatever the header and footer hooks
  // draw during the calls below.
  const ImageInfo info = ImageFor(path);
  if (info.kind == 0) return false;
  // Comes after the check, so an unreadable picture does not open a page.
  NeedPage();
  // The missing side follows the proportions: a picture of 400x200 pixels with w 100 gets h 50.
  // With both missing, one pixel is one point.
  if (w <= 0 && h <= 0) {
    w = info.width / k_;
    h = info.height / k_;
  } else if (w <= 0) {
    w = h * info.width / info.height;
  } else if (h <= 0) {
    h = w * info.height / info.width;
  }
  if (x < 0) x = x_;
  // The height must be settled by now, as it decides the page break and how far the cursor moves.
  // A y given by the caller does neither.
  if (y < 0) {
    CheckBreak(h);
    y = y_;
    y_ += h;
  }
  PdfPage& page = pages_.back();
  PdfOp& op = page.ops.emplace_back();
  op.kind = PdfOp::kImage;
  op.align = static_cast<std::uint8_t>(info.kind);
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  op.textAt = static_cast<std::uint32_t>(page.texts.size());
  op.textSize = static_cast<std::uint32_t>(path.size());
  page.texts.append(path);
  page.texts.push_back('\0');
  return true;
}

// Calling it again does nothing, so the last footer is drawn once; a later drawing call opens the
// document again.
void PdfDocument::Close() {
  if (closed_) return;
  if (pages_.empty()) AddPage();
  State before = SaveState();
  inFooter_ = true;
  Footer();
  inFooter_ = false;
  RestoreState(before);
  closed_ = true;
}

void PdfDocument::SaveAsFile(const wxString& path) {
  // The last footer and the page count must be final before the writer sees the pages.
  Close();
  GetPdfFileWriter().Write(*this, path);
}

const PdfPage& PdfDocument::Page(int page) const {
  if (page < 1 || page > PageCount()) throw std::out_of_range("PdfDocument::Page");
  return pages_[page - 1];
}

std::string PdfDocument::ResolvedText(const PdfPage& page, const PdfOp& op) const {
  std::string out(page.Text(op));
  // An empty alias would be found at every position, so it is ruled out first.
  if (alias_.empty() || out.find(alias_) == std::string::npos) return out;
  // The pages so far: read back after two pages of a document that grows to five, the alias shows
  // as 2.
  std::string count = std::to_string(PageCount());
  size_t pos = 0;
  while ((pos = out.find(alias_, pos)) != std::string::npos) {
    out.replace(pos, alias_.size(), count);
    // Goes on after the inserted digits, so an alias made of digits is not found again in its own
    // replacement.
    pos += count.size();
  }
  return out;
}

// `bytes` must be the text after ResolvedText, as its width sets the shift. An anchor of 200 with
// a width of 10 gives 190 when right-aligned and 195 when centred.
double PdfDocument::ResolvedX(const PdfOp& op, std::string_view bytes) const {
  if (op.align == PdfAlignLeft) return op.x;
  double width = PdfTextWidth(op.font, bytes) * op.size / 1000 / k_;
  return op.align == PdfAlignCenter ? op.x - width / 2 : op.x - width;
}

std::vector<PdfText> PdfDocument::PageTexts(int page) const {
  std::vector<PdfText> out;
  const PdfPage& laid = Page(page);
  for (const PdfOp& op : laid.ops) {
    if (op.kind != PdfOp::kText) continue;
    std::string bytes = ResolvedText(laid, op);
    PdfText t;
    t.x = ResolvedX(op, bytes);
    t.y = op.y;
    t.width = PdfTextWidth(op.font, bytes) * op.size / 1000 / k_;
    t.text = FromWinAnsi(bytes);
    t.font = PdfFontName(op.font);
    t.size = op.size;
    out.push_back(t);
  }
  return out;
}

// Gives the texts in the order they were drawn, which need not be their order down the page.
std::vector<wxString> PdfDocument::PageStrings(int page) const {
  std::vector<wxString> out;
  const PdfPage& laid = Page(page);
  for (const PdfOp& op : laid.ops)
    if (op.kind == PdfOp::kText) out.push_back(FromWinAnsi(ResolvedText(laid, op)));
  return out;
}

// An outlined rectangle counts as four lines, in the order top, right, bottom, left; one that is
// only filled gives none. For a line operation w and h already hold the end point, so nothing is
// added to them.
std::vector<PdfLine> PdfDocument::PageLines(int page) const {
  std::vector<PdfLine> out;
  for (const PdfOp& op : Page(page).ops) {
    if (op.kind == PdfOp::kLine) {
      out.push_back({op.x, op.y, op.w, op.h});
    } else if (op.kind == PdfOp::kRect && (op.flags & PdfOp::kStroke)) {
      out.push_back({op.x, op.y, op.x + op.w, op.y});
      out.push_back({op.x + op.w, op.y, op.x + op.w, op.y + op.h});
      out.push_back({op.x, op.y + op.h, op.x + op.w, op.y + op.h});
      out.push_back({op.x, op.y, op.x, op.y + op.h});
    }
  }
  return out;
}
