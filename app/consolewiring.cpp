/*
 * Wires the transparent-transmission and control-mode tabs to the session. The send buttons are
 * bound through SendingControls::bind with the action each runs, while the clear-counters button
 * and the CRC check box connect directly.
 */
#include "app/consolewiring.h"

#include "app/choicecombo.h"
#include "app/controltab.h"
#include "app/mainwindow.h"
#include "app/sendingcontrols.h"
#include "app/transparenttab.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

ConsoleWiring::ConsoleWiring(MainWindow &window, QObject *parent) : QObject(parent), window_(window)
{
    TransparentTab &transparent = *window.TabSheet2;
    ControlTab &control = *window.TabSheet3;
    Session &session = window.session();
    SendingControls &sending = window.sending();

    sending.bind(transparent.Button8, [this] { Button8Click(); });
    connect(transparent.CheckBox8, &QCheckBox::clicked, this, &ConsoleWiring::CheckBox8Click);
    connect(transparent.Button7, &QPushButton::clicked, this, [&session] { session.ClearCounters(); });

    DeviceActions &device = session.device();
    sending.bind(control.Button9, [&device] { device.ReadStatus(); });
    // The chosen state index is read when the button is pressed, not when the binding is made.
    sending.bind(control.Button10, [&device, &control] { device.SetStatus(control.chosenItem()); });
    sending.bind(control.Button6, [&device] { device.ReadSignal(); });
    sending.bind(control.Button19, [&device] { device.ReadClock(); });
    sending.bind(control.Button20, [&device] { device.SetClock(); });
    sending.bind(control.Button14, [&device] { device.ReadVersion(); });
}

void ConsoleWiring::Button8Click()
{
    TransparentTab &tab = *window_.TabSheet2;
    // The tab's hex choice decides whether the text goes as hex or as text, and ComboBox2's
    // current text goes with it.
    const InputMode mode = tab.hexMode() ? InputMode::Hex : InputMode::Text;
    const SendOutcome outcome =
        window_.session().SendTransparent(tab.Memo3->toPlainText(), mode, tab.ComboBox2->currentText());
    // Only a sent message is cleared; any other outcome leaves the text in place for correction.
    if (outcome == SendOutcome::Sent)
        tab.Memo3->clear();
}

void ConsoleWiring::CheckBox8Click()
{
    TransparentTab &tab = *window_.TabSheet2;
    tab.Memo3->setPlainText(AppendModbusCrc(tab.Memo3->toPlainText()));
}
