#include "app/consolewiring.h"

#include "app/actionrunner.h"
#include "app/appsession.h"
#include "app/choicecombo.h"
#include "app/controltab.h"
#include "app/transparenttab.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

ConsoleWiring::ConsoleWiring(TransparentTab &transparent, ControlTab &control, AppSession &session,
                             ActionRunner &runner, QObject *parent)
    : QObject(parent), transparentTab_(transparent), controlTab_(control), session_(session), runner_(runner)
{
    connect(transparent.Button8, &QPushButton::clicked, this, &ConsoleWiring::Button8Click);
    connect(transparent.CheckBox8, &QCheckBox::clicked, this, &ConsoleWiring::CheckBox8Click);
    connect(transparent.Button7, &QPushButton::clicked, this,
            [this] { session_.transparent.ClearCounters(); });

    ControlConsole &console = session_.control;
    const auto guarded = [this](auto handler) { return [this, handler] { runner_.run(handler); }; };
    connect(control.Button9, &QPushButton::clicked, this, guarded([&console] { console.Button9Click(); }));
    connect(control.Button10, &QPushButton::clicked, this,
            guarded([this, &console] { console.Button10Click(controlTab_.chosenItem()); }));
    connect(control.Button6, &QPushButton::clicked, this, guarded([&console] { console.Button6Click(); }));
    connect(control.Button19, &QPushButton::clicked, this, guarded([&console] { console.Button19Click(); }));
    connect(control.Button20, &QPushButton::clicked, this, guarded([&console] { console.Button20Click(); }));
    connect(control.Button14, &QPushButton::clicked, this, guarded([&console] { console.Button14Click(); }));
}

void ConsoleWiring::Button8Click()
{
    runner_.run([this] {
        const InputMode mode = transparentTab_.hexMode() ? InputMode::Hex : InputMode::Text;
        const SendOutcome outcome = session_.transparent.Send(transparentTab_.Memo3->toPlainText(), mode,
                                                              transparentTab_.ComboBox2->currentText());
        if (outcome == SendOutcome::Sent)
            transparentTab_.Memo3->clear();
    });
}

void ConsoleWiring::CheckBox8Click()
{
    transparentTab_.Memo3->setPlainText(AppendModbusCrc(transparentTab_.Memo3->toPlainText()));
}
