// CTrackDlg: one playlist entry in five edits, with the desktop's open-file
// dialog for the media file and the cover image.
#pragma once

#include <QStringList>

#include "dialogs/dialog_classes.h"
#include "platform/cstring.h"

class CTrackDlg : public CDialog {
 public:
  static constexpr int kTemplateId = 31931;
  static constexpr int kMediaEdit = 9033;
  static constexpr int kMediaBrowse = 9034;
  static constexpr int kTitleEdit = 9035;
  static constexpr int kCoverEdit = 9036;
  static constexpr int kCoverBrowse = 9037;
  static constexpr int kArtistEdit = 9038;
  static constexpr int kGenreEdit = 9039;

  explicit CTrackDlg(QWidget* parent);

  // Set before DoModal, read after it returned IDOK.
  CString mediaFile;
  CString coverImage;
  CString title;
  CString artist;
  CString genre;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp() override;

 private:
  // Moves the five texts into the edits (false) or out of them (true).
  void UpdateData(bool save);
  void Browse(CString& target, const char* filter);
};

// The open-file dialog's filters for a filter in the platform's form
// ("Name|*.a;*.b|Name|*.*||"): each name as it stands, its patterns matching
// without regard to case, "*.*" as every file.
QStringList FileDialogFilters(const QString& platformFilter);
