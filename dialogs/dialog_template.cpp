/*
 * Turns the text of a dialog resource into live widgets in two stages. FindDialogTemplate fetches
 * the resource bytes, has ParseDialogTemplate split and check them line by line, and keeps the
 * outcome for later calls. BuildDialog then walks the parsed controls in order, takes each widget
 * from the caller's factory or from MakeDefaultControl, and places it in pixels computed from the
 * dialog font's metrics. The order of the controls matters throughout: it decides the tab chain,
 * which control a label's mnemonic leads to, and the indices that the template and DialogItems
 * share.
 */
#include "dialogs/dialog_template.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/resources.h"

namespace {

// One row of a keyword table. Kinds and flags both travel as a 32-bit value so that a single
// LookUp serves both tables.
struct Named {
  const char* name;
  std::uint32_t value;
};

// A kind must be listed here to be usable in a template; ParseDialogTemplate casts the value found
// back to ControlKind.
constexpr Named kControlKinds[] = {
    {"STATIC", static_cast<std::uint32_t>(ControlKind::kStatic)},
    {"GROUPBOX", static_cast<std::uint32_t>(ControlKind::kGroupBox)},
    {"EDIT", static_cast<std::uint32_t>(ControlKind::kEdit)},
    {"PUSHBUTTON", static_cast<std::uint32_t>(ControlKind::kPushButton)},
    {"LISTVIEW", static_cast<std::uint32_t>(ControlKind::kListView)},
    {"COMBOBOX", static_cast<std::uint32_t>(ControlKind::kComboBox)},
    {"UPDOWN", static_cast<std::uint32_t>(ControlKind::kUpDown)},
};

// Being listed here only lets a flag into DialogControl::style. MakeDefaultControl acts on some of
// the flags, while a factory receives the control with its whole style.
constexpr Named kStyleFlags[] = {
    {"TABSTOP", kTabStop},
    {"BORDER", kBorder},
    {"VSCROLL", kVScroll},
    {"AUTOHSCROLL", kAutoHScroll},
    {"CENTERVERTICALLY", kCenterVertically},
    {"DEFAULT", kDefaultButton},
    {"REPORT", kReport},
    {"SHOWSELALWAYS", kShowSelAlways},
    {"NOSORTHEADER", kNoSortHeader},
    {"SINGLESEL", kSingleSel},
    {"DROPDOWNLIST", kDropDownList},
    {"SORT", kSort},
    {"OWNERDRAWVARIABLE", kOwnerDrawVariable},
    {"HASSTRINGS", kHasStrings},
    {"AUTOBUDDY", kAutoBuddy},
    {"SETBUDDYINT", kSetBuddyInt},
    {"ALIGNRIGHT", kAlignRight},
    {"ARROWKEYS", kArrowKeys},
    {"NOTHOUSANDS", kNoThousands},
};

// Finds a name by exact, case-sensitive comparison. The array reference lets the compiler deduce
// the table's length, so a new row needs no count changed. On a miss, value keeps what it held.
template <std::size_t N>
bool LookUp(const Named (&table)[N], const std::string& name, std::uint32_t& value) {
  for (const Named& entry : table) {
    if (name == entry.name) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

// The quoted mark keeps a text apart from a bare word of the same letters, so "EDIT" in quotes is
// not taken for a kind, nor "5" in quotes for a number.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line at white space; a double-quoted text is one token.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    // Counting the carriage return as white space lets files with CRLF line ends parse, since the
    // caller cuts lines at the line feed alone.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // The size test comes first, so a backslash that ends the line is refused without
          // reading past it.
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "a backslash in a text must escape \" or \\";
            return false;
          }
          c = line[i++];
        }
        token.text += c;
      }
      // A text cannot run on to the next line, because only one line is passed in.
      if (!closed) {
        error = "a text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        token.text += line[i++];
      }
    }
    // An empty quoted text still becomes a token, which is how a control without text keeps its
    // place among the fields. An unquoted token has at least one character.
    tokens.push_back(std::move(token));
  }
  return true;
}

// Accepts an optional minus sign and decimal digits, with nothing before or after. The limit of
// six characters, sign included, keeps the range within -99999 to 999999, so the sum below cannot
// overflow an int. On failure value is left alone.
bool ReadInt(const Token& token, int& value) {
  if (token.quoted || token.text.empty() || token.text.size() > 6) return false;
  std::size_t i = token.text[0] == '-' ? 1 : 0;
  // A minus sign on its own is not a number.
  if (i == token.text.size()) return false;
  int result = 0;
  for (; i < token.text.size(); ++i) {
    if (token.text[i] < '0' || token.text[i] > '9') return false;
    result = result * 10 + (token.text[i] - '0');
  }
  value = token.text[0] == '-' ? -result : result;
  return true;
}

// Dialog units to pixels, rounded to the nearest pixel as the platform's
// MulDiv rounds.
int Scale(int units, int base, int divisor) {
  // The product is widened before multiplying so that it cannot overflow. Half the divisor is then
  // added away from zero, because integer division truncates: 1 unit at base 6 and divisor 4 gives
  // (6 + 2) / 4 = 2, and -1 unit gives (-6 - 2) / 4 = -2.
  const long long product = static_cast<long long>(units) * base;
  const long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

// A label's text as shown when no control takes its mnemonic: "&&" is one
// ampersand and a single "&" disappears.
QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      // Both characters of a pair are consumed here, so "Fish && chips" becomes "Fish & chips". A
      // lone ampersand at the very end is dropped like any other single one.
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// Tells whether an ampersand marks a letter. Pairs are skipped as a unit, so "&&F" has no mnemonic
// but "&&&F" has one, and an ampersand at the end of the text marks nothing.
bool HasMnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

// Builds the stock widget for a control, as a child of parent. Position, focus policy and object
// name are left to BuildDialog, which treats these widgets and the factory's alike.
QWidget* MakeDefaultControl(const DialogControl& control, QWidget* parent) {
  switch (control.kind) {
    case ControlKind::kStatic: {
      auto* label = new QLabel(parent);
      // Plain text stops QLabel from guessing that a text containing markup is rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft |
                          (control.Has(kCenterVertically) ? Qt::AlignVCenter : Qt::AlignTop));
      // A QLabel interprets ampersands only when it has a buddy. A text with a mnemonic therefore
      // stays raw for the buddy that BuildDialog sets later, and other texts are resolved here.
      label->setText(HasMnemonic(control.text) ? control.text : WithoutMnemonic(control.text));
      return label;
    }
    case ControlKind::kGroupBox:
      return new QGroupBox(WithoutMnemonic(control.text), parent);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(control.text, parent);
      edit->setFrame(control.Has(kBorder));
      return edit;
    }
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(control.text, parent);
      if (control.Has(kDefaultButton)) button->setDefault(true);
      return button;
    }
    case ControlKind::kListView: {
      auto* list = new QTreeWidget(parent);
      list->setRootIsDecorated(false);
      list->setUniformRowHeights(true);
      list->setAllColumnsShowFocus(true);
      list->setSelectionMode(control.Has(kSingleSel) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
      // Column titles belong to the report style, so without that flag the header is hidden.
      list->setHeaderHidden(!control.Has(kReport));
      list->setSortingEnabled(false);
      if (control.Has(kNoSortHeader)) list->header()->setSectionsClickable(false);
      if (!control.Has(kBorder)) list->setFrameShape(QFrame::NoFrame);
      return list;
    }
    case ControlKind::kComboBox: {
      auto* combo = new QComboBox(parent);
      // Without DROPDOWNLIST the user can type into the field.
      combo->setEditable(!control.Has(kDropDownList));
      return combo;
    }
    case ControlKind::kUpDown:
      // Spins come from the page's factory; this keeps the id's place.
      return new QWidget(parent);
  }
  return new QWidget(parent);
}

}  // namespace

// Reads the header first and then one control per line, stopping at the first error. On failure
// out may hold the part read so far, so callers must go by the return value.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, std::string& error) {
  // Starting from a fresh template keeps controls of an earlier parse out of the duplicate check
  // below.
  out = DialogTemplate{};
  bool haveHeader = false;
  int lineNumber = 0;
  std::vector<Token> tokens;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a final line feed, end is npos: the line is then the whole rest, and the emptied
    // text ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    ++lineNumber;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    };
    std::string reason;
    if (!Tokenize(line, tokens, reason)) return fail(reason);
    // Indexing the first character is valid because an unquoted token is not empty. A quoted text
    // that begins with "#" does not start a comment.
    if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#')) continue;
    if (!haveHeader) {
      // The count is tested first because the later conditions index the tokens.
      if (tokens.size() != 7 || tokens[0].quoted || tokens[0].text != "DIALOG" ||
          !ReadInt(tokens[1], out.id) || !tokens[2].quoted || !ReadInt(tokens[3], out.cx) ||
          !ReadInt(tokens[4], out.cy) || !tokens[5].quoted || !ReadInt(tokens[6], out.pointSize)) {
        return fail("expected DIALOG ID \"Caption\" CX CY \"Font\" POINTS");
      }
      out.caption = QString::fromStdString(tokens[2].text);
      out.fontFace = QString::fromStdString(tokens[5].text);
      if (out.cx <= 0 || out.cy <= 0 || out.pointSize <= 0) return fail("sizes must be positive");
      haveHeader = true;
      continue;
    }
    DialogControl control;
    std::uint32_t kind = 0;
    if (tokens.size() < 7 || tokens[0].quoted || !LookUp(kControlKinds, tokens[0].text, kind)) {
      return fail("expected KIND ID \"Text\" X Y CX CY [FLAG]...");
    }
    control.kind = static_cast<ControlKind>(kind);
    if (!ReadInt(tokens[1], control.id) || !tokens[2].quoted || !ReadInt(tokens[3], control.x) ||
        !ReadInt(tokens[4], control.y) || !ReadInt(tokens[5], control.cx) ||
        !ReadInt(tokens[6], control.cy)) {
      return fail("expected KIND ID \"Text\" X Y CX CY [FLAG]...");
    }
    if (control.cx < 0 || control.cy < 0) return fail("sizes must not be negative");
    control.text = QString::fromStdString(tokens[2].text);
    for (std::size_t i = 7; i < tokens.size(); ++i) {
      std::uint32_t flag = 0;
      if (tokens[i].quoted || !LookUp(kStyleFlags, tokens[i].text, flag)) {
        return fail("unknown flag " + tokens[i].text);
      }
      control.style |= flag;
    }
    // Item lookup goes by id, so ids must be unique. The exception is -1, which means no id and
    // may repeat.
    if (control.id != -1) {
      for (const DialogControl& other : out.controls) {
        if (other.id == control.id) return fail("id " + std::to_string(control.id) + " twice");
      }
    }
    out.controls.push_back(std::move(control));
  }
  if (!haveHeader) {
    error = "no DIALOG line";
    return false;
  }
  return true;
}

// The returned pointer belongs to the cache and stays valid until the program exits, since entries
// are not removed or replaced.
const DialogTemplate* FindDialogTemplate(int id) {
  // Only the user-interface thread shows dialogs, so the cache needs no lock.
  static std::map<int, std::unique_ptr<DialogTemplate>> parsed;
  auto found = parsed.find(id);
  if (found != parsed.end()) return found->second.get();
  std::unique_ptr<DialogTemplate> result;
  const std::span<const std::uint8_t> bytes = FindModuleResource(id, RT_DIALOG_NAME);
  if (!bytes.empty()) {
    auto candidate = std::make_unique<DialogTemplate>();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The header must repeat the id the resource is stored under; a mismatch counts as a failed
    // parse.
    if (ParseDialogTemplate(text, *candidate, error) && candidate->id == id) {
      result = std::move(candidate);
    }
  }
  // A failure is stored as a null entry, so later calls for that id return null without reading
  // the resource again.
  return parsed.emplace(id, std::move(result)).first->second.get();
}

QFont DialogFont(const QString& face, int points) {
  QFont font(face);
  font.setPointSize(points);
  // QFont accepts the name of a face that is not installed and quietly substitutes another.
  // QFontInfo reports the family really used, which exposes the substitution.
  if (QFontInfo(font).family().compare(face, Qt::CaseInsensitive) == 0) return font;
  QFont fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  fallback.setStyleHint(QFont::SansSerif);
  fallback.setPointSize(points);
  return fallback;
}

// The divisors are the units per base: 4 across one average character width, 8 down one character
// height.
int DialogUnits::X(int units) const { return Scale(units, baseX, 4); }
int DialogUnits::Y(int units) const { return Scale(units, baseY, 8); }

DialogUnits DialogUnitsOf(const QFont& font) {
  // The platform's average width: the 52 letters' width over 26, halved and
  // rounded.
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits units;
  // An advance of 338 gives 13 per letter pair and (13 + 1) / 2 = 7, which is 6.5 rounded up. The
  // lower bound of 1 keeps a degenerate font from collapsing the whole layout to zero.
  units.baseX = std::max(1, (width / 26 + 1) / 2);
  units.baseY = std::max(1, metrics.height());
  return units;
}

QWidget* DialogItems::Item(int id) const {
  for (const auto& [controlId, widget] : controls) {
    // Controls without an id all carry -1, so asking for -1 finds nothing instead of the first of
    // them.
    if (controlId == id && id != -1) return widget;
  }
  return nullptr;
}

QWidget* DialogItems::FirstTabStop() const {
  for (const auto& entry : controls) {
    QWidget* widget = entry.second;
    // BuildDialog gives the TabFocus bit to tab stops and withholds it from the others. The
    // enabled state is read at call time, so the answer can change while the dialog lives.
    if (widget->focusPolicy() & Qt::TabFocus && widget->isEnabled()) return widget;
  }
  return nullptr;
}

QWidget* DialogItems::LastTabStop() const {
  for (auto entry = controls.rbegin(); entry != controls.rend(); ++entry) {
    QWidget* widget = entry->second;
    if (widget->focusPolicy() & Qt::TabFocus && widget->isEnabled()) return widget;
  }
  return nullptr;
}

// Uses the same font and rounding as BuildDialog, so the size agrees with the built dialog without
// making a widget.
QSize DialogPixelSize(const DialogTemplate& dialogTemplate) {
  const DialogUnits units =
      DialogUnitsOf(DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize));
  return QSize(units.X(dialogTemplate.cx), units.Y(dialogTemplate.cy));
}

DialogItems BuildDialog(QWidget* dialog, const DialogTemplate& dialogTemplate,
                        const ControlFactory& factory) {
  const QFont font = DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
  // The font is set before any child exists, so children inherit it and their size hints are
  // measured with it.
  dialog->setFont(font);
  const DialogUnits units = DialogUnitsOf(font);
  DialogItems items;
  std::vector<std::pair<QLabel*, std::size_t>> mnemonicLabels;
  QWidget* previousTabStop = nullptr;
  for (const DialogControl& control : dialogTemplate.controls) {
    QWidget* widget = factory ? factory(control, dialog) : nullptr;
    if (!widget) widget = MakeDefaultControl(control, dialog);
    // A factory may return a widget made under another parent. It has to join the dialog before it
    // is placed, because geometry is relative to the parent and setTabOrder needs both widgets in
    // one window.
    if (widget->parentWidget() != dialog) widget->setParent(dialog);
    // The object name makes a control findable by its template id through findChild.
    if (control.id != -1) widget->setObjectName(QString::number(control.id));
    QRect rect = units.Rect(control.x, control.y, control.cx, control.cy);
    if (control.kind == ControlKind::kComboBox) rect.setHeight(widget->sizeHint().height());
    widget->setGeometry(rect);
    if (control.Has(kTabStop)) {
      widget->setFocusPolicy(Qt::StrongFocus);
      // The chain is set explicitly, so it follows the template even when a factory created its
      // widgets in a different order.
      if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
      previousTabStop = widget;
    } else if (widget->focusPolicy() != Qt::NoFocus) {
      // Some widgets accept Tab by default. Without the flag they drop to click focus, while a
      // widget that takes no focus at all is left as it is.
      widget->setFocusPolicy(Qt::ClickFocus);
    }
    if (control.kind == ControlKind::kStatic && HasMnemonic(control.text)) {
      // A factory may have supplied something other than a QLabel for a static control; that gets
      // no buddy.
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        // The size before the append is the index this label is about to get.
        mnemonicLabels.emplace_back(label, items.controls.size());
      }
    }
    items.controls.emplace_back(control.id, widget);
    // A child added to a dialog that is already visible stays hidden until it is shown, and so
    // does one whose parent was changed above.
    widget->show();
  }
  // Buddies need a second pass because the control a label points to comes later in the template
  // and did not exist when the label was made. Each control added exactly one item, so index i
  // means the same control in both lists.
  for (const auto& [label, index] : mnemonicLabels) {
    for (std::size_t i = index + 1; i < items.controls.size(); ++i) {
      if (dialogTemplate.controls[i].Has(kTabStop)) {
        label->setBuddy(items.controls[i].second);
        break;
      }
    }
  }
  dialog->setFixedSize(units.X(dialogTemplate.cx), units.Y(dialogTemplate.cy));
  return items;
}
