#include "dialogs/dialog_classes.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A shortcut for the keys anywhere in the window.
template <typename Action>
void AddShortcut(QWidget* window, QKeyCombination keys, Action action) {
  auto* shortcut = new QShortcut(QKeySequence(keys), window);
  shortcut->setContext(Qt::WindowShortcut);
  // The window is both the shortcut's parent and the connection's context, so neither outlives it
  // and the action may capture the window's this pointer.
  QObject::connect(shortcut, &QShortcut::activated, window, action);
}

// A sheet's buttons and margins, in dialog units of its font.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kMargin = 7;

}  // namespace

// Nothing is laid out here: a virtual call from a constructor would not reach a derived class's
// CreateControl.
CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {}

// When the template is not found, built_ stays false, so a later call looks it up again.
bool CDialog::Build() {
  if (built_) return true;
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId_);
  if (!dialogTemplate) return false;
  built_ = true;
  setWindowTitle(dialogTemplate->caption);
  items_ = BuildDialog(this, *dialogTemplate, [this](const DialogControl& control, QWidget* p) {
    return CreateControl(control, p);
  });
  if (auto* ok = qobject_cast<QPushButton*>(GetDlgItem(IDOK))) {
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  }
  if (auto* cancel = qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL))) {
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  }
  // Enter on a focused push button presses that button; Ctrl+Enter always
  // presses OK, as in a sheet.
  auto pressOk = [this] {
    // click() does nothing on a disabled button, so Ctrl+Enter cannot get past an OK that is
    // greyed out.
    if (auto* ok = qobject_cast<QPushButton*>(GetDlgItem(IDOK))) ok->click();
  };
  AddShortcut(this, Qt::CTRL | Qt::Key_Return, pressOk);
  AddShortcut(this, Qt::CTRL | Qt::Key_Enter, pressOk);
  AddShortcut(this, QKeyCombination(Qt::Key_F1), [this] { OnHelp(); });
  return true;
}

// The controls are built once, but OnInitDialog runs at each call and meets whatever the controls
// held after the previous run. Without a template the dialog never opens and the answer is
// IDCANCEL.
int CDialog::DoModal() {
  if (!Build()) return IDCANCEL;
  if (OnInitDialog()) {
    if (QWidget* first = items_.FirstTabStop()) first->setFocus(Qt::OtherFocusReason);
  }
  setResult(IDCANCEL);
  const int result = exec();
  // The window beneath takes the keyboard back, also where no window
  // manager hands it over.
  if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
  // Any other value given to EndDialog, say 5, also counts as Cancel.
  return result == IDOK ? IDOK : IDCANCEL;
}

CPropertyPage::CPropertyPage(int templateId) : templateId_(templateId) {}

QString CPropertyPage::Caption() const {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId_);
  return dialogTemplate ? dialogTemplate->caption : QString();
}

QSize CPropertyPage::PageSize() const {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId_);
  // The default QSize is invalid, which tells the sheet's Build not to fix the page's size.
  return dialogTemplate ? DialogPixelSize(*dialogTemplate) : QSize();
}

void CPropertyPage::Create() {
  if (created_) return;
  // Set before the controls are made, so a nested call returns at once instead of building them
  // twice.
  created_ = true;
  if (const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId_)) {
    items_ = BuildDialog(this, *dialogTemplate, [this](const DialogControl& control, QWidget* p) {
      return CreateControl(control, p);
    });
  }
  OnInitDialog();
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int startPage)
    : QDialog(parent), caption_(caption), startPage_(startPage) {}

CPropertySheet::~CPropertySheet() {
  // The pages belong to whoever added them, not to the tab widget; a page
  // destroyed before the sheet has already left it.
  for (CPropertyPage* page : pages_) {
    // This body runs before the base destructor deletes child widgets, so a page detached here
    // escapes that deletion.
    if (page && page->parent()) page->setParent(nullptr);
  }
}

// Pages must be added before the first DoModal: Build makes the tabs once, and a tab's index has
// to equal the page's index in pages_.
void CPropertySheet::AddPage(CPropertyPage* page) { pages_.push_back(page); }

// The button pointers are null until Build has run, so before the first DoModal the result is null
// for each id.
QPushButton* CPropertySheet::Button(int id) const {
  switch (id) {
    case IDOK:
      return ok_;
    case IDCANCEL:
      return cancel_;
    case ID_APPLY_NOW:
      return apply_;
    case IDHELP:
      return help_;
    default:
      return nullptr;
  }
}

// The first page's template sets the font, and thereby the dialog units, for the whole sheet. The
// sheet's flags are read here, so they must be set before the first DoModal.
void CPropertySheet::Build() {
  if (built_) return;
  built_ = true;
  setWindowTitle(caption_);
  const DialogTemplate* first =
      pages_.empty() ? nullptr : FindDialogTemplate(pages_[0]->templateId_);
  const QFont font = first ? DialogFont(first->fontFace, first->pointSize) : DialogFont("", 8);
  setFont(font);
  const DialogUnits units = DialogUnitsOf(font);

  tabs_ = new QTabWidget(this);
  for (CPropertyPage* page : pages_) {
    const QSize size = page->PageSize();
    if (size.isValid()) page->setFixedSize(size);
    tabs_->addTab(page, page->Caption());
  }
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(units.X(kButtonGap));
  buttons->addStretch(1);
  auto addButton = [&](const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setFixedSize(units.X(kButtonWidth), units.Y(kButtonHeight));
    buttons->addWidget(button);
    return button;
  };
  ok_ = addButton(tr("OK"));
  ok_->setDefault(true);
  cancel_ = addButton(tr("Cancel"));
  if (!(flags & PSH_NOAPPLYNOW)) {
    apply_ = addButton(tr("&Apply"));
    apply_->setEnabled(false);  // nothing to apply until a page says so
  }
  if (flags & PSH_HASHELP) help_ = addButton(tr("Help"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(units.X(kMargin), units.Y(kMargin), units.X(kMargin),
                             units.Y(kMargin));
  layout->setSpacing(units.Y(kMargin));
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok_, &QPushButton::clicked, this, [this] { PressOK(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });
  if (help_) {
    connect(help_, &QPushButton::clicked, this, [this] {
      if (active_ >= 0) pages_[static_cast<std::size_t>(active_)]->OnHelp();
    });
  }
  // Connected only after the tabs exist: the first addTab makes tab 0 current, and handling that
  // signal would create and show page 0 even when the sheet starts on another page.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });

  auto shortcut = [this](QKeyCombination keys, auto action) { AddShortcut(this, keys, action); };
  // Enter on a focused push button presses that button; Ctrl+Enter always
  // presses OK.
  shortcut(Qt::CTRL | Qt::Key_Return, [this] { ok_->click(); });
  shortcut(Qt::CTRL | Qt::Key_Enter, [this] { ok_->click(); });
  shortcut(Qt::CTRL | Qt::Key_Tab, [this] { Step(1); });
  shortcut(Qt::CTRL | Qt::Key_PageDown, [this] { Step(1); });
  // Shift+Tab normally reaches Qt as Backtab, so both spellings are bound.
  shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, [this] { Step(-1); });
  shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, [this] { Step(-1); });
  shortcut(Qt::CTRL | Qt::Key_PageUp, [this] { Step(-1); });
  // F1 is the Help button, on the pages that have Help.
  shortcut(QKeyCombination(Qt::Key_F1), [this] {
    if (help_ && help_->isEnabled()) help_->click();
  });
}

int CPropertySheet::DoModal() {
  if (pages_.empty()) return IDCANCEL;
  Build();
  int start = startPage_;
  // With three pages, a start page of 3 or -1 opens page 0.
  if (start < 0 || start >= GetPageCount()) start = 0;
  ShowPage(start);
  setResult(IDCANCEL);
  const int result = exec();
  return result == IDOK ? IDOK : IDCANCEL;
}

// Expects a valid index and does not ask the outgoing page, which is the caller's job. Create
// comes first because the tab stops used below exist only once the controls do.
void CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
  page->Create();
  // setCurrentIndex emits currentChanged before it returns, while active_ still names the old
  // page. Without the flag, OnCurrentChanged would ask that page again and show the new one twice.
  switching_ = true;
  tabs_->setCurrentIndex(index);
  switching_ = false;
  active_ = index;
  // Tab runs through the page, then the sheet's buttons, then the tab strip,
  // and from there round to the page again.
  QWidget* previous = page->LastTabStop();
  for (QWidget* next :
       {static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(apply_),
        static_cast<QWidget*>(help_), static_cast<QWidget*>(tabs_->tabBar())}) {
    // A button the sheet lacks is skipped and the chain closes over it: without Apply and Help,
    // Cancel leads straight to the tab strip.
    if (!next) continue;
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  }
  // active_ is already updated, so a page that calls GetActiveIndex here finds itself.
  page->OnSetActive();
  if (help_) help_->setEnabled((page->flags & PSP_HASHELP) != 0);
  // The tab strip keeps the focus while the user walks it with the arrows.
  if (!tabs_->tabBar()->hasFocus()) {
    if (QWidget* first = page->FirstTabStop()) first->setFocus(Qt::TabFocusReason);
  }
}

bool CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return false;
  if (index == active_) return true;
  if (active_ >= 0 && !pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return false;
  ShowPage(index);
  return true;
}

void CPropertySheet::OnCurrentChanged(int index) {
  if (switching_ || index == active_ || index < 0) return;
  if (active_ >= 0) {
    // The tab widget has already brought the clicked page forward: the
    // page being left goes back in front before it is asked, so that a
    // message it shows stands over it, and stays there if it refuses.
    switching_ = true;
    tabs_->setCurrentIndex(active_);
    switching_ = false;
    if (!pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return;
  }
  ShowPage(index);
}

void CPropertySheet::Step(int delta) {
  const int count = GetPageCount();
  if (count < 2 || active_ < 0) return;
  // ShowPage leaves the focus alone while the tab strip has it; clearing it lets the new page's
  // first tab stop take over.
  tabs_->tabBar()->clearFocus();
  // Adding count keeps the index from going negative, as % keeps the sign in C++: of three pages,
  // stepping back from 0 gives (-1 + 3) % 3 = 2, and forward from 2 gives 0.
  SetActivePage(((active_ + delta) % count + count) % count);
}

// Only the active page is asked, as the others were asked when they were left. Pages never shown
// have no controls to read and get no OnOK.
void CPropertySheet::PressOK() {
  if (active_ >= 0 && !pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return;
  for (CPropertyPage* page : pages_) {
    if (page->IsCreated()) page->OnOK();
  }
  // done() is called directly because accept() is overridden to come back here.
  done(IDOK);
}

void CPropertySheet::PressCancel() {
  for (CPropertyPage* page : pages_) {
    if (page->IsCreated()) page->OnCancel();
  }
  done(IDCANCEL);
}
