#include "sim/faults.h"

#include <QStringList>

bool ApplyFault(Faults &faults, const QString &words, QString *error)
{
    const QStringList parts = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = parts.value(0).toLower();
    if (parts.size() == 1) {
        if (name == "none") {
            faults = Faults{};
            return true;
        }
        bool *flag = name == "silent"       ? &faults.silent
                     : name == "refuse"     ? &faults.refuse
                     : name == "badsum"     ? &faults.badSum
                     : name == "stray"      ? &faults.stray
                     : name == "split"      ? &faults.split
                     : name == "echo"       ? &faults.echo
                     : name == "wrong-word" ? &faults.wrongWord
                                            : nullptr;
        if (flag) {
            *flag = true;
            return true;
        }
    }
    if (name == "ack-after" && parts.size() == 2) {
        bool ok = false;
        const int attempt = parts[1].toInt(&ok);
        if (ok && attempt >= 0) {
            faults.ackAfter = attempt;
            return true;
        }
    }
    if (name == "turnaround" && parts.size() == 2) {
        bool ok = false;
        const int ms = parts[1].toInt(&ok);
        if (ok && ms >= 0 && ms <= 60000) {
            faults.turnaroundMs = ms;
            return true;
        }
    }
    QList<quint16> *ids = name == "refuse-param"  ? &faults.refuseParams
                          : name == "drop-param"  ? &faults.dropParams
                          : name == "alter-param" ? &faults.alterParams
                                                  : nullptr;
    if (ids && parts.size() == 2) {
        bool ok = false;
        const uint id = parts[1].toUInt(&ok, 16);
        if (ok && id <= 0xFFFF) {
            ids->append(quint16(id));
            return true;
        }
    }
    if (error)
        *error = QStringLiteral(
                     "unknown fault \"%1\" (silent, refuse, badsum, stray, split, echo, wrong-word, "
                     "ack-after N, refuse-param ID, drop-param ID, alter-param ID, turnaround MS, none)")
                     .arg(words.simplified());
    return false;
}

QList<ReplyPiece> ShapeReply(QByteArray reply, const Faults &faults)
{
    if (reply.isEmpty())
        return {};
    if (faults.badSum)
        reply[reply.size() - 1] = char(quint8(reply.back()) + 1);
    if (faults.stray)
        reply.prepend(StrayLine);
    if (!faults.split || reply.size() < 3)
        return {{faults.turnaroundMs, reply}};
    const qsizetype third = reply.size() / 3;
    return {{faults.turnaroundMs, reply.left(third)},
            {Faults::SplitGapMs, reply.mid(third, third)},
            {Faults::SplitGapMs, reply.mid(2 * third)}};
}
