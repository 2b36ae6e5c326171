// The PDF a printer that prints into a folder writes for a job: A4 sheets,
// the text set with pango (so any script the fonts cover comes out, and
// pdftotext reads it back), drawn with cairo.
#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/automation/error.h"
#include "platform/windows/printers.h"

namespace qv::win {

namespace {

constexpr double kSheetWidth = 595.28;   // A4 in points
constexpr double kSheetHeight = 841.89;
constexpr double kMargin = 56.0;
constexpr double kCaptionWidth = 140.0;
constexpr double kCaptionGap = 10.0;
constexpr double kHeadingSpace = 6.0;

// Pango takes valid UTF-8 only: invalid bytes become U+FFFD, carriage returns
// line breaks, other control characters (but tabs) are left out.
std::string PrintableText(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string in(valid);
  g_free(valid);
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '\r') {
      out += '\n';
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else if (c >= 0x20 || c == '\n' || c == '\t') {
      out += static_cast<char>(c);
    }
  }
  return out;
}

struct PdfSheets {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
  PangoLayout* captionLayout = nullptr;
  double y = kMargin;
  int sheets = 1;

  ~PdfSheets() {
    if (captionLayout) g_object_unref(captionLayout);
    if (layout) g_object_unref(layout);
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }

  void NewSheet() {
    cairo_show_page(cr);
    y = kMargin;
    ++sheets;
  }

  static void SetUp(PangoLayout* l, const char* font, double width, const std::string& text) {
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_layout_set_font_description(l, desc);
    pango_font_description_free(desc);
    pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  }

  // Sets the layout's lines from the current height on, going on to a new
  // sheet where a line does not fit; the caption (when given) stands beside
  // the first line.
  void DrawLines(double x, bool withCaption) {
    double captionHeight = 0;
    if (withCaption) {
      PangoRectangle ink, logical;
      pango_layout_get_extents(captionLayout, &ink, &logical);
      captionHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    }
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    bool first = true;
    do {
      PangoRectangle ink, logical;
      pango_layout_iter_get_line_extents(iter, &ink, &logical);
      double height = static_cast<double>(logical.height) / PANGO_SCALE;
      double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
      double needed = first ? std::max(height, captionHeight) : height;
      if (y + needed > kSheetHeight - kMargin && y > kMargin) NewSheet();
      if (first && withCaption) {
        cairo_move_to(cr, kMargin, y);
        pango_cairo_show_layout(cr, captionLayout);
      }
      cairo_move_to(cr, x, y + baseline);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
      y += height;
      if (first && withCaption && captionHeight > height) y += captionHeight - height;
      first = false;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  }

  void Put(const PrintLine& line) {
    const double full = kSheetWidth - 2 * kMargin;
    switch (line.kind) {
      case PrintLine::Kind::Heading:
        SetUp(layout, "Sans Bold 14", full, PrintableText(line.text));
        DrawLines(kMargin, false);
        y += kHeadingSpace;
        break;
      case PrintLine::Kind::Field:
        SetUp(captionLayout, "Sans Bold 10", kCaptionWidth, PrintableText(line.caption));
        SetUp(layout, "Sans 10", full - kCaptionWidth - kCaptionGap, PrintableText(line.text));
        DrawLines(kMargin + kCaptionWidth + kCaptionGap, true);
        break;
      case PrintLine::Kind::Text:
        SetUp(layout, "Sans 10", full, PrintableText(line.text));
        DrawLines(kMargin, false);
        break;
    }
  }
};

}  // namespace

int WritePdf(const std::string& path, const PrintJob& job) {
  PdfSheets pdf;
  pdf.surface = cairo_pdf_surface_create(path.c_str(), kSheetWidth, kSheetHeight);
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw AutomationError(kPrinterError, "Printer", "Cannot write the printout \"" + path + "\".");
  }
  const std::string title = PrintableText(job.title);
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "Quorvel");
  pdf.cr = cairo_create(pdf.surface);
  pdf.layout = pango_cairo_create_layout(pdf.cr);
  pdf.captionLayout = pango_cairo_create_layout(pdf.cr);
  cairo_set_source_rgb(pdf.cr, 0, 0, 0);
  bool firstPage = true;
  for (const auto& page : job.pages) {
    if (!firstPage) pdf.NewSheet();
    firstPage = false;
    for (const auto& line : page.lines) pdf.Put(line);
  }
  cairo_show_page(pdf.cr);
  cairo_surface_finish(pdf.surface);
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw AutomationError(kPrinterError, "Printer", "Cannot write the printout \"" + path + "\".");
  }
  return pdf.sheets;
}

}  // namespace qv::win
