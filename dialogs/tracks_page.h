// CLumoraDlg: the Tracks page, which edits the playlist in a list of five
// columns, one row per track, and one track at a time in the Track dialog.
#pragma once

#include <QStringList>

#include "dialogs/dialog_classes.h"
#include "platform/collections.h"

class QTreeWidget;

class CLumoraDlg : public CPropertyPage {
 public:
  static constexpr int kTemplateId = 31929;
  static constexpr int kList = 9026;
  static constexpr int kAdd = 9027;
  static constexpr int kEdit = 9028;
  static constexpr int kRemove = 9029;
  static constexpr int kRemoveAll = 9030;
  static constexpr int kMoveUp = 9031;
  static constexpr int kMoveDown = 9032;

  // Column of the list for each part of a track.
  static constexpr int kFilenameColumn = 0;
  static constexpr int kTitleColumn = 1;
  static constexpr int kArtistColumn = 2;
  static constexpr int kGenreColumn = 3;
  static constexpr int kImageColumn = 4;

  CLumoraDlg() : CPropertyPage(kTemplateId) {}

  // The page's copy of the playlist: filled before the sheet opens, written
  // from the rows on OK.
  CStringArray playlist;

  void OnOK() override;
  void OnHelp() override;

 protected:
  bool OnInitDialog() override;
  QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;

 private:
  // The first selected row in list order; -1 when none is.
  int SelectedRow() const;
  QStringList RowTexts(int row) const;
  void InsertRow(int row, const QStringList& texts);
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void Move(int delta);

  QTreeWidget* list_ = nullptr;
};
