#include "dialogs/settings_page.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <iterator>

#include "dialogs/color_picker.h"
#include "dialogs/font_name_combo.h"
#include "dialogs/help.h"
#include "dialogs/icon_combo.h"
#include "dialogs/qt_text.h"
#include "dialogs/settings_choices.h"
#include "dialogs/spin_button.h"
#include "icons/icon_tables.h"

namespace {

using P = CSettingsPage;

// The integer edits, in the order the exchange reads them; the first that
// holds no integer is the one reported.
constexpr struct {
  int id;
  int P::*member;
} kIntegers[] = {
    {P::kBorderRadius, &P::borderRadius},
    {P::kGlassOpacity, &P::glassOpacity},
    {P::kDockPadding, &P::dockPadding},
    {P::kIconSize, &P::iconSize},
    {P::kGlassBlur, &P::glassBlur},
    {P::kGlassSaturation, &P::glassSaturation},
    {P::kMobileBreakpoint, &P::mobileBreakpoint},
};

constexpr struct {
  int id;
  CString P::*member;
} kTexts[] = {
    {P::kQueueTitle, &P::queueTitle},          {P::kNowPlaying, &P::nowPlayingLabel},
    {P::kAllFilter, &P::allFilterLabel},       {P::kEmptyState, &P::emptyStateLabel},
    {P::kShowPlaylist, &P::showPlaylistLabel}, {P::kHidePlaylist, &P::hidePlaylistLabel},
    {P::kShuffleLabel, &P::shuffleLabel},      {P::kLoopLabel, &P::loopLabel},
};

constexpr struct {
  int id;
  COLORREF P::*member;
} kColors[] = {
    {P::kShellColor, &P::shellColor},   {P::kGlassColor, &P::glassColor},
    {P::kTextColor, &P::textColor},     {P::kMutedColor, &P::mutedColor},
    {P::kAccentColor, &P::accentColor}, {P::kAccent2Color, &P::accent2Color},
};

// The icon lists in the order they are filled.
constexpr struct {
  int id;
  CString P::*member;
} kIcons[] = {
    {P::kPlayIcon, &P::playIcon},       {P::kPauseIcon, &P::pauseIcon},
    {P::kPrevIcon, &P::prevIcon},       {P::kNextIcon, &P::nextIcon},
    {P::kShuffleIcon, &P::shuffleIcon}, {P::kLoopIcon, &P::loopIcon},
    {P::kVolumeIcon, &P::volumeIcon},   {P::kMuteIcon, &P::muteIcon},
};

// Each spin's range; its buddy is the control before it in the template.
constexpr struct {
  int id;
  int lower;
  int upper;
} kSpins[] = {
    {9004, 0, 999}, {9006, 0, 999},  {9014, 0, 255},     {10005, 28, 72},
    {10007, 0, 80}, {10009, 0, 300}, {10011, 320, 1600},
};

bool IsIconList(int id) {
  for (const auto& icon : kIcons) {
    if (icon.id == id) return true;
  }
  return false;
}

bool IsColorPicker(int id) {
  for (const auto& color : kColors) {
    if (color.id == id) return true;
  }
  return false;
}

// The template control with that id, and the one before it.
const DialogControl* TemplateControl(int id, int offset = 0) {
  const DialogTemplate* page = FindDialogTemplate(CSettingsPage::kTemplateId);
  if (page == nullptr) return nullptr;
  for (std::size_t i = 0; i < page->controls.size(); ++i) {
    if (page->controls[i].id != id) continue;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + offset;
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(page->controls.size())) return nullptr;
    return &page->controls[static_cast<std::size_t>(at)];
  }
  return nullptr;
}

// What the integer message calls an edit: its label, without the colon.
QString FieldName(int id) {
  const DialogControl* label = TemplateControl(id, -1);
  if (label == nullptr || label->kind != ControlKind::kStatic) return QStringLiteral("this field");
  QString name = label->text;
  if (name.endsWith(u':')) name.chop(1);
  return name;
}

// The height of a drop-down list's selection field.
int SelectionFieldHeight(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.rect = QRect(QPoint(0, 0), combo.size());
  return combo.style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
      .height();
}

// A drop-down list's template height is that of the box with its list open:
// the list shows as many whole entries as fit below the box.
void FitListToTemplate(QComboBox* combo) {
  const DialogControl* control = TemplateControl(combo->objectName().toInt());
  QAbstractItemView* view = combo->view();
  if (control == nullptr || view == nullptr || combo->count() == 0) return;
  const int openHeight = DialogUnitsOf(combo->font()).Y(control->cy);
  const int row = std::max(1, view->sizeHintForRow(0));
  combo->setMaxVisibleItems(std::max(1, (openHeight - combo->height()) / row));
}

}  // namespace

QWidget* CSettingsPage::CreateControl(const DialogControl& control, QWidget* parent) {
  if (control.kind == ControlKind::kUpDown) return new CSpinButtonCtrl(parent, control.id);
  if (control.id == kFontName) return new CFontNameCombo(parent, control.id);
  if (control.id == kFontSize) {
    auto* sizes = new QComboBox(parent);
    sizes->setEditable(false);
    UseListPopup(sizes);
    return sizes;
  }
  if (IsIconList(control.id)) return new CIconCombo(parent, control.id);
  if (IsColorPicker(control.id)) {
    // The template's text names the picker for assistive tools; the picker
    // draws itself and never shows it.
    auto* picker = new CColorPicker(parent, control.id);
    picker->setAccessibleName(control.text);
    return picker;
  }
  return nullptr;
}

QLineEdit* CSettingsPage::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

void CSettingsPage::BindSpins() {
  for (const auto& spin : kSpins) {
    auto* control = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(spin.id));
    const DialogControl* before = TemplateControl(spin.id, -1);
    if (control == nullptr || before == nullptr) continue;
    control->SetBuddy(Edit(before->id));
  }
}

bool CSettingsPage::DoDataExchange(bool saveAndValidate) {
  for (const auto& integer : kIntegers) {
    QLineEdit* edit = Edit(integer.id);
    if (edit == nullptr) continue;
    if (!saveAndValidate) {
      edit->setText(QString::number(this->*integer.member));
      continue;
    }
    int value = 0;
    if (!ReadDecimalInteger(edit->text(), value)) {
      QMessageBox::warning(
          this, QStringLiteral("Lumora"),
          QStringLiteral("Enter a whole number for %1.").arg(FieldName(integer.id)));
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
      return false;
    }
    this->*integer.member = value;
  }
  for (const auto& text : kTexts) {
    QLineEdit* edit = Edit(text.id);
    if (edit == nullptr) continue;
    if (saveAndValidate)
      this->*text.member = FromQString(edit->text());
    else
      edit->setText(ToQString(this->*text.member));
  }
  for (const auto& color : kColors) {
    CColorPicker::ExchangeColor(this, saveAndValidate, color.id, this->*color.member);
  }
  return true;
}

void CSettingsPage::FillIconLists() {
  QStringList names;
  for (int i = 0; i < FontAwesomeIconCount(); ++i)
    names.push_back(QString::fromUtf16(fontAwesomeTable[i].name));
  for (const auto& icon : kIcons) {
    auto* list = qobject_cast<CIconCombo*>(GetDlgItem(icon.id));
    if (list == nullptr) continue;
    list->setUpdatesEnabled(false);
    list->SetIconLibrary(u"Font Awesome");
    list->SetFontFolder(fontLibraryFolder);
    list->addItems(names);
    list->setUpdatesEnabled(true);
    list->setCurrentIndex(IconNameChoice(names, ToQString(this->*icon.member)));
    CString P::*member = icon.member;
    connect(list, &QComboBox::activated, this, [this, list, member](int index) {
      if (index >= 0) this->*member = FromQString(list->itemText(index));
    });
  }
}

bool CSettingsPage::OnInitDialog() {
  BindSpins();
  DoDataExchange(false);

  if (auto* fonts = qobject_cast<QComboBox*>(GetDlgItem(kFontName))) {
    QStringList entries;
    for (int i = 0; i < fonts->count(); ++i) entries.push_back(fonts->itemText(i));
    fonts->setCurrentIndex(FontNameChoice(entries, ToQString(fontName)));
    connect(fonts, &QComboBox::activated, this, [this, fonts](int index) {
      if (index >= 0) fontName = FromQString(fonts->itemText(index));
    });
  }

  auto* sizes = qobject_cast<QComboBox*>(GetDlgItem(kFontSize));
  if (sizes != nullptr) {
    for (int size : kFontSizes) sizes->addItem(QString::number(size));
    sizes->setCurrentIndex(FontSizeChoice(fontSize));
    connect(sizes, &QComboBox::activated, this, [this, sizes](int index) {
      int value = 0;
      if (index >= 0 && ReadDecimalInteger(sizes->itemText(index), value)) fontSize = value;
    });
  }

  for (const auto& spin : kSpins) {
    if (auto* control = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(spin.id)))
      control->SetRange(spin.lower, spin.upper);
  }

  FillIconLists();

  // All drop-down lists of the page equally tall: the icon lists take the
  // size list's selection field.
  if (sizes != nullptr && SelectionFieldHeight(*sizes) > 0) {
    for (const auto& icon : kIcons) {
      if (auto* list = qobject_cast<CIconCombo*>(GetDlgItem(icon.id)))
        list->SetBoxHeight(sizes->height());
    }
  }
  for (int id : {kFontName, kFontSize}) {
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(id))) FitListToTemplate(list);
  }
  for (const auto& icon : kIcons) {
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(icon.id))) FitListToTemplate(list);
  }
  return true;
}

bool CSettingsPage::OnKillActive() { return DoDataExchange(true); }

void CSettingsPage::OnHelp() { OpenHelpFile(); }
