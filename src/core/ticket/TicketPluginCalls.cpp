/*
 * Offers the ticket plugin to callers that know only its path and plain values. The first two
 * functions load the plugin through ticket::loadTicketPlugin on each call, which is cheap while
 * its cache holds the file, and give up quietly when it is not usable. The other two only format
 * text for display.
 */
#include "core/ticket/TicketPluginCalls.h"

#include "core/ticket/TicketDraw.h"
#include "core/ticket/TicketPlugin.h"

qint32 readTicketPluginInfo(const QString &path, PluginInfo &info)
{
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (!load.ok())
        return 0;
    info = load.plugin->info;
    return 1;
}

void drawTicket(const QString &path, QImage &target, const QString &stopName, const QString &date, const QString &time,
                qint32 route, qint16 ticketNumber, qint16 row, qint16 company)
{
    // load shares ownership of the plugin, so it stays alive through the drawing whatever happens
    // to the cache.
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (!load.ok())
        return;
    ticket::DrawValues values;
    values.stopName = stopName;
    values.date = date;
    values.time = time;
    values.route = route;
    values.ticket = ticketNumber;
    values.row = row;
    values.company = company;
    ticket::drawTicket(*load.plugin, target, values);
}

QStringList pluginPropertyLines(const PluginInfo &info)
{
    // Only exactly 1 counts as possible; 0, 2 or a negative value all read as not possible.
    const auto can = [](qint32 v) { return v == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"); };
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + can(info.datePrint);
    lines << QStringLiteral("時刻の印字 ") + can(info.timePrint);
    lines << QStringLiteral("系統番号の印字 ") + can(info.routePrint);
    lines << QStringLiteral("停名の印字 ") + can(info.stopNamePrint);
    lines << QStringLiteral("バーコード印字 ") + can(info.barcodePrint);
    if (info.barcodePrint == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.barcodeCount);
        lines << QStringLiteral("バーコード系統方式 ") + (info.barcodeRouteMethod == 1
                                                              ? QStringLiteral("---> 連番式")
                                                              : QStringLiteral("---> 系統番号＋往復フラグ"));
        lines << QStringLiteral("設定可能な系統範囲 ") + QStringLiteral("---> 1 ～ ") + QString::number(info.maxRoute);
        lines << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.stopRangeFirst) +
                     QStringLiteral(" ～ ") + QString::number(info.stopRangeLast);
    }
    // Does not use can(), because here every value from 1 up means possible: 2 would come out
    // wrong.
    lines << QStringLiteral("社名切り替え:") +
                 (info.companySwitch >= 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
    return lines;
}

// Month and day are padded with zeros to two digits, so 4 becomes "04"; the year is written as it
// is.
QString dateLabelText(const SystemTime &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.wYear)
        .arg(date.wMonth, 2, 10, QLatin1Char('0'))
        .arg(date.wDay, 2, 10, QLatin1Char('0'));
}
