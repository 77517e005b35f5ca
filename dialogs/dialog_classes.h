// The dialog classes the pages and dialogs derive from: a modal dialog, a
// property page and a property sheet, each laid out from a dialog template
// (dialogs/dialog_template.h).
//
// Keys work as users of such dialogs expect: Enter presses the default
// button (or the focused push button), Esc and closing the window cancel,
// Ctrl+Enter presses OK from any control and F1 asks for Help. In a sheet,
// Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and
// Ctrl+Page Up the previous one, and a page that is shown puts the focus
// into its first tab stop.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "dialogs/dialog_template.h"

class QPushButton;
class QTabWidget;

// Results of DoModal and the ids of the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDHELP = 9;
constexpr int ID_APPLY_NOW = 0x3021;

// Sheet and page flags.
constexpr unsigned PSH_NOAPPLYNOW = 0x80;
constexpr unsigned PSH_HASHELP = 0x200;
constexpr unsigned PSP_HASHELP = 0x20;

class CDialog : public QDialog {
 public:
  CDialog(int templateId, QWidget* parent);

  // Lays the template out (once), runs OnInitDialog and the modal loop;
  // returns IDOK or IDCANCEL.
  int DoModal();
  QWidget* GetDlgItem(int id) const { return items_.Item(id); }
  // Ends the modal loop with that result.
  void EndDialog(int result) { done(result); }

 protected:
  // After the controls exist. Returning true puts the focus into the first
  // tab stop.
  virtual bool OnInitDialog() { return true; }
  // The OK button (id 1) and Enter on it; the default ends with IDOK.
  virtual void OnOK() { EndDialog(IDOK); }
  // The Cancel button (id 2), Esc and closing the window.
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // F1.
  virtual void OnHelp() {}
  // Makes a control of the dialog's own class, or null for the builder's.
  virtual QWidget* CreateControl(const DialogControl&, QWidget*) { return nullptr; }

  void reject() override { OnCancel(); }
  void accept() override { OnOK(); }

 private:
  bool Build();

  int templateId_;
  bool built_ = false;
  DialogItems items_;
};

class CPropertySheet;

class CPropertyPage : public QWidget {
 public:
  explicit CPropertyPage(int templateId);

  unsigned flags = 0;  // PSP_HASHELP

  // The page's controls exist from the first time it is shown.
  bool IsCreated() const { return created_; }
  QWidget* GetDlgItem(int id) const { return items_.Item(id); }
  QWidget* FirstTabStop() const { return items_.FirstTabStop(); }
  QWidget* LastTabStop() const { return items_.LastTabStop(); }
  QString Caption() const;
  QSize PageSize() const;

  // Notifications from the sheet.
  virtual bool OnSetActive() { return true; }
  // The page is left or OK was pressed while it shows; false keeps it.
  virtual bool OnKillActive() { return true; }
  // OK, for every page whose controls exist.
  virtual void OnOK() {}
  // Cancel, for every page whose controls exist.
  virtual void OnCancel() {}
  // The sheet's Help button, and F1 while the page shows.
  virtual void OnHelp() {}

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual QWidget* CreateControl(const DialogControl&, QWidget*) { return nullptr; }

 private:
  friend class CPropertySheet;
  // Lays the template out and runs OnInitDialog, the first time only.
  void Create();

  int templateId_;
  bool created_ = false;
  DialogItems items_;
};

class CPropertySheet : public QDialog {
 public:
  CPropertySheet(const QString& caption, QWidget* parent, int startPage = 0);
  ~CPropertySheet() override;

  unsigned flags = 0;  // PSH_HASHELP, PSH_NOAPPLYNOW

  // The page is not owned; it must outlive the sheet's modal loop. Either may
  // be destroyed first afterwards: the sheet hands back a page that is still
  // there and forgets one that is gone.
  void AddPage(CPropertyPage* page);
  int DoModal();

  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  int GetActiveIndex() const { return active_; }
  // Leaves the active page (which may refuse) and shows that one.
  bool SetActivePage(int index);
  // OK, Cancel, Apply or Help; null when the sheet has no such button.
  QPushButton* Button(int id) const;

 protected:
  void reject() override { PressCancel(); }
  void accept() override { PressOK(); }

 private:
  void Build();
  void PressOK();
  void PressCancel();
  void OnCurrentChanged(int index);
  void ShowPage(int index);
  void Step(int delta);

  QString caption_;
  int startPage_;
  std::vector<QPointer<CPropertyPage>> pages_;
  bool built_ = false;
  int active_ = -1;
  bool switching_ = false;
  QTabWidget* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* help_ = nullptr;
};
