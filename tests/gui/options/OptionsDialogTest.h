#pragma once

#include "support/ProgramTest.h"

#include <QAbstractButton>
#include <QApplication>

#include <functional>
#include <ostream>

// A field's value as a test failure shows it.
inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.typeName() << ' ' << value.toString().toStdString();
}

// The options dialog as the program makes it when it is first opened, over
// settings at their start-up values on a fixed day, shown without running
// modally so that a test can click it.
class OptionsDialogTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_clock.setWall(QDateTime(QDate(2026, 3, 7), QTime(8, 15, 0)));
        dlg().show();
        QApplication::processEvents();
    }

    OptionsDialog &dlg() { return optionsDialog(); }

    template <typename T = QWidget> T *find(const QString &name) { return dlg().findChild<T *>(name); }

    // Clicks a check box or an option button on its indicator.
    static void clickIndicator(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Shows the options the dialog shows, changed, as the settings would hand them over.
    void showChanged(const std::function<void(Options &)> &change)
    {
        Options o = dlg().chosenOptions();
        change(o);
        dlg().showOptions(o);
    }
};
