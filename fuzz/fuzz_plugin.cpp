// Ticket plugins (*.4SP) as the options dialog reads them and as every stop
// display draws them.
#include "FuzzSupport.h"

#include "core/ticket/TicketDraw.h"
#include "core/ticket/TicketPlugin.h"
#include "core/ticket/TicketPluginCalls.h"

#include <QImage>

namespace {

void checkInfo(const PluginInfo &info)
{
    FUZZ_CHECK(info.width >= ticket::kMinTicketWidth && info.width <= ticket::kMaxTicketWidth);
    FUZZ_CHECK(info.height >= ticket::kMinTicketHeight && info.height <= ticket::kMaxTicketHeight);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startOffscreenGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const ticket::PluginLoad load = ticket::parseTicketPlugin(bytes, QStringLiteral("fuzz.4SP"));
    FUZZ_CHECK(load.ok() == load.errors.isEmpty());
    FUZZ_CHECK(load.errors.size() <= ticket::kMaxErrors + 1);
    if (!load.ok())
        return 0;

    const ticket::TicketPlugin &plugin = *load.plugin;
    checkInfo(plugin.info);
    FUZZ_CHECK(plugin.elements.size() <= ticket::kMaxElements);
    FUZZ_CHECK(plugin.companies.size() <= ticket::kMaxCompanies);
    FUZZ_CHECK(pluginPropertyLines(plugin.info).size() == (plugin.info.barcodePrint == 1 ? 10 : 6));

    // Draw it as a stop display does, with ordinary values and with the most
    // awkward ones the program can pass.
    QImage image(plugin.info.width, plugin.info.height, QImage::Format_RGB32);
    ticket::DrawValues values;
    values.stopName = QStringLiteral("市役所前");
    values.date = QStringLiteral("2026/04/01");
    values.time = QStringLiteral("08:15:00");
    values.route = 12;
    values.ticket = 3;
    values.row = 3;
    values.company = plugin.companies.isEmpty() ? -1 : 0;
    ticket::drawTicket(plugin, image, values);

    values.stopName = QString(300, QChar(u'森'));
    values.date = QStringLiteral("99999/99/99");
    values.time = QString();
    values.route = -2147483647 - 1;
    values.ticket = -32768;
    values.row = 32767;
    values.company = static_cast<qint16>(plugin.companies.size()); // one past the list
    ticket::drawTicket(plugin, image, values);
    return 0;
}
