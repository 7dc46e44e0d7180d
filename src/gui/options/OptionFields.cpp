#include "gui/options/OptionFields.h"

#include "core/platform/RtError.h"
#include "gui/options/ColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace optionfield {

QString text(const OptionField &field)
{
    if (field.type != OptionType::Text)
        return QString();
    if (auto *e = qobject_cast<QLineEdit *>(field.control))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(field.control))
        return l->text();
    return QString();
}

qint32 value(const OptionField &field)
{
    switch (field.type) {
    case OptionType::Text:
        return 0;
    case OptionType::Check:
        if (auto *c = qobject_cast<QCheckBox *>(field.control))
            return c->isChecked() ? 1 : 0;
        return 0;
    case OptionType::Option:
        if (auto *o = qobject_cast<QRadioButton *>(field.control))
            return o->isChecked() ? -1 : 0;
        return 0;
    case OptionType::List:
        if (auto *l = qobject_cast<QComboBox *>(field.control))
            return l->currentIndex();
        return -1;
    case OptionType::Colour:
        if (auto *b = qobject_cast<ColorButton *>(field.control))
            return b->color();
        return 0;
    }
    return 0;
}

void setText(const OptionField &field, const QString &text)
{
    if (field.type != OptionType::Text)
        throw RtError(RtError::InvalidPropertyValue);
    if (auto *e = qobject_cast<QLineEdit *>(field.control))
        e->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(field.control))
        l->setText(text);
}

void setValue(const OptionField &field, qint32 value)
{
    switch (field.type) {
    case OptionType::Text:
        throw RtError(RtError::InvalidPropertyValue);
    case OptionType::Check:
        if (value != 0 && value != 1)
            throw RtError(RtError::InvalidPropertyValue);
        if (auto *c = qobject_cast<QCheckBox *>(field.control))
            c->setChecked(value == 1);
        return;
    case OptionType::Option:
        if (auto *o = qobject_cast<QRadioButton *>(field.control)) {
            if (value != 0) {
                o->setChecked(true);
            } else if (o->isChecked()) {
                // An exclusive button cannot be unselected directly: its group
                // lets go of it for the moment.
                QButtonGroup *group = o->group();
                const bool exclusive = group ? group->exclusive() : o->autoExclusive();
                group ? group->setExclusive(false) : o->setAutoExclusive(false);
                o->setChecked(false);
                group ? group->setExclusive(exclusive) : o->setAutoExclusive(exclusive);
            }
        }
        return;
    case OptionType::List:
        if (auto *l = qobject_cast<QComboBox *>(field.control)) {
            if (value < -1 || value >= l->count())
                throw RtError(RtError::InvalidPropertyValue);
            l->setCurrentIndex(value);
        }
        return;
    case OptionType::Colour:
        if (auto *b = qobject_cast<ColorButton *>(field.control))
            b->setColor(value);
        return;
    }
}

const char *typeName(OptionType type)
{
    switch (type) {
    case OptionType::Text:
        return "text";
    case OptionType::Check:
        return "check";
    case OptionType::Option:
        return "option";
    case OptionType::List:
        return "list";
    case OptionType::Colour:
        return "colour";
    }
    return "?";
}

} // namespace optionfield
