#pragma once

#include <QWidget>

class ChoiceCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// The second tab, "透明传输测试": input, hex mode, CRC, repeat count, the dialogue display
// and the byte counters. Only widgets and their local behaviour (the hex key filter and the
// input group's caption); the window wires the buttons to the core.
class TransparentTab : public QWidget
{
    Q_OBJECT
public:
    explicit TransparentTab(QWidget *parent = nullptr);

    bool hexMode() const;
    void setCounterText(const QString &text);
    QString counterText() const;

    QGroupBox *GroupBox1;
    QPlainTextEdit *Memo3;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox8;
    ChoiceCombo *ComboBox2;
    QPushButton *Button8;
    QPushButton *Button7;
    QGroupBox *GroupBox3;
    QPlainTextEdit *Memo2;
    QStatusBar *StatusBar2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *counterPanel_;
    void CheckBox2Click();
};
