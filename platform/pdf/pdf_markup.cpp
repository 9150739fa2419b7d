// The markup writer of the PDF kit: paragraphs, inline styles and tables in
// the HTML-like subset described in docs/markup.md.
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "data/error.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_fonts.h"

namespace {

// Collects what wxXmlDocument reports while it parses, instead of showing it.
class LogCapture : public wxLog {
 public:
  // SetActiveTarget returns the target it replaces, so one call both installs this object and
  // remembers what the destructor must put back.
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  // Each message overwrites the one before, so after a failed load this holds the last thing
  // reported.
  wxString last;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { last = msg; }

 private:
  wxLog* previous_;
};

// ValidateFlow and RenderFlow both ask this set, so what passes as inline text is also drawn as
// inline text. The names are lower case and callers must lower theirs before looking them up.
const std::set<wxString>& InlineElements() {
  static const std::set<wxString> names = {"b", "strong", "i", "em", "u", "font", "span", "br"};
  return names;
}

// Serves only to choose the error message in ValidateInlineElement: a known block in the wrong
// place is reported differently from an unknown tag.
const std::set<wxString>& BlockElements() {
  static const std::set<wxString> names = {"p", "div", "table", "pagebreak", "hr", "img",
                                           "html", "body", "h1", "h2", "h3"};
  return names;
}

// Throws, so the first problem found ends the whole check or rendering. Being noreturn, it can
// close a function such as AlignAttr that has no value left to return.
[[noreturn]] void Fail(const wxString& what) {
  throw AppError(wxString(L"El texto del documento no se puede imprimir: ") + what);
}

wxString Tag(const wxXmlNode* node) { return "<" + node->GetName() + ">"; }

// A number attribute in mm or points; an optional unit suffix is allowed.
double NumberAttr(const wxXmlNode* node, const wxString& name, double fallback) {
  wxString value;
  // The fallback is returned unchecked, so a caller may pass -1, which no attribute can yield, to
  // recognise "not given".
  if (!node->GetAttribute(name, &value)) return fallback;
  wxString v = value.Strip(wxString::both).Lower();
  // The suffix is dropped, not converted: "12 mm", "12pt" and "12" all give 12. The second strip
  // removes the blank left between number and unit.
  if (v.EndsWith("mm") || v.EndsWith("pt")) v = v.Left(v.length() - 2).Strip(wxString::trailing);
  double d = 0;
  // The whole remaining text must be a finite number of zero or more; "nan", "-3" and "5x" are
  // refused. The message quotes the value as it was written, not the stripped copy.
  if (v.empty() || !v.ToCDouble(&d) || !std::isfinite(d) || d < 0)
    Fail(wxString::Format(L"el atributo %s=\"%s\" de %s no es un número válido.", name, value,
                          Tag(node)));
  return d;
}

// Letter case is ignored. A missing attribute gives the fallback, which is how a paragraph takes
// the alignment of the <div> around it.
int AlignAttr(const wxXmlNode* node, int fallback) {
  wxString value;
  if (!node->GetAttribute("align", &value)) return fallback;
  wxString v = value.Lower();
  if (v == "left") return PdfAlignLeft;
  if (v == "center" || v == "centre") return PdfAlignCenter;
  if (v == "right") return PdfAlignRight;
  if (v == "justify") return PdfAlignJustify;
  Fail(wxString::Format(L"la alineación align=\"%s\" de %s no se conoce "
                        L"(left, center, right o justify).",
                        value, Tag(node)));
}

// `out` is left untouched when the attribute is missing, so a caller can load it beforehand with
// the inherited colour. Apply and DrawRow both depend on this.
bool ColourAttr(const wxXmlNode* node, const wxString& name, std::uint32_t& out) {
  wxString value;
  if (!node->GetAttribute(name, &value)) return false;
  unsigned long rgb = 0;
  // Seven characters with the '#' first; the rest is read as one hexadecimal number, so "#FF8000"
  // becomes 0xFF8000 with red in the highest byte.
  if (value.length() != 7 || value[0] != '#' || !value.Mid(1).ToULong(&rgb, 16))
    Fail(wxString::Format(L"el color %s=\"%s\" de %s no tiene la forma #RRGGBB.", name, value,
                          Tag(node)));
  out = static_cast<std::uint32_t>(rgb);
  return true;
}

// Passed by value down the element tree: a nested element changes its own copy, and the text after
// its end tag goes on with the outer style.
struct Style {
  int font = 0;  // standard font index
  bool underline = false;
  double size = 10;  // points
  std::uint32_t colour = 0;
};

// A piece of text in one style; pieces without a blank before them stay on
// the line of the piece before.
struct Piece {
  // WinAnsi text, one byte per character, with no blank (0x20) in it, because AddText splits
  // there.
  std::string bytes;
  Style style;
  // Measured once in AddText with the piece's own style; Layout adds these numbers up and does not
  // measure again.
  double width = 0;  // document unit
  bool spaceBefore = false;
  bool lineBreak = false;  // a <br/>: no text
};

// A stretch of a line drawn in one call. It may join several words and the blanks between them
// when they share a style.
struct Run {
  std::string bytes;
  Style style;
  double x = 0;  // from the start of the line
};

struct LaidLine {
  std::vector<Run> runs;
  double height = 0;
  // The largest font size on the line. It decides the line height and, in EmitLine, how far down
  // the baseline sits.
  double maxSize = 0;  // points
};

}  // namespace

// Parses the markup into a tree, validates all of it and only then draws, so a markup error is
// thrown before the document is touched. Loose inline text collects in pending_ until a block or
// the end of the markup flushes it as a paragraph. Paragraphs and table cells share the path
// CollectInline, Layout, EmitLine. An object serves one Render, because its cursor and blank state
// carry over between the steps.
class MarkupRenderer {
 public:
  explicit MarkupRenderer(PdfDocument& doc) : doc_(doc) {}

  void Check(const wxString& markup) {
    wxXmlDocument xml;
    Parse(markup, xml);
    ValidateFlow(xml.GetRoot());
  }

  void Render(const wxString& markup) {
    wxXmlDocument xml;
    Parse(markup, xml);
    const wxXmlNode* root = xml.GetRoot();
    // Must come before any drawing: the render methods rely on its checks, such as a whole colspan
    // within range, and do not repeat them.
    ValidateFlow(root);

    // Taken before the styles are changed, since EmitLine writes each run's style straight into
    // the document's fields.
    PdfDocument::State saved = doc_.SaveState();
    // The document's current font, size and colour become the base style, so unmarked text looks
    // like the text written around it.
    base_.font = doc_.font_;
    base_.underline = doc_.underline_;
    base_.size = doc_.fontSizePt_;
    base_.colour = doc_.textColour_;
    doc_.NeedPage();
    pageTop_ = doc_.GetTopMargin();
    // The first line starts at the cursor, so markup can continue a line already begun. Read after
    // NeedPage, which comes first so that there is a page to draw on.
    firstX_ = doc_.x_;
    RenderFlow(root, base_, PdfAlignLeft);
    // Inline text after the last block has no following block to flush it, so it is written here.
    FlushPending();
    doc_.RestoreState(saved);
    doc_.x_ = doc_.lMargin_;
    // Still 0 when nothing was drawn; the document then keeps the height it had.
    if (lastHeight_ > 0) doc_.lastHeight_ = lastHeight_;
  }

 private:
  // ---- reading -------------------------------------------------------------

  static void Parse(const wxString& markup, wxXmlDocument& xml) {
    wxString text = markup;
    // XML predefines no &nbsp; entity, so it is turned into a numeric reference. The resulting
    // character becomes byte 0xA0, which AddText does not treat as a blank, so words joined by it
    // stay on one line.
    text.Replace("&nbsp;", "&#160;");
    // The added root allows loose text and several blocks side by side. It adds no line break, so
    // the line number in a parser message matches the caller's text.
    std::string utf8 = ("<xml>" + text + "</xml>").utf8_string();
    // The stream reads from utf8's own buffer, so that string has to live until the load is done.
    wxMemoryInputStream in(utf8.data(), utf8.size());
    bool ok;
    wxString reason;
    {
      // The inner braces end the capture before Fail can throw, so the former log target is back
      // by then.
      LogCapture capture;
      // Whitespace nodes are kept because the blank in "<b>a</b> <i>b</i>" is a text node of its
      // own, and without it the two words would join.
      ok = xml.Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES);
      reason = capture.last;
    }
    if (ok && xml.GetRoot()) return;
    // wxXmlDocument says "XML parsing error: 'mismatched tag' at line 3".
    wxString what, line;
    // From the first quote to the last: the message above yields "mismatched tag". If the quotes
    // are missing, a general text stands in below.
    int q1 = reason.Find('\''), q2 = reason.Find('\'', true);
    if (q1 != wxNOT_FOUND && q2 > q1) what = reason.Mid(q1 + 1, q2 - q1 - 1);
    int at = reason.Find("line ");
    // Skips the five characters of "line " and takes what follows up to the next blank, "3" in the
    // example.
    if (at != wxNOT_FOUND) line = reason.Mid(at + 5).BeforeFirst(' ');
    wxString detail = what.empty() ? wxString(L"marcado mal formado") : what;
    if (!line.empty()) Fail(wxString::Format(L"el marcado está mal formado en la línea %s (%s).", line, detail));
    Fail(wxString::Format(L"el marcado está mal formado (%s).", detail));
  }

  // Empty text counts as blank; a no-break space does not.
  static bool IsBlank(const wxString& s) {
    for (wxUniChar c : s)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
  }

  static bool IsTextNode(const wxXmlNode* n) {
    return n->GetType() == wxXML_TEXT_NODE || n->GetType() == wxXML_CDATA_SECTION_NODE;
  }

  // Block and inline content (the root, <html>, <body>, <div>).
  void ValidateFlow(const wxXmlNode* node) {
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
      // Text directly in the flow is allowed and needs no check, so it is passed over along with
      // comments.
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      // Tag names are compared in lower case here and when drawing, so <P> and <p> are the same
      // element.
      wxString name = c->GetName().Lower();
      if (name == "p" || name == "h1" || name == "h2" || name == "h3") {
        // Called for its error alone: an unknown alignment throws here, and the value is read
        // again when drawing.
        AlignAttr(c, PdfAlignLeft);
        ValidateInline(c);
      } else if (name == "div" || name == "html" || name == "body") {
        AlignAttr(c, PdfAlignLeft);
        ValidateFlow(c);
      } else if (name == "table") {
        ValidateTable(c);
      } else if (name == "img") {
        wxString src;
        if (!c->GetAttribute("src", &src) || src.empty()) Fail(L"a <img> le falta el atributo src.");
        NumberAttr(c, "width", 0);
        NumberAttr(c, "height", 0);
        AlignAttr(c, PdfAlignLeft);
      } else if (name == "hr" || name == "pagebreak") {
      } else if (InlineElements().count(name)) {
        ValidateInlineElement(c);
      } else {
        Unknown(c);
      }
    }
  }

  void ValidateInline(const wxXmlNode* node) {
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
      if (c->GetType() == wxXML_ELEMENT_NODE) ValidateInlineElement(c);
  }

  void ValidateInlineElement(const wxXmlNode* c) {
    wxString name = c->GetName().Lower();
    if (!InlineElements().count(name)) {
      // Table parts are listed here because BlockElements does not hold them; they too are known
      // tags in the wrong place.
      if (BlockElements().count(name) || name == "tr" || name == "td" || name == "th")
        Fail(wxString::Format(L"%s no puede ir dentro de %s.", Tag(c), Tag(c->GetParent())));
      Unknown(c);
    }
    // `face` needs no check, as PdfFamilyIndex maps any unknown family to Helvetica.
    if (name == "font") {
      NumberAttr(c, "size", 0);
      std::uint32_t rgb;
      ColourAttr(c, "color", rgb);
    }
    ValidateInline(c);
  }

  void ValidateTable(const wxXmlNode* table) {
    NumberAttr(table, "width", 0);
    NumberAttr(table, "border", 0);
    NumberAttr(table, "cellpadding", 0);
    for (const wxXmlNode* c = table->GetChildren(); c; c = c->GetNext()) {
      if (IsTextNode(c)) {
        // Line breaks and indentation between the table's tags arrive as text nodes, since Parse
        // keeps them, and must be let through.
        if (!IsBlank(c->GetContent())) Fail(L"hay texto suelto dentro de <table>, fuera de <td>.");
        continue;
      }
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      wxString name = c->GetName().Lower();
      if (name == "col") {
        NumberAttr(c, "width", 0);
      } else if (name == "tr") {
        ValidateRow(c);
      } else if (name == "thead" || name == "tbody") {
        // Both groups may hold rows and nothing else; RenderTable takes each element it finds in
        // them as a row.
        for (const wxXmlNode* r = c->GetChildren(); r; r = r->GetNext()) {
          if (IsTextNode(r) && !IsBlank(r->GetContent()))
            Fail(wxString::Format(L"hay texto suelto dentro de %s, fuera de <td>.", Tag(c)));
          if (r->GetType() != wxXML_ELEMENT_NODE) continue;
          if (r->GetName().Lower() != "tr")
            Fail(wxString::Format(L"%s no puede ir dentro de %s.", Tag(r), Tag(c)));
          ValidateRow(r);
        }
      } else {
        Fail(wxString::Format(L"%s no puede ir dentro de <table>.", Tag(c)));
      }
    }
  }

  void ValidateRow(const wxXmlNode* row) {
    std::uint32_t rgb;
    ColourAttr(row, "bgcolor", rgb);
    for (const wxXmlNode* c = row->GetChildren(); c; c = c->GetNext()) {
      if (IsTextNode(c)) {
        if (!IsBlank(c->GetContent())) Fail(L"hay texto suelto dentro de <tr>, fuera de <td>.");
        continue;
      }
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      wxString name = c->GetName().Lower();
      if (name != "td" && name != "th") Fail(wxString::Format(L"%s no puede ir dentro de <tr>.", Tag(c)));
      NumberAttr(c, "width", 0);
      double span = NumberAttr(c, "colspan", 1);
      // Whole numbers from 1 to 100 pass: 2.5 differs from its floor of 2 and is refused.
      // RenderTable converts the value to int and sizes its columns by it.
      if (span < 1 || span != std::floor(span) || span > 100)
        Fail(wxString::Format(L"colspan de %s debe ser un entero de 1 en adelante.", Tag(c)));
      AlignAttr(c, PdfAlignLeft);
      ColourAttr(c, "bgcolor", rgb);
      wxString border;
      // "0" and "1" switch the whole frame; otherwise each letter names a side in either case, so
      // "lt" is left and top.
      if (c->GetAttribute("border", &border) && border != "0" && border != "1") {
        for (wxUniChar ch : border.Upper())
          if (ch != 'L' && ch != 'T' && ch != 'R' && ch != 'B')
            Fail(wxString::Format(L"el borde border=\"%s\" de %s no se conoce (0, 1 o letras LTRB).",
                                  border, Tag(c)));
      }
      // A cell takes inline content only, so a paragraph or a table inside it is refused.
      ValidateInline(c);
    }
  }

  [[noreturn]] static void Unknown(const wxXmlNode* c) {
    Fail(wxString::Format(L"la etiqueta %s no se conoce.", Tag(c)));
  }

  // ---- inline text ---------------------------------------------------------

  double Scale(const Style& s) const { return s.size / 1000 / doc_.k_; }

  // Character widths are in thousandths of the font size. Helvetica's blank of 278 at 10 points is
  // 2.78 points, which Scale divides by k_ to get document units.
  double SpaceWidth(const Style& s) const { return PdfCharWidth(s.font, ' ') * Scale(s); }

  // Splits text into words and appends them to `out`. The blank state outlives the call: in "a
  // <b>b</b>" the blank after "a" is found in one text node and applied to "b" in the next, while
  // in "a<b>b</b>" the two stay together.
  void AddText(const wxString& text, const Style& style, std::vector<Piece>& out) {
    std::string bytes = ToWinAnsi(text);  // line ends and tabs become blanks
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == ' ') {
        while (i < bytes.size() && bytes[i] == ' ') ++i;
        // A row of blanks counts as one, and blanks with no word after them leave no piece.
        pendingSpace_ = true;
        continue;
      }
      size_t j = i;
      while (j < bytes.size() && bytes[j] != ' ') ++j;
      Piece p;
      p.bytes = bytes.substr(i, j - i);
      p.style = style;
      p.width = PdfTextWidth(style.font, p.bytes) * Scale(style);
      p.spaceBefore = pendingSpace_;
      pendingSpace_ = false;
      out.push_back(std::move(p));
      i = j;
    }
  }

  Style Apply(const wxXmlNode* node, Style s) const {
    wxString name = node->GetName().Lower();
    // The style is a bit of the font index, so setting it twice changes nothing, and bold inside
    // italic gives bold italic.
    if (name == "b" || name == "strong" || name == "th") s.font |= PdfStyleBold;
    else if (name == "i" || name == "em") s.font |= PdfStyleItalic;
    else if (name == "u") s.underline = true;
    else if (name == "font") {
      double size = NumberAttr(node, "size", 0);
      // A size of 0 is treated like a missing one and keeps the outer size.
      if (size > 0) s.size = size;
      wxString face;
      // The family changes while the two style bits stay: bold Helvetica, index 1, becomes 1 * 4 +
      // 1 = 5, Times-Bold.
      if (node->GetAttribute("face", &face)) s.font = PdfFamilyIndex(face) * 4 + (s.font & 3);
      ColourAttr(node, "color", s.colour);
    } else if (name == "h1" || name == "h2" || name == "h3") {
      s.font |= PdfStyleBold;
      // Headings scale from the base size, not from the enclosing element's. A base of 10 gives
      // 16, 13.5 and 11.5 points.
      s.size = base_.size * (name == "h1" ? 1.6 : name == "h2" ? 1.35 : 1.15);
    }
    return s;
  }

  // Walks the tree depth first, so pieces come out in reading order, each with the style of all
  // the elements around it.
  void CollectInline(const wxXmlNode* node, const Style& style, std::vector<Piece>& out) {
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
      if (IsTextNode(c)) {
        AddText(c->GetContent(), style, out);
      } else if (c->GetType() == wxXML_ELEMENT_NODE) {
        if (c->GetName().Lower() == "br") {
          Piece p;
          p.lineBreak = true;
          p.style = style;
          out.push_back(p);
          // A blank just before the break is dropped, so the new line does not begin with one.
          pendingSpace_ = false;
        } else {
          CollectInline(c, Apply(c, style), out);
        }
      }
    }
  }

  double LineHeightFor(double sizePt) const {
    double fontHeight = sizePt / doc_.k_;
    // A line height set on the document is a minimum that larger text exceeds. With k_ of 1 and a
    // height of 12, 10 point text takes 12 and 16 point text takes 16; with no height set, 10
    // point text takes 12.5.
    return doc_.lineHeight_ > 0 ? std::max(doc_.lineHeight_, fontHeight) : fontHeight * 1.25;
  }

  // Breaks pieces into lines: the first `firstWidth` wide, the others `width`.
  std::vector<LaidLine> Layout(const std::vector<Piece>& pieces, double firstWidth, double width,
                               int align, const Style& style) {
    // Pieces with no blank between them, such as a word that is partly bold. A line can break
    // between groups but not inside one.
    struct Group {
      size_t from, to;  // pieces [from, to)
      double width;
      double space;  // blank before it
    };
    std::vector<LaidLine> lines;
    std::vector<Group> current;
    double currentWidth = 0;
    bool anyPiece = false;

    // Turns the groups gathered in `current` into a placed line. `last` marks the end of the text
    // or a <br/>, where a justified line keeps its natural width.
    auto finish = [&](bool last) {
      LaidLine line;
      // No finished line yet means this is the first, which may start at the cursor and so be
      // narrower.
      double avail = lines.empty() ? firstWidth : width;
      double natural = 0;
      for (const Group& g : current) natural += g.space + g.width;
      double offset = 0, extra = 0;
      // Justifying spreads the free width over the gaps: 100 available, 90 used and three groups
      // give 10 / 2 = 5 extra per gap. A line of one group has no gap and stays at the left.
      if (align == PdfAlignCenter) offset = (avail - natural) / 2;
      else if (align == PdfAlignRight) offset = avail - natural;
      else if (align == PdfAlignJustify && !last && current.size() > 1)
        extra = (avail - natural) / double(current.size() - 1);
      double x = offset;
      line.maxSize = 0;
      for (size_t gi = 0; gi < current.size(); ++gi) {
        const Group& g = current[gi];
        if (gi > 0) x += g.space + extra;
        for (size_t i = g.from; i < g.to; ++i) {
          const Piece& p = pieces[i];
          line.maxSize = std::max(line.maxSize, p.style.size);
          // Text joins the previous run when the style is the same and no gap is stretched. A
          // stretched gap is wider than a blank, so each word then needs an x of its own.
          bool merge = !line.runs.empty() && extra == 0 && SameStyle(line.runs.back().style, p.style);
          if (merge) {
            Run& r = line.runs.back();
            // Stands for the g.space already added to x. Both are the blank of the same style, so
            // the run's text and x stay in step.
            if (i == g.from && gi > 0) r.bytes += ' ';
            r.bytes += p.bytes;
          } else {
            line.runs.push_back({p.bytes, p.style, x});
          }
          x += p.width;
        }
      }
      // A line without text, as from a lone <br/>, gets its height from the paragraph's style.
      if (line.maxSize == 0) line.maxSize = style.size;
      line.height = LineHeightFor(line.maxSize);
      lines.push_back(std::move(line));
      current.clear();
      currentWidth = 0;
    };

    size_t i = 0;
    while (i < pieces.size()) {
      if (pieces[i].lineBreak) {
        // Runs even with nothing gathered, so two breaks in a row leave an empty line between
        // them.
        finish(true);
        anyPiece = false;
        ++i;
        continue;
      }
      Group g{i, i + 1, pieces[i].width, 0};
      // Extends the group up to the next blank or line break and adds up its width on the way.
      while (g.to < pieces.size() && !pieces[g.to].lineBreak && !pieces[g.to].spaceBefore)
        g.width += pieces[g.to++].width;
      double avail = lines.empty() ? firstWidth : width;
      g.space = current.empty() ? 0 : SpaceWidth(pieces[i].style);
      // The blank counts only when the group stays on this line. If it does not fit, the line is
      // closed and the group starts the next one without its blank.
      if (!current.empty() && currentWidth + g.space + g.width > avail) {
        finish(false);
        g.space = 0;
        // A line has just been finished, so the narrower first width no longer applies.
        avail = width;
      }
      // Reached with the line empty, so a fresh line would not help. A single character is exempt
      // and is placed whole even when it is too wide.
      if (current.empty() && g.width > avail && !(g.to - g.from == 1 && pieces[i].bytes.size() <= 1)) {
        CutWide(pieces, g.from, g.to, avail, lines, style);
        anyPiece = false;
        i = g.to;
        continue;
      }
      current.push_back(g);
      currentWidth += g.space + g.width;
      anyPiece = true;
      i = g.to;
    }
    // Closes the text still waiting. After a final <br/> or a cut word nothing waits, so no empty
    // line is added.
    if (anyPiece || !current.empty()) finish(true);
    return lines;
  }

  // A word wider than the line stands on a line of its own, cut where it
  // reaches the edge with "…" in place of the rest (the kit's rule,
  // PdfCutToWidth): the rest is not carried on to the next line, where it
  // would read as another word.
  void CutWide(const std::vector<Piece>& pieces, size_t from, size_t to, double avail,
               std::vector<LaidLine>& lines, const Style& style) {
    LaidLine line;
    double x = 0;
    bool cut = false;
    for (size_t i = from; i < to && !cut; ++i) {
      const Piece& p = pieces[i];
      Run run{std::string(), p.style, x};
      // Measured in the style of the current piece, because the ellipsis is appended to that
      // piece's run.
      const double ellipsis = PdfCharWidth(p.style.font, kPdfEllipsis) * Scale(p.style);
      for (unsigned char ch : p.bytes) {
        const double cw = PdfCharWidth(p.style.font, ch) * Scale(p.style);
        // Each character must leave room for the ellipsis after it. With 30 available, characters
        // of 6 and an ellipsis of 10, the third ends at 18 and passes as 28; the fourth would need
        // 34, so the cut comes after three.
        if (x + cw + ellipsis > avail + 1e-9) {
          // In a very narrow column not even the ellipsis fits, and then nothing is added.
          if (x + ellipsis <= avail + 1e-9) run.bytes += static_cast<char>(kPdfEllipsis);
          // Also ends the outer loop, so the remaining pieces of the word are dropped.
          cut = true;
          break;
        }
        run.bytes += static_cast<char>(ch);
        x += cw;
      }
      if (!run.bytes.empty()) {
        line.maxSize = std::max(line.maxSize, p.style.size);
        line.runs.push_back(run);
      }
    }
    if (line.maxSize == 0) line.maxSize = style.size;
    line.height = LineHeightFor(line.maxSize);
    lines.push_back(std::move(line));
  }

  static bool SameStyle(const Style& a, const Style& b) {
    return a.font == b.font && a.underline == b.underline && a.size == b.size && a.colour == b.colour;
  }

  void EmitLine(const LaidLine& line, double x, double top) {
    // y grows downwards, and the baseline lies a little below the middle of the line. A height of
    // 12.5 with 10 point text and k_ of 1 puts it at 6.25 + 3 = 9.25 under the top. All runs share
    // it, so mixed sizes line up.
    double baseline = top + 0.5 * line.height + 0.3 * line.maxSize / doc_.k_;
    for (const Run& r : line.runs) {
      // These fields are not put back here; Render and DrawRow save the state before and restore
      // it afterwards.
      doc_.font_ = r.style.font;
      doc_.underline_ = r.style.underline;
      doc_.fontSizePt_ = r.style.size;
      doc_.textColour_ = r.style.colour;
      doc_.PlaceBytes(x + r.x, baseline, PdfAlignLeft, r.bytes);
    }
  }

  // ---- pages ---------------------------------------------------------------

  bool Fits(double h) const {
    // Inside a header or footer everything counts as fitting, so drawing there does not start a
    // page through this test. The tiny margin absorbs rounding when a block fits exactly.
    return doc_.y_ + h <= doc_.GetPageBreakTrigger() + 1e-9 || doc_.inHeader_ || doc_.inFooter_;
  }

  // Asked before each break made for lack of room: a block taller than the page is drawn where it
  // is instead of leaving a blank page and still not fitting.
  bool AtPageTop() const { return doc_.y_ <= pageTop_ + 1e-6; }

  void NewPage() {
    doc_.AddPage(doc_.curOrientation_);
    // Taken from the cursor after the page is added, so it is the place where content really
    // starts on this page.
    pageTop_ = doc_.y_;
  }

  // ---- blocks --------------------------------------------------------------

  // Lays out the inline text gathered so far as one paragraph.
  void FlushPending(int align = PdfAlignLeft) {
    if (pending_.empty()) return;
    // Each piece brings its own style; base_ matters just for lines without text.
    WriteParagraph(pending_, align, base_);
    pending_.clear();
  }

  void WriteParagraph(const std::vector<Piece>& pieces, int align, const Style& style) {
    double right = doc_.pageWidth_ - doc_.rMargin_;
    double startX = firstX_ >= 0 ? firstX_ : doc_.lMargin_;
    std::vector<LaidLine> lines =
        Layout(pieces, right - startX, right - doc_.lMargin_, align, style);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Tested line by line, so a long paragraph can go on over several pages.
      if (!Fits(lines[i].height) && !AtPageTop()) {
        NewPage();
        // If the very first line moves to a new page, the old cursor position means nothing there.
        startX = doc_.lMargin_;
      }
      EmitLine(lines[i], i == 0 ? startX : doc_.lMargin_, doc_.y_);
      doc_.y_ += lines[i].height;
      lastHeight_ = lines[i].height;
    }
    // The cursor on entry serves one paragraph; later ones start at the left margin.
    firstX_ = -1;
    doc_.x_ = doc_.lMargin_;
  }

  void RenderFlow(const wxXmlNode* node, const Style& style, int align) {
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
      if (IsTextNode(c)) {
        // Indentation between blocks would otherwise count as text. Once inline text is pending, a
        // blank node is kept because it may separate two words.
        if (pending_.empty() && IsBlank(c->GetContent())) continue;
        AddText(c->GetContent(), style, pending_);
        continue;
      }
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      wxString name = c->GetName().Lower();
      if (InlineElements().count(name)) {
        if (name == "br") {
          Piece p;
          p.lineBreak = true;
          p.style = style;
          pending_.push_back(p);
          pendingSpace_ = false;
        } else {
          CollectInline(c, Apply(c, style), pending_);
        }
        continue;
      }
      // Inline text before this block is written first, which keeps the order of the source.
      FlushPending(align);
      pendingSpace_ = false;
      if (name == "p" || name == "h1" || name == "h2" || name == "h3") {
        std::vector<Piece> pieces;
        Style s = Apply(c, style);
        CollectInline(c, s, pieces);
        pendingSpace_ = false;
        // An empty paragraph gets one line break, which Layout turns into one blank line, so it
        // still takes up height.
        if (pieces.empty()) {
          Piece p;
          p.lineBreak = true;
          p.style = s;
          pieces.push_back(p);
        }
        WriteParagraph(pieces, AlignAttr(c, align), s);
      } else if (name == "div" || name == "html" || name == "body") {
        RenderFlow(c, style, AlignAttr(c, align));
        // Text left at the end of the <div> is written now, with the alignment of the <div>; left
        // pending, it would take the parent's.
        FlushPending(AlignAttr(c, align));
      } else if (name == "table") {
        RenderTable(c, style);
      } else if (name == "pagebreak") {
        NewPage();
      } else if (name == "hr") {
        double h = LineHeightFor(style.size);
        // Moves to a new page when the whole line height does not fit, though the rule itself is
        // drawn halfway down it.
        if (!Fits(h) && !AtPageTop()) NewPage();
        double y = doc_.y_ + h / 2;
        doc_.AddLine(doc_.lMargin_, y, doc_.pageWidth_ - doc_.rMargin_, y);
        doc_.y_ += h;
        lastHeight_ = h;
      } else if (name == "img") {
        RenderImage(c);
      }
      firstX_ = -1;
    }
  }

  void RenderImage(const wxXmlNode* c) {
    wxString src = c->GetAttribute("src");
    double w = NumberAttr(c, "width", 0), h = NumberAttr(c, "height", 0);
    const PdfDocument::ImageInfo info = doc_.ImageFor(std::string(src.fn_str()));
    if (info.kind == 0) return;  // a missing picture leaves no gap and stops nothing
    // With no size given, one pixel counts as one point. With one side given, the other follows
    // the picture's proportions: 300 by 200 pixels at height 20 becomes 30 wide.
    if (w <= 0 && h <= 0) {
      w = info.width / doc_.k_;
      h = info.height / doc_.k_;
    } else if (w <= 0) {
      w = h * info.width / info.height;
    } else if (h <= 0) {
      h = w * info.height / info.width;
    }
    if (!Fits(h) && !AtPageTop()) NewPage();
    double room = doc_.pageWidth_ - doc_.rMargin_ - doc_.lMargin_;
    int align = AlignAttr(c, PdfAlignLeft);
    double x = doc_.lMargin_ + (align == PdfAlignCenter ? (room - w) / 2 : align == PdfAlignRight ? room - w : 0);
    doc_.Image(src, x, doc_.y_, w, h);
    doc_.y_ += h;
    lastHeight_ = h;
  }

  // ---- tables --------------------------------------------------------------

  struct CellBox {
    // Points into the XML tree, which Render keeps alive until drawing ends.
    const wxXmlNode* node;
    int column = 0, span = 1;
    double x = 0, width = 0;
    std::vector<LaidLine> lines;
    double height = 0;
  };
  struct RowBox {
    const wxXmlNode* node;
    bool header = false;
    std::vector<CellBox> cells;
    double height = 0;
  };

  // Works in passes: gather the rows, settle the column widths, lay out all the cells, then draw.
  // A row's height depends on its tallest cell, so it has to be known before the row's fill and
  // borders are drawn.
  void RenderTable(const wxXmlNode* table, const Style& style) {
    double left = doc_.lMargin_;
    double room = doc_.pageWidth_ - doc_.rMargin_ - left;
    double tableWidth = NumberAttr(table, "width", 0);
    if (tableWidth <= 0) tableWidth = room;
    bool border = NumberAttr(table, "border", 0) > 0;
    double padding = NumberAttr(table, "cellpadding", doc_.cMargin_);

    std::vector<RowBox> rows;
    std::vector<double> colWidths;  // < 0: not given
    size_t colIndex = 0;
    auto addRow = [&](const wxXmlNode* tr, bool header) {
      RowBox row;
      row.node = tr;
      row.header = header;
      int column = 0;
      for (const wxXmlNode* c = tr->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        CellBox cell;
        cell.node = c;
        cell.column = column;
        cell.span = static_cast<int>(NumberAttr(c, "colspan", 1));
        column += cell.span;
        row.cells.push_back(cell);
      }
      // Room for the widest row, so every column index that a cell covers is valid in the loops
      // below.
      if (colWidths.size() < size_t(column)) colWidths.resize(column, -1);
      rows.push_back(std::move(row));
    };
    for (const wxXmlNode* c = table->GetChildren(); c; c = c->GetNext()) {
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      wxString name = c->GetName().Lower();
      if (name == "col") {
        if (colWidths.size() <= colIndex) colWidths.resize(colIndex + 1, -1);
        // A <col> without a width still takes its place in the count, and the -1 leaves that
        // column open.
        colWidths[colIndex++] = NumberAttr(c, "width", -1);
      } else if (name == "tr") {
        addRow(c, false);
      } else {
        for (const wxXmlNode* r = c->GetChildren(); r; r = r->GetNext())
          if (r->GetType() == wxXML_ELEMENT_NODE) addRow(r, name == "thead");
      }
    }
    if (rows.empty()) return;
    // Column widths: <col>, then the first one-column cell that gives one;
    // the columns left share what remains of the table's width.
    for (const RowBox& row : rows)
      for (const CellBox& cell : row.cells)
        if (cell.span == 1 && colWidths[cell.column] < 0) {
          // Rows are read from the top and a width once set is not replaced, so the first cell to
          // give one wins.
          double w = NumberAttr(cell.node, "width", -1);
          if (w >= 0) colWidths[cell.column] = w;
        }
    double given = 0;
    int open = 0;
    for (double w : colWidths) {
      if (w >= 0) given += w;
      else ++open;
    }
    // A table 180 wide with 60 given and two open columns gives each (180 - 60) / 2 = 60. If the
    // given widths use up everything, the open ones get 0, not a negative width.
    double share = open ? std::max(0.0, (tableWidth - given) / open) : 0;
    for (double& w : colWidths)
      if (w < 0) w = share;

    for (RowBox& row : rows) {
      // A row of empty cells is still one line high.
      double minHeight = LineHeightFor(style.size);
      row.height = minHeight;
      for (CellBox& cell : row.cells) {
        cell.x = left;
        // The cell starts after all the columns to its left and, with a colspan, is as wide as the
        // columns it covers together.
        for (int i = 0; i < cell.column; ++i) cell.x += colWidths[i];
        cell.width = 0;
        for (int i = cell.column; i < cell.column + cell.span; ++i) cell.width += colWidths[i];
        bool th = cell.node->GetName().Lower() == "th";
        Style s = th ? Apply(cell.node, style) : style;
        std::vector<Piece> pieces;
        // A blank at the end of the previous cell must not carry over into this one.
        pendingSpace_ = false;
        CollectInline(cell.node, s, pieces);
        // Padding narrows the text at the sides; it adds nothing to the cell's height.
        double inner = std::max(0.0, cell.width - 2 * padding);
        int align = AlignAttr(cell.node, th ? PdfAlignCenter : PdfAlignLeft);
        cell.lines = Layout(pieces, inner, inner, align, s);
        cell.height = 0;
        for (const LaidLine& l : cell.lines) cell.height += l.height;
        row.height = std::max(row.height, cell.height);
      }
    }

    std::vector<const RowBox*> headers;
    for (const RowBox& row : rows) {
      // Pointers into `rows` stay valid because no row is added from here on.
      if (row.header) headers.push_back(&row);
      // A row moves to the next page as a whole and is not split between its lines.
      if (!Fits(row.height) && !AtPageTop()) {
        NewPage();
        // The column titles again at the top of the new page.
        if (!row.header)
          for (const RowBox* h : headers) DrawRow(*h, border, padding);
      }
      DrawRow(row, border, padding);
    }
    doc_.x_ = doc_.lMargin_;
  }

  void DrawRow(const RowBox& row, bool tableBorder, double padding) {
    double top = doc_.y_;
    std::uint32_t rowFill = 0;
    bool rowFilled = ColourAttr(row.node, "bgcolor", rowFill);
    // EmitLine changes the font and colour for each run; restoring afterwards keeps one row's
    // style out of the next.
    PdfDocument::State saved = doc_.SaveState();
    for (const CellBox& cell : row.cells) {
      std::uint32_t fill = rowFill;
      // The cell is asked first so that its own colour is read even when the row has one; with the
      // operands swapped, the || would skip it. Without a colour of its own, the cell keeps the
      // row's, loaded just above.
      bool filled = ColourAttr(cell.node, "bgcolor", fill) || rowFilled;
      if (filled) {
        PdfOp op;
        op.kind = PdfOp::kRect;
        op.flags = PdfOp::kFill;
        op.fillColour = fill;
        op.x = cell.x;
        op.y = top;
        op.w = cell.width;
        op.h = row.height;
        // Added before the borders and the text, so that these are painted over the fill.
        doc_.pages_.back().ops.push_back(op);
      }
      int border = tableBorder ? PdfBorderFrame : 0;
      wxString letters;
      // The cell's attribute replaces the table's setting and is not added to it: "LT" in a
      // bordered table draws just the left and top sides.
      if (cell.node->GetAttribute("border", &letters)) {
        if (letters == "0") border = 0;
        else if (letters == "1") border = PdfBorderFrame;
        else {
          border = 0;
          for (wxUniChar ch : letters.Upper()) {
            if (ch == 'L') border |= PdfBorderLeft;
            if (ch == 'T') border |= PdfBorderTop;
            if (ch == 'R') border |= PdfBorderRight;
            if (ch == 'B') border |= PdfBorderBottom;
          }
        }
      }
      double x = cell.x, w = cell.width, h = row.height;
      if (border & PdfBorderLeft) doc_.AddLine(x, top, x, top + h);
      if (border & PdfBorderTop) doc_.AddLine(x, top, x + w, top);
      if (border & PdfBorderRight) doc_.AddLine(x + w, top, x + w, top + h);
      if (border & PdfBorderBottom) doc_.AddLine(x, top + h, x + w, top + h);
      double y = top;
      for (const LaidLine& line : cell.lines) {
        EmitLine(line, x + padding, y);
        y += line.height;
      }
    }
    doc_.RestoreState(saved);
    // Set from the saved top after the state is restored, so the next row begins right under this
    // one whatever the restore did.
    doc_.y_ = top + row.height;
    lastHeight_ = row.height;
  }

  PdfDocument& doc_;
  Style base_;
  // Inline pieces found directly in the flow, waiting for FlushPending. Table cells and <p>
  // collect into lists of their own.
  std::vector<Piece> pending_;
  // A blank was read and no word has followed yet. It is cleared at the start of each block and
  // cell so that it cannot pass between them.
  bool pendingSpace_ = false;
  double firstX_ = -1;  // where the first line starts (the cursor on entry)
  double pageTop_ = 0;
  double lastHeight_ = 0;
};

void PdfDocument::CheckXml(const wxString& markup) {
  // The renderer needs a document to refer to; Check draws nothing, so an empty one will do.
  PdfDocument scratch;
  MarkupRenderer(scratch).Check(markup);
}

void PdfDocument::WriteXml(const wxString& markup) {
  // A new renderer for each call, so no pending text or blank is left over from an earlier one.
  MarkupRenderer renderer(*this);
  renderer.Render(markup);
}
