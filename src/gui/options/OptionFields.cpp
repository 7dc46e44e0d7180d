/*
 * Carries values between a field's control and the form the settings file stores. shown reads and
 * show writes; both go by the field's type and then cast the control to the widget class that type
 * expects. If the control is null or of another class, shown returns a fallback value and show
 * does nothing.
 */
#include "gui/options/OptionFields.h"

#include "gui/options/ColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace optionfield {

QVariant shown(const OptionField &field)
{
    switch (field.type) {
    case OptionType::Text:
        if (auto *e = qobject_cast<QLineEdit *>(field.control))
            return e->text();
        if (auto *l = qobject_cast<QLabel *>(field.control))
            return l->text();
        return QString();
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
    // Reached only by a type outside the enum, as each case above returns.
    return QVariant();
}

void show(const OptionField &field, const QVariant &value)
{
    switch (field.type) {
    case OptionType::Text:
        if (auto *e = qobject_cast<QLineEdit *>(field.control))
            e->setText(value.toString());
        else if (auto *l = qobject_cast<QLabel *>(field.control))
            l->setText(value.toString());
        return;
    case OptionType::Check:
        if (auto *c = qobject_cast<QCheckBox *>(field.control))
            c->setChecked(value.toInt() != 0);
        return;
    case OptionType::Option:
        if (auto *o = qobject_cast<QRadioButton *>(field.control)) {
            // Any number but 0 chooses the button, although shown reports only -1; a value that is
            // no number counts as 0.
            if (value.toInt() != 0) {
                o->setChecked(true);
            } else if (o->isChecked()) {
                // An exclusive button cannot be unchosen directly: its group
                // lets go of it for the moment.
                QButtonGroup *group = o->group();
                // Qt refuses to uncheck the checked button of an exclusive group, so the uncheck
                // must lie between the two switches. The former state is remembered and put back,
                // which leaves a group that was not exclusive as it was. A button without a group
                // is governed by autoExclusive instead.
                const bool exclusive = group ? group->exclusive() : o->autoExclusive();
                group ? group->setExclusive(false) : o->setAutoExclusive(false);
                o->setChecked(false);
                group ? group->setExclusive(exclusive) : o->setAutoExclusive(exclusive);
            }
        }
        return;
    case OptionType::List:
        // An index of -1 leaves the list without a choice, matching what shown reports for it.
        if (auto *l = qobject_cast<QComboBox *>(field.control))
            l->setCurrentIndex(value.toInt());
        return;
    case OptionType::Colour:
        if (auto *b = qobject_cast<ColorButton *>(field.control))
            b->setColor(value.toInt());
        return;
    }
}

} // namespace optionfield
