#pragma once

#include "core/ticket/PluginInfo.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

// The boarding-ticket preview of the control panel: the ticket plugin last
// loaded (its description, its size and its company names), the company
// chosen, and the picture of the ticket drawn for the stop shown.
class TicketPreview final : public QObject
{
    Q_OBJECT
public:
    // The preview's size before any plugin gives one, and the largest side a
    // plugin may ask for.
    static constexpr QSize kInitialSize{220, 93};
    static constexpr int kMaxSide = 4096;

    explicit TicketPreview(QObject *parent = nullptr);

    // Loads the plugin at path: its description, the preview's size and, when
    // it switches companies, its company names, which are added to the list
    // (clearCompanies empties the list first, even when the file turns out to
    // be no plugin). Returns false, and changes nothing else, for an empty
    // path or a file that is no usable plugin.
    bool loadPlugin(const QString &path, bool clearCompanies = false);
    // Forgets the plugin's description (the options' "clear"); the preview's
    // size and the company list stay as they are.
    void forgetDescription();

    // The plugin's description: what it can print, line by line, and its comment.
    const QStringList &propertyLines() const { return m_propertyLines; }
    const QString &comment() const { return m_comment; }

    QSize size() const { return m_size; }
    const QStringList &companies() const { return m_companies; }
    // The company chosen (-1 while the list is empty).
    int company() const { return m_company; }
    void chooseCompany(int index);

    // The ticket as drawn at the last stop shown: white where nothing is drawn.
    const QImage &image() const { return m_image; }
    // Blanks the picture.
    void clear();
    // Draws the ticket of the plugin at pluginPath with the stop's values.
    void draw(const QString &pluginPath, const QString &stopName, const QString &date, const QString &time,
              qint32 route, qint16 ticketNumber, qint16 row);

signals:
    void descriptionChanged();
    void sizeChanged(QSize size);
    void companiesChanged();
    void imageChanged();

private:
    void resizeImage();

    QStringList m_propertyLines;
    QString m_comment;
    QSize m_size = kInitialSize;
    QStringList m_companies;
    int m_company = -1;
    QImage m_image;
};
