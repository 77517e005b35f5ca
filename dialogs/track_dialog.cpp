#include "dialogs/track_dialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/help.h"
#include "dialogs/qt_text.h"

namespace {

constexpr char kAudioFilter[] = "Audio Files (*.mp3, *.m4a)|*.mp3;*.m4a|All Files (*.*)|*.*||";
constexpr char kImageFilter[] =
    "Images (*.jpg, *.gif, *.png)|*.jpg;*.gif;*.png|All Files (*.*)|*.*||";

// "*.mp3" as "*.[mM][pP]3": the file system tells cases apart, users do not.
QString CaseFreePattern(const QString& pattern) {
  if (pattern == QStringLiteral("*.*")) return QStringLiteral("*");
  QString result;
  for (QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      result += u'[';
      result += c.toLower();
      result += c.toUpper();
      result += u']';
    } else {
      result += c;
    }
  }
  return result;
}

struct Field {
  int edit;
  CString CTrackDlg::*text;
  const char* name;  // for the refusal of a "|"
};

// In tab order.
constexpr Field kFields[] = {
    {CTrackDlg::kMediaEdit, &CTrackDlg::mediaFile, "Filename"},
    {CTrackDlg::kCoverEdit, &CTrackDlg::coverImage, "Image"},
    {CTrackDlg::kTitleEdit, &CTrackDlg::title, "Title"},
    {CTrackDlg::kArtistEdit, &CTrackDlg::artist, "Artist"},
    {CTrackDlg::kGenreEdit, &CTrackDlg::genre, "Genre"},
};

}  // namespace

QStringList FileDialogFilters(const QString& platformFilter) {
  const QStringList parts = platformFilter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;  // the "||" that ends the list
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      patterns << CaseFreePattern(pattern.trimmed());
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

CTrackDlg::CTrackDlg(QWidget* parent) : CDialog(kTemplateId, parent) {}

void CTrackDlg::UpdateData(bool save) {
  for (const Field& field : kFields) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(field.edit));
    if (!edit) continue;
    if (save) {
      this->*field.text = FromQString(edit->text());
    } else {
      edit->setText(ToQString(this->*field.text));
      edit->setCursorPosition(0);
    }
  }
}

bool CTrackDlg::OnInitDialog() {
  UpdateData(false);
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(kMediaBrowse))) {
    connect(button, &QPushButton::clicked, this, [this] { Browse(mediaFile, kAudioFilter); });
  }
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(kCoverBrowse))) {
    connect(button, &QPushButton::clicked, this, [this] { Browse(coverImage, kImageFilter); });
  }
  return true;
}

void CTrackDlg::Browse(CString& target, const char* filter) {
  QFileDialog dialog(this, tr("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A name that does not exist (yet) is taken as typed, as the platform's
  // open dialog does without its must-exist check.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The patterns are spelt out for every case; the names say it plainly.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(FileDialogFilters(QString::fromLatin1(filter)));
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return;
  // What was typed is kept: store the edits, set the path, show them again.
  UpdateData(true);
  target = FromQString(files.front());
  UpdateData(false);
}

void CTrackDlg::OnOK() {
  // A "|" would split the entry into more fields when it is read again.
  for (const Field& field : kFields) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(field.edit));
    if (!edit || !edit->text().contains(u'|')) continue;
    QMessageBox::warning(this, windowTitle(),
                         tr("The %1 must not contain \"|\": it separates the fields of a track.")
                             .arg(QString::fromLatin1(field.name)));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return;
  }
  UpdateData(true);
  EndDialog(IDOK);
}

void CTrackDlg::OnHelp() { OpenHelpFile(this); }
