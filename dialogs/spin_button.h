// CSpinButtonCtrl: the up and down arrows that step a number in the edit
// before them (the buddy). The spin sits at the buddy's right edge, the
// buddy giving up that width; each step reads the buddy's text, moves by
// one within the range and writes the position back as plain decimal text
// (no thousands separators). The Up and Down keys in the buddy step too.
//
// The spin keeps the numbers in range only as far as its arrows go: a
// number typed into the buddy stays as typed until the next step, which
// starts from it brought into range.
#pragma once

#include <QTimer>
#include <QWidget>

class QLineEdit;

class CSpinButtonCtrl : public QWidget {
  Q_OBJECT

 public:
  CSpinButtonCtrl(QWidget* parent, int controlId);

  int GetDlgCtrlID() const { return controlId_; }

  // Takes the edit as buddy and moves to its right edge.
  void SetBuddy(QLineEdit* buddy);
  QLineEdit* GetBuddy() const { return buddy_; }

  void SetRange(int lower, int upper);
  int GetLower() const { return lower_; }
  int GetUpper() const { return upper_; }
  // The buddy's number when its text reads as one, else the last position.
  int GetPos() const;
  // Moves to the position brought into range and writes it into the buddy.
  void SetPos(int pos);
  // One step up (+1) or down (-1).
  void Step(int delta);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect UpRect() const;
  QRect DownRect() const;

  int controlId_;
  QLineEdit* buddy_ = nullptr;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  int pressed_ = 0;  // +1 while the up arrow is held, -1 the down arrow
  QTimer repeat_;
};
