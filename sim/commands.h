#pragma once

#include "sim/simdevice.h"

// Every command the simulated device knows, keyed by its command word. Words given by the
// script take precedence over fixed ones when they coincide.
std::map<quint16, SimCommand> CommandTable(const CommandWords &words);

// Any other word below 0x7000 sets the parameter with that id.
extern const SimCommand WriteParamCommand;
bool IsParamWord(quint16 word);

// Acknowledgement replies.
QByteArray AckReply(const SimFrame &frame, quint16 word = 0x00F0);
QByteArray ShortAckReply(quint16 word = 0x00F0);
