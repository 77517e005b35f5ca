// The manual as a PDF, written with Qt's own PDF writer: A4, a title page, a
// table of contents with page numbers, chapters on new pages, numbered
// sections, tables, pictures with captions and a footer with the chapter and
// the page number on every page but the first.
#ifndef LUMORA_DOCS_PDF_MANUAL_H_
#define LUMORA_DOCS_PDF_MANUAL_H_

#include <QString>
#include <vector>

#include "docs/command_help.h"
#include "docs/manual_source.h"

namespace docs {

struct PdfOptions {
  QString title;         // on the title page and in the file's properties
  QString subtitle;      // the line under it
  QString version;       // "1.0"
  QString sourceFolder;  // pictures are found relative to it
  // Pictures written "figures/NAME" are found here as NAME: the build draws
  // them from the live dialogs (docs/dialog_figures.cpp).
  QString figuresFolder;
};

// A picture that cannot be read is drawn as a framed placeholder that names
// it, so that a manual whose pictures are still being made builds all the
// same; missing lists their paths. False with error set when the file cannot
// be written.
bool WritePdfManual(const std::vector<Block>& blocks, const HostHelp& help,
                    const PdfOptions& options, const QString& path, QStringList* missing,
                    QString* error);

}  // namespace docs

#endif  // LUMORA_DOCS_PDF_MANUAL_H_
