// The PDF a printer that prints into a folder writes for a job: A4 sheets,
// the text set with pango (so any script the fonts cover comes out, and
// pdftotext reads it back), drawn with cairo.
//
// Pango and cairo (with fontconfig, freetype, harfbuzz and glib beneath them,
// some forty shared libraries) are loaded at the first print, not linked:
// every start of the program would otherwise map and relocate them all,
// and most sessions print nothing. Their headers give the functions' types.
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/kept_memory.h"
#include "platform/windows/printers.h"

namespace qv::win {

namespace {

// The one library asked for by name; the others come as its dependencies
// and their functions are found through it.
constexpr const char* kPangoCairoLibrary = "libpangocairo-1.0.so.0";

#define QV_PDF_FUNCTIONS(X)                                                                                   \
  X(cairo_pdf_surface_create) X(cairo_pdf_surface_set_metadata) X(cairo_surface_status)                       \
  X(cairo_surface_finish) X(cairo_surface_destroy) X(cairo_create) X(cairo_destroy) X(cairo_set_source_rgb)   \
  X(cairo_show_page) X(cairo_move_to) X(pango_cairo_create_layout) X(pango_cairo_show_layout)                \
  X(pango_cairo_show_layout_line) X(pango_font_description_from_string) X(pango_font_description_free)       \
  X(pango_layout_set_font_description) X(pango_layout_set_width) X(pango_layout_set_wrap)                    \
  X(pango_layout_set_text) X(pango_layout_get_extents) X(pango_layout_get_iter) X(pango_layout_iter_free)    \
  X(pango_layout_iter_get_line_extents) X(pango_layout_iter_get_baseline)                                    \
  X(pango_layout_iter_get_line_readonly) X(pango_layout_iter_next_line) X(g_object_unref) X(g_utf8_make_valid) \
  X(g_free)

struct PdfFunctions {
#define QV_PDF_POINTER(name) decltype(&::name) name = nullptr;
  QV_PDF_FUNCTIONS(QV_PDF_POINTER)
#undef QV_PDF_POINTER
  std::string problem;  // why they could not be loaded, "" when they were
};

PdfFunctions LoadPdfFunctions() {
  PdfFunctions f;
  // Never closed: the fonts and caches pango keeps live as long as the
  // process does.
  void* library = ::dlopen(kPangoCairoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    f.problem = std::string("printing to PDF needs ") + kPangoCairoLibrary + " (pango): " + (why ? why : "not found");
    return f;
  }
#define QV_PDF_LOOKUP(name)                                                          \
  if (f.problem.empty()) {                                                         \
    f.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));         \
    if (!f.name) f.problem = std::string("printing to PDF needs ") + #name + ", which " + kPangoCairoLibrary + " lacks"; \
  }
  QV_PDF_FUNCTIONS(QV_PDF_LOOKUP)
#undef QV_PDF_LOOKUP
  return f;
}

// Every compressed stream of a PDF (each sheet's drawing, each font) has
// zlib take some 270 KiB of working memory and free it again, which the heap
// keeps for the next stream (platform/automation/kept_memory.h).
// Loaded once for the process, at its first print: a library the dynamic
// loader has loaded is the process's, whichever session asked.
const PdfFunctions* LoadedPdf() {
  static const PdfFunctions loaded = [] {
    KeepFreedMemory();
    return LoadPdfFunctions();
  }();
  return &loaded;
}

constexpr double kSheetWidth = 595.28;   // A4 in points
constexpr double kSheetHeight = 841.89;
constexpr double kMargin = 56.0;
constexpr double kCaptionWidth = 140.0;
constexpr double kCaptionGap = 10.0;
constexpr double kHeadingSpace = 6.0;

// Pango takes valid UTF-8 only: invalid bytes become U+FFFD, carriage returns
// line breaks, other control characters (but tabs) are left out.
std::string PrintableText(const PdfFunctions& lib, const std::string& text) {
  gchar* valid = lib.g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string in(valid);
  lib.g_free(valid);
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
  explicit PdfSheets(const PdfFunctions& functions) : lib(functions) {}
  PdfSheets(const PdfSheets&) = delete;
  PdfSheets& operator=(const PdfSheets&) = delete;

  const PdfFunctions& lib;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
  PangoLayout* captionLayout = nullptr;
  double y = kMargin;
  int sheets = 1;

  ~PdfSheets() {
    if (captionLayout) lib.g_object_unref(captionLayout);
    if (layout) lib.g_object_unref(layout);
    if (cr) lib.cairo_destroy(cr);
    if (surface) lib.cairo_surface_destroy(surface);
  }

  void NewSheet() {
    lib.cairo_show_page(cr);
    y = kMargin;
    ++sheets;
  }

  void SetUp(PangoLayout* l, const char* font, double width, const std::string& text) {
    PangoFontDescription* desc = lib.pango_font_description_from_string(font);
    lib.pango_layout_set_font_description(l, desc);
    lib.pango_font_description_free(desc);
    lib.pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    lib.pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    lib.pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  }

  // Sets the layout's lines from the current height on, going on to a new
  // sheet where a line does not fit; the caption (when given) stands beside
  // the first line.
  void DrawLines(double x, bool withCaption) {
    double captionHeight = 0;
    if (withCaption) {
      PangoRectangle ink, logical;
      lib.pango_layout_get_extents(captionLayout, &ink, &logical);
      captionHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    }
    PangoLayoutIter* iter = lib.pango_layout_get_iter(layout);
    bool first = true;
    do {
      PangoRectangle ink, logical;
      lib.pango_layout_iter_get_line_extents(iter, &ink, &logical);
      double height = static_cast<double>(logical.height) / PANGO_SCALE;
      double baseline = static_cast<double>(lib.pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
      double needed = first ? std::max(height, captionHeight) : height;
      if (y + needed > kSheetHeight - kMargin && y > kMargin) NewSheet();
      if (first && withCaption) {
        lib.cairo_move_to(cr, kMargin, y);
        lib.pango_cairo_show_layout(cr, captionLayout);
      }
      lib.cairo_move_to(cr, x, y + baseline);
      lib.pango_cairo_show_layout_line(cr, lib.pango_layout_iter_get_line_readonly(iter));
      y += height;
      if (first && withCaption && captionHeight > height) y += captionHeight - height;
      first = false;
    } while (lib.pango_layout_iter_next_line(iter));
    lib.pango_layout_iter_free(iter);
  }

  void Put(const PrintLine& line) {
    const double full = kSheetWidth - 2 * kMargin;
    switch (line.kind) {
      case PrintLine::Kind::Heading:
        SetUp(layout, "Sans Bold 14", full, PrintableText(lib, line.text));
        DrawLines(kMargin, false);
        y += kHeadingSpace;
        break;
      case PrintLine::Kind::Field:
        SetUp(captionLayout, "Sans Bold 10", kCaptionWidth, PrintableText(lib, line.caption));
        SetUp(layout, "Sans 10", full - kCaptionWidth - kCaptionGap, PrintableText(lib, line.text));
        DrawLines(kMargin + kCaptionWidth + kCaptionGap, true);
        break;
      case PrintLine::Kind::Text:
        SetUp(layout, "Sans 10", full, PrintableText(lib, line.text));
        DrawLines(kMargin, false);
        break;
    }
  }
};

}  // namespace

int WritePdf(const std::string& path, const PrintJob& job) {
  const PdfFunctions& lib = *LoadedPdf();
  if (!lib.problem.empty()) throw AutomationError(kPrinterError, "Printer", lib.problem);
  PdfSheets pdf(lib);
  pdf.surface = lib.cairo_pdf_surface_create(path.c_str(), kSheetWidth, kSheetHeight);
  if (lib.cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw AutomationError(kPrinterError, "Printer", "Cannot write the printout \"" + path + "\".");
  }
  const std::string title = PrintableText(lib, job.title);
  lib.cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  lib.cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "Quorvel");
  pdf.cr = lib.cairo_create(pdf.surface);
  pdf.layout = lib.pango_cairo_create_layout(pdf.cr);
  pdf.captionLayout = lib.pango_cairo_create_layout(pdf.cr);
  lib.cairo_set_source_rgb(pdf.cr, 0, 0, 0);
  bool firstPage = true;
  for (const auto& page : job.pages) {
    if (!firstPage) pdf.NewSheet();
    firstPage = false;
    for (const auto& line : page.lines) pdf.Put(line);
  }
  lib.cairo_show_page(pdf.cr);
  lib.cairo_surface_finish(pdf.surface);
  if (lib.cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw AutomationError(kPrinterError, "Printer", "Cannot write the printout \"" + path + "\".");
  }
  return pdf.sheets;
}

}  // namespace qv::win
