/*
 * Keeps the description, size, company names and picture of a ticket plugin for display.
 * loadPlugin fills the first three and resizes the picture, while draw takes its own plugin path
 * and uses only the stored picture and company choice.
 */
#include "core/ticket/TicketPreview.h"

#include "core/ticket/TicketPlugin.h"
#include "core/ticket/TicketPluginCalls.h"

#include <QPainter>

namespace {

const QColor kPaper(Qt::white);

} // namespace

TicketPreview::TicketPreview(QObject *parent) : QObject(parent)
{
    resizeImage();
}

bool TicketPreview::loadPlugin(const QString &path, bool clearCompanies)
{
    if (clearCompanies && !m_companies.isEmpty()) {
        m_companies.clear();
        m_company = -1;
        emit companiesChanged();
    }
    if (path.isEmpty())
        return false;
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (!load.ok())
        return false;
    const ticket::TicketPlugin &plugin = *load.plugin;
    m_comment = plugin.comment.join(u'\n');
    m_propertyLines = pluginPropertyLines(plugin.info);
    emit descriptionChanged();

    // An oversized plugin is cut to the limit, not refused: a width of 5000 becomes 4096.
    const QSize size(qBound(0, plugin.info.width, kMaxSide), qBound(0, plugin.info.height, kMaxSide));
    if (size != m_size) {
        m_size = size;
        resizeImage();
        emit sizeChanged(m_size);
    }
    // The names are added to the list, never replacing it here: the caller
    // decides when it starts empty.
    if (plugin.info.companySwitch >= 1 && !plugin.companies.isEmpty()) {
        m_companies += plugin.companies;
        // The first names to arrive select entry 0. A choice made earlier stays valid, because
        // appending does not move the older names.
        if (m_company < 0)
            m_company = 0;
        emit companiesChanged();
    }
    return true;
}

void TicketPreview::forgetDescription()
{
    m_comment.clear();
    m_propertyLines.clear();
    emit descriptionChanged();
}

void TicketPreview::chooseCompany(int index)
{
    // An index of -1 is let through and means no company; other indexes outside the list leave the
    // choice as it was. The picture changes only at the next draw.
    if (index < -1 || index >= m_companies.size())
        return;
    m_company = index;
}

void TicketPreview::clear()
{
    m_image.fill(kPaper);
    emit imageChanged();
}

void TicketPreview::draw(const QString &pluginPath, const QString &stopName, const QString &date, const QString &time,
                         qint32 route, qint16 ticketNumber, qint16 row)
{
    drawTicket(pluginPath, m_image, stopName, date, time, route, ticketNumber, row, static_cast<qint16>(m_company));
    emit imageChanged();
}

void TicketPreview::resizeImage()
{
    // The picture keeps what is drawn in it where the new size still holds it.
    const QSize size(qBound(1, m_size.width(), kMaxSide), qBound(1, m_size.height(), kMaxSide));
    // The sides are at least 1 because a QImage of zero size is null. If the image cannot be
    // allocated, the old picture stays.
    QImage grown(size, QImage::Format_RGB32);
    if (grown.isNull())
        return;
    // A new QImage has uninitialised pixels, so it is filled before the old picture is copied over
    // it.
    grown.fill(kPaper);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}
