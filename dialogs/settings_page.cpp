/*
 * Builds the Settings page from two tables joined by control id: the settings table ties a control
 * to a member of the working copies, and the dialog template supplies labels, spins and heights by
 * position. CreateControl makes the special widgets, and OnInitDialog then fills them in a fixed
 * order. From there a value travels back in one of two ways: a drop-down list writes it as soon as
 * the user picks, while edits and pickers wait for DoDataExchange, which OnKillActive runs.
 */
#include "dialogs/settings_page.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <iterator>
#include <vector>

#include "dialogs/color_picker.h"
#include "dialogs/font_name_combo.h"
#include "dialogs/help.h"
#include "dialogs/icon_combo.h"
#include "dialogs/qt_text.h"
#include "dialogs/settings_choices.h"
#include "dialogs/spin_button.h"
#include "extension/settings_fields.h"
#include "icons/icon_tables.h"

namespace {

// The field whose control has that id, or null.
const SettingsField* FieldOfControl(int id) {
  // Fields without a control are passed over, so whatever id they carry cannot match.
  for (const SettingsField& field : SettingsFields()) {
    if (field.control != SettingControl::kNone && field.controlId == id) return &field;
  }
  return nullptr;
}

// The fields with that kind of control, in the table's order.
std::vector<const SettingsField*> FieldsWith(SettingControl control) {
  std::vector<const SettingsField*> fields;
  for (const SettingsField& field : SettingsFields()) {
    if (field.control == control) fields.push_back(&field);
  }
  return fields;
}

// The edits and pickers in the order the exchange reads them; the first
// edit that holds no integer is the one reported.
const std::vector<const SettingsField*>& ExchangeOrder() {
  // Built on the first call and then kept. The pointers refer to the entries of SettingsFields(),
  // so that table must stay in place for as long as they are used.
  static const std::vector<const SettingsField*> order = [] {
    std::vector<const SettingsField*> fields;
    for (const SettingsField& field : SettingsFields()) {
      if (field.exchange > 0) fields.push_back(&field);
    }
    // std::sort does not keep the order of equal elements, so the exchange numbers have to differ
    // for the order to be definite.
    std::sort(fields.begin(), fields.end(), [](const SettingsField* a, const SettingsField* b) {
      return a->exchange < b->exchange;
    });
    return fields;
  }();
  return order;
}

// The template control with that id, and the one before it.
const DialogControl* TemplateControl(int id, int offset = 0) {
  const DialogTemplate* page = FindDialogTemplate(CSettingsPage::kTemplateId);
  if (page == nullptr) return nullptr;
  for (std::size_t i = 0; i < page->controls.size(); ++i) {
    if (page->controls[i].id != id) continue;
    // Signed arithmetic lets a step before the first control be refused: index 0 with offset -1
    // gives -1 and so null, where an unsigned index would wrap round.
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + offset;
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(page->controls.size())) return nullptr;
    return &page->controls[static_cast<std::size_t>(at)];
  }
  return nullptr;
}

// The id of the spin beside a field's edit: the control after it in the
// template, whose buddy it becomes; 0 without one.
int SpinId(const SettingsField& field) {
  const DialogControl* after = TemplateControl(field.controlId, 1);
  // The kind is checked because the next control in the template may just as well be the label of
  // the following field.
  return after != nullptr && after->kind == ControlKind::kUpDown ? after->id : 0;
}

// What the integer message calls an edit: its label, without the colon.
QString FieldName(int id) {
  const DialogControl* label = TemplateControl(id, -1);
  // The fallback is worded to fit the message: "Enter a whole number for this field."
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
  // An empty list has no row to measure, so the lists must be filled before this is called.
  if (control == nullptr || view == nullptr || combo->count() == 0) return;
  const int openHeight = DialogUnitsOf(combo->font()).Y(control->cy);
  // At least 1, because the row height is the divisor below.
  const int row = std::max(1, view->sizeHintForRow(0));
  // The division drops a partly visible row: 160 pixels open, a 24 pixel box and 20 pixel rows
  // give 136 / 20 = 6 entries. One entry remains even when the box alone uses up the height.
  combo->setMaxVisibleItems(std::max(1, (openHeight - combo->height()) / row));
}

}  // namespace

QWidget* CSettingsPage::CreateControl(const DialogControl& control, QWidget* parent) {
  // Spins are told by their template kind, since the settings table gives the id of the edit and
  // not that of the spin beside it.
  if (control.kind == ControlKind::kUpDown) return new CSpinButtonCtrl(parent, control.id);
  const SettingsField* field = FieldOfControl(control.id);
  if (field == nullptr) return nullptr;
  switch (field->control) {
    case SettingControl::kFontList:
      return new CFontNameCombo(parent, control.id);
    case SettingControl::kSizeList: {
      auto* sizes = new QComboBox(parent);
      sizes->setEditable(false);
      UseListPopup(sizes);
      return sizes;
    }
    case SettingControl::kIconList:
      return new CIconCombo(parent, control.id);
    case SettingControl::kPicker: {
      // The template's text names the picker for assistive tools; the picker
      // draws itself and never shows it.
      auto* picker = new CColorPicker(parent, control.id);
      picker->setAccessibleName(control.text);
      return picker;
    }
    case SettingControl::kEdit:
    case SettingControl::kNone:
      break;
  }
  // Null means that no special widget is made here. Plain edits take this way too, and Edit later
  // looks for them as QLineEdit.
  return nullptr;
}

// Null when the control is not a line edit, which callers have to expect.
QLineEdit* CSettingsPage::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

void CSettingsPage::BindSpins() {
  for (const SettingsField& field : SettingsFields()) {
    if (!field.spin) continue;
    // SpinId gives 0 when no spin follows the edit; the cast drops whatever is not a spin.
    if (auto* control = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(SpinId(field))))
      control->SetBuddy(Edit(field.controlId));
  }
}

// Member pointers from the table let one loop serve all the fields; values.*field->text reads as
// values.*(field->text). When an edit is refused, the fields before it in the order have already
// been written to the working copies, and those after it keep their old values.
bool CSettingsPage::DoDataExchange(bool saveAndValidate) {
  for (const SettingsField* field : ExchangeOrder()) {
    // Pickers come first because they are not line edits: Edit would give null and the field would
    // be skipped.
    if (field->control == SettingControl::kPicker) {
      CColorPicker::ExchangeColor(this, saveAndValidate, field->controlId, values.*field->color);
      continue;
    }
    QLineEdit* edit = Edit(field->controlId);
    if (edit == nullptr) continue;
    if (field->kind == FieldKind::kText) {
      if (saveAndValidate)
        values.*field->text = FromQString(edit->text());
      else
        edit->setText(ToQString(values.*field->text));
      continue;
    }
    if (!saveAndValidate) {
      edit->setText(QString::number(values.*field->integer));
      continue;
    }
    int value = 0;
    if (!ReadDecimalInteger(edit->text(), value)) {
      QMessageBox::warning(
          this, QStringLiteral("Lumora"),
          QStringLiteral("Enter a whole number for %1.").arg(FieldName(field->controlId)));
      // Done after the message box has closed. With the text selected, the next typing replaces
      // the refused entry.
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
      return false;
    }
    // The field's lower and upper limits are not consulted here; this file hands them only to the
    // spins. A typed 999 therefore reaches the working copy as 999.
    values.*field->integer = value;
  }
  return true;
}

void CSettingsPage::FillIconLists() {
  QStringList names;
  for (int i = 0; i < FontAwesomeIconCount(); ++i)
    names.push_back(QString::fromUtf16(fontAwesomeTable[i].name));
  for (const SettingsField* icon : FieldsWith(SettingControl::kIconList)) {
    auto* list = qobject_cast<CIconCombo*>(GetDlgItem(icon->controlId));
    if (list == nullptr) continue;
    // Repainting is held back while the several hundred names go in.
    list->setUpdatesEnabled(false);
    list->SetIconLibrary(u"Font Awesome");
    list->SetFontFolder(fontLibraryFolder);
    list->addItems(names);
    list->setUpdatesEnabled(true);
    // The index is found in names, not in the list, so it fits only while the list holds exactly
    // these entries in this order.
    list->setCurrentIndex(IconNameChoice(names, ToQString(values.*icon->text)));
    CString CPlayerSettings::*member = icon->text;
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex. A stored
    // name that is not in the list therefore shows the first entry and still stays as it was
    // stored.
    connect(list, &QComboBox::activated, this, [this, list, member](int index) {
      if (index >= 0) values.*member = FromQString(list->itemText(index));
    });
  }
}

// The order matters towards the end: filling the lists comes before the box heights, and the box
// heights before the number of visible entries, which is computed from both.
bool CSettingsPage::OnInitDialog() {
  BindSpins();
  DoDataExchange(false);

  // One field each has the font list and the size list.
  const SettingsField* fontName = FieldsWith(SettingControl::kFontList).front();
  // Calling front() on an empty vector is undefined, so the table must keep at least one field of
  // each of these two kinds.
  const SettingsField* fontSize = FieldsWith(SettingControl::kSizeList).front();
  if (auto* fonts = qobject_cast<QComboBox*>(GetDlgItem(fontName->controlId))) {
    QStringList entries;
    // No fonts are added here: the entries are copied out of the control, so the index chosen from
    // the copy is valid for the list itself.
    for (int i = 0; i < fonts->count(); ++i) entries.push_back(fonts->itemText(i));
    fonts->setCurrentIndex(FontNameChoice(entries, ToQString(values.*fontName->text)));
    connect(fonts, &QComboBox::activated, this, [this, fonts, fontName](int index) {
      if (index >= 0) values.*fontName->text = FromQString(fonts->itemText(index));
    });
  }

  auto* sizes = qobject_cast<QComboBox*>(GetDlgItem(fontSize->controlId));
  if (sizes != nullptr) {
    for (int size : kFontSizes) sizes->addItem(QString::number(size));
    // A size that is not offered gives -1 and leaves the list without a selection; 17 is such a
    // size.
    sizes->setCurrentIndex(FontSizeChoice(values.*fontSize->integer));
    connect(sizes, &QComboBox::activated, this, [this, sizes, fontSize](int index) {
      int value = 0;
      // The number is read back from the entry's own text, so it does not depend on the position
      // in kFontSizes.
      if (index >= 0 && ReadDecimalInteger(sizes->itemText(index), value))
        values.*fontSize->integer = value;
    });
  }

  for (const SettingsField& field : SettingsFields()) {
    if (!field.spin) continue;
    if (auto* control = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(SpinId(field))))
      control->SetRange(field.lower, field.upper);
  }

  FillIconLists();

  // All drop-down lists of the page equally tall: the icon lists take the
  // size list's selection field.
  const std::vector<const SettingsField*> icons = FieldsWith(SettingControl::kIconList);
  if (sizes != nullptr && SelectionFieldHeight(*sizes) > 0) {
    for (const SettingsField* icon : icons) {
      if (auto* list = qobject_cast<CIconCombo*>(GetDlgItem(icon->controlId)))
        list->SetBoxHeight(sizes->height());
    }
  }
  // Must follow SetBoxHeight, because FitListToTemplate subtracts the current height of the box.
  for (const SettingsField* field : {fontName, fontSize}) {
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(field->controlId)))
      FitListToTemplate(list);
  }
  for (const SettingsField* icon : icons) {
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(icon->controlId))) FitListToTemplate(list);
  }
  return true;
}

// False, from an edit without an integer, keeps the sheet open on this page.
bool CSettingsPage::OnKillActive() { return DoDataExchange(true); }

void CSettingsPage::OnHelp() { OpenHelpFile(this); }
