#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The stored properties of a user control, as the form that holds it keeps
// them: key/value pairs in writing order, keys compared without regard to
// case. A value equal to its default is not stored, and a missing key reads
// as its default. The designed values of a form's controls are kept as one
// such bag per control, in code.
class PropertyBag
{
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<QPair<QString, QVariant>> items)
    {
        for (const auto &i : items)
            m_items.append(i);
    }

    QVariant read(const QString &key, const QVariant &defaultValue) const
    {
        for (const auto &i : m_items)
            if (i.first.compare(key, Qt::CaseInsensitive) == 0)
                return i.second;
        return defaultValue;
    }

    void write(const QString &key, const QVariant &value, const QVariant &defaultValue)
    {
        for (qsizetype n = 0; n < m_items.size(); ++n)
            if (m_items[n].first.compare(key, Qt::CaseInsensitive) == 0) {
                m_items.removeAt(n);
                break;
            }
        if (value != defaultValue)
            m_items.append({key, value});
    }

    bool contains(const QString &key) const
    {
        for (const auto &i : m_items)
            if (i.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    QStringList keys() const
    {
        QStringList out;
        for (const auto &i : m_items)
            out << i.first;
        return out;
    }

private:
    QList<QPair<QString, QVariant>> m_items;
};
